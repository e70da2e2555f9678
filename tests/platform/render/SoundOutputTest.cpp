#include "platform/render/SoundOutput.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace render {
namespace {

// SDL reads the driver's name when its audio starts; every test opens and closes its own.
struct Driver {
  explicit Driver(const char* name) { ::setenv("SDL_AUDIODRIVER", name, 1); }
  ~Driver() { ::unsetenv("SDL_AUDIODRIVER"); }
};

TEST(SoundOutputTest, OpensQueuesAndKeepsTheQueueShort) {
  Driver driver("dummy");
  std::string error;
  auto output = SoundOutput::Open(error);
  ASSERT_TRUE(output) << error;
  // Left and right in turn: 480 pairs.
  const std::vector<float> tone(2 * 480, 0.25f);
  EXPECT_EQ(output->Queue(tone), 480);
  EXPECT_EQ(output->Queue(std::vector<float>(1, 0.25f)), 0);
  // A burst longer than the queue (as fast frames make) is cut, never heard late.
  const std::vector<float> burst(2 * SoundOutput::kMaxQueued * 3, 0.1f);
  EXPECT_LE(output->Queue(burst), SoundOutput::kMaxQueued);
  EXPECT_LE(output->Queued(), SoundOutput::kMaxQueued);
  EXPECT_EQ(output->Queue({}), 0);
}

TEST(SoundOutputTest, OpensAgainAfterClosing) {
  Driver driver("dummy");
  std::string error;
  for (int i = 0; i < 2; ++i) {
    auto output = SoundOutput::Open(error);
    ASSERT_TRUE(output) << error;
  }
}

TEST(SoundOutputTest, MissingDriverGivesAReason) {
  Driver driver("no-such-driver");
  std::string error;
  EXPECT_FALSE(SoundOutput::Open(error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace render
