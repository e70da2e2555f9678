/*
 * Keeps the one installed opener and reports failure to open as null with a reason.
 */
#include "platform/voice/CaptureDevice.h"

#include <utility>

namespace voice {
namespace {

CaptureOpener& Opener() {
  static CaptureOpener opener;
  return opener;
}

}  // namespace

void InstallCaptureOpener(CaptureOpener opener) { Opener() = std::move(opener); }

std::unique_ptr<CaptureDevice> OpenCaptureDevice(std::string& error) {
  if (!Opener()) {
    error = "this game has no audio input";
    return nullptr;
  }
  auto device = Opener()(error);
  // A reason the opener gave is kept; only a blank one is filled in.
  if (!device && error.empty()) error = "it did not open";
  return device;
}

}  // namespace voice
