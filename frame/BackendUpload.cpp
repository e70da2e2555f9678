/*
 * Routes player data to and from the backend through registered functions: a sender, a recall and
 * one taker per key. They are held in statics built on first use, so registering during another
 * file's static initialisation works too. With nothing registered, calls quietly have no effect.
 */
#include "frame/BackendUpload.h"

#include <utility>

namespace {

BackendUpload::Sender& Held() {
  static BackendUpload::Sender sender;
  return sender;
}

BackendUpload::Recall& HeldRecall() {
  static BackendUpload::Recall recall;
  return recall;
}

std::map<std::string, BackendUpload::Taker>& Takers() {
  static std::map<std::string, BackendUpload::Taker> takers;
  return takers;
}

// Ends at once, so without a sender the caller still gets a routine to run.
engine::Routine Nothing() { co_return; }

}  // namespace

void BackendUpload::Register(Sender sender) { Held() = std::move(sender); }

engine::Routine BackendUpload::SetUserData(std::string keyID, std::string data) {
  if (!Held()) return Nothing();
  return Held()(std::move(keyID), std::move(data));
}

void BackendUpload::RegisterRecall(Recall recall) { HeldRecall() = std::move(recall); }

std::optional<std::string> BackendUpload::Recalled(const std::string& keyID) {
  if (!HeldRecall()) return std::nullopt;
  return HeldRecall()(keyID);
}

void BackendUpload::TakeDownloaded(const std::string& keyID, Taker taker) { Takers()[keyID] = std::move(taker); }

void BackendUpload::Downloaded(const std::string& keyID, const std::string& text) {
  const auto it = Takers().find(keyID);
  if (it == Takers().end() || !it->second) return;
  // A copy: the taker may register again while it runs.
  const Taker taker = it->second;
  taker(text);
}
