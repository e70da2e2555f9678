#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace voice {

// A live sound input such as a microphone, filled as its samples come in: 48 kHz mono.
class CaptureDevice {
 public:
  virtual ~CaptureDevice() = default;
  // Fills `out` with the oldest samples that came in, when that many have; false, taking none,
  // while fewer have.
  virtual bool Take(std::span<std::int16_t> out) = 0;
};

// Opens the default capture device: null with the reason when none opens.
using CaptureOpener = std::function<std::unique_ptr<CaptureDevice>(std::string& error)>;

// The front end says how a capture device is opened; until it does, none opens.
void InstallCaptureOpener(CaptureOpener opener);
std::unique_ptr<CaptureDevice> OpenCaptureDevice(std::string& error);

}  // namespace voice
