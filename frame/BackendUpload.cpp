#include "frame/BackendUpload.h"

#include <utility>

namespace {

BackendUpload::Sender& Held() {
  static BackendUpload::Sender sender;
  return sender;
}

engine::Routine Nothing() { co_return; }

}  // namespace

void BackendUpload::Register(Sender sender) { Held() = std::move(sender); }

engine::Routine BackendUpload::SetUserData(std::string keyID, std::string data) {
  if (!Held()) return Nothing();
  return Held()(std::move(keyID), std::move(data));
}
