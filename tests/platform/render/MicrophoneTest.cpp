#include "platform/render/Microphone.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/files/TempFolder.h"

namespace render {
namespace {

// SDL reads its driver and the disk driver's input file when its audio starts.
struct Environment {
  Environment(const char* driver, const std::string& input) {
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    ::setenv("SDL_DISKAUDIOFILEIN", input.c_str(), 1);
  }
  ~Environment() {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILEIN");
  }
};

// SDL's disk driver records from a raw file: what it reads arrives as our 48 kHz mono samples,
// in order. The file counts up, so any 20 ms taken must count up too, wherever it starts.
TEST(MicrophoneTest, RecordsWhatTheDeviceHearsInOrder) {
  testing_files::TempFolder temp;
  const std::string input = (temp.Path() / "heard.raw").string();
  {
    std::ofstream raw(input, std::ios::binary);
    for (int i = 0; i < 5 * Microphone::kRate; ++i) {
      const auto s = static_cast<std::int16_t>(i % 20000 - 10000);
      raw.write(reinterpret_cast<const char*>(&s), sizeof s);
    }
  }
  Environment env("disk", input);
  std::string error;
  auto mic = Microphone::Open(error);
  ASSERT_TRUE(mic) << error;
  std::vector<std::int16_t> frame(960);
  // SDL's audio thread reads the file at the device's pace.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool taken = false;
  while (!(taken = mic->Take(frame)) && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  ASSERT_TRUE(taken);
  for (std::size_t i = 1; i < frame.size(); ++i) {
    const int step = frame[i] - frame[i - 1];
    ASSERT_TRUE(step == 1 || step == -19999) << i << ": " << frame[i - 1] << " then " << frame[i];
  }
}

TEST(MicrophoneTest, NoCaptureDeviceGivesAReason) {
  Environment env("no-such-driver", "");
  std::string error;
  EXPECT_FALSE(Microphone::Open(error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace render
