// Two games on the room server program, in real time: A records its microphone through SDL's
// disk driver, which reads the capture from a file, and talks while holding the talk button; B
// decodes it and its player list shows A speaking.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <string>

#include "tests/platform/files/TempFolder.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RoomGames.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kHostScript = R"(until 300 ACCEPT
press ACCEPT
until 300 NETWORK STATUS = CONNECTED
press MultiplayerButton
until 300 CreateButton
press CreateButton
until 300 StartGameButton
until 300 Bruno: ready
press StartGameButton
until 300 UIPhotonGamePlay(Clone)
press ChatButton
until 300 Bruno: listening
hold VoiceButton 15
quit
)";

constexpr const char* kGuestScript = R"(until 300 ACCEPT
press ACCEPT
until 300 NETWORK STATUS = CONNECTED
press MultiplayerButton
until 300 Ada Room
press Ada Room
press JoinRoomButton
until 300 ReadyButton
press ReadyButton
type ChatInputField ready
press SendButton
until 300 UIPhotonGamePlay(Clone)
press ChatButton
type ChatInputField listening
press SendButton
press PlayerListButton
until 60 🎤 speaking
quit
)";

// Children take the test's environment: SDL's driver is read when a game opens its audio.
struct Environment {
  explicit Environment(const std::string& input) {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILEIN", input.c_str(), 1);
  }
  ~Environment() {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILEIN");
  }
};

TEST(MicrophoneMatchTest, TheOtherGameHearsTheMicrophoneAndMarksItsPlayerSpeaking) {
  testing_files::TempFolder temp;
  // What the microphone hears: a second of a 300 Hz tone, 48 kHz mono 16-bit, then silence.
  const std::string input = (temp.Path() / "heard.raw").string();
  {
    std::ofstream raw(input, std::ios::binary);
    for (int i = 0; i < 48000; ++i) {
      const auto s = static_cast<std::int16_t>(std::lround(6000 * std::sin(2 * std::numbers::pi * 300 * i / 48000.0)));
      raw.write(reinterpret_cast<const char*>(&s), sizeof s);
    }
  }
  Environment env(input);
  testing_support::RoomGames games(temp.Path(), CARPARK_BINARY, CARPARK_ROOMS_PROGRAM);
  const auto tail = [&] { return games.Tail(); };
  ASSERT_TRUE(games.StartServer()) << tail();
  games.AddGame("a", "Ada", kHostScript, {}, R"("VoiceInput": "microphone")");
  games.AddGame("b", "Bruno", kGuestScript);
  auto gameA = games.Start("a");
  auto gameB = games.Start("b");
  ASSERT_TRUE(gameA->Started() && gameB->Started());
  const auto statuses = games.WaitForAll({gameA.get(), gameB.get()}, 720s);
  EXPECT_EQ(statuses[1], 0) << tail();
  EXPECT_EQ(statuses[0], 0) << tail();
  EXPECT_EQ(games.Read("a.err").find("No microphone"), std::string::npos) << games.Read("a.err");
  const std::string logA = games.Read("a/carpark.log");
  EXPECT_NE(logA.find("voice: sending"), std::string::npos) << logA;
  EXPECT_EQ(logA.find("voice input:"), std::string::npos) << logA;
  EXPECT_EQ(games.Server().Stop(30s), 0) << tail();
}

}  // namespace
