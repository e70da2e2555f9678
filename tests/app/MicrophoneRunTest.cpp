// The game asked to record the microphone, as a program: a capture device that does not open is
// said once on standard error and once in the log, and the game plays on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/LogFile.h"
#include "tests/platform/files/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct Played {
  int status = -1;
  std::string errors;
  std::string log;
};

// `environment` goes into the shell command unquoted, so it may hold several assignments separated
// by spaces, and a value with special characters needs its own quotes. The paths are single-quoted
// here, and the two output streams go to separate files so that errors can be matched alone.
Played PlayWithMicrophone(const std::string& environment) {
  testing_files::TempFolder folder;
  const fs::path data = folder.Path() / "data";
  fs::create_directories(data);
  std::ofstream(data / "settings.json") << R"({"VoiceInput": "microphone"})";
  std::ofstream(folder.Path() / "script.txt") << "wait 2\n";
  const std::string command = "LC_ALL=C " + environment + " '" + CARPARK_BINARY + "' --fast --script '" +
                              (folder.Path() / "script.txt").string() + "' --data-dir '" + data.string() + "' >'" +
                              (folder.Path() / "out.txt").string() + "' 2>'" + (folder.Path() / "err.txt").string() + "'";
  Played played;
  const int raw = std::system(command.c_str());
  // std::system gives a wait status, not the exit code, so it has to be decoded; status stays -1
  // when the shell did not exit normally.
  played.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  played.errors = Slurp(folder.Path() / "err.txt");
  played.log = Slurp(data / app::LogFile::kName);
  return played;
}

TEST(MicrophoneRunTest, NoCaptureDeviceIsSaidInOneLineAndTheGameGoesOn) {
  const Played played = PlayWithMicrophone("SDL_AUDIODRIVER=no-such-driver");
  EXPECT_EQ(played.status, 0) << played.errors;
  // MatchesRegex must match the whole text, so a second line or a repeat of the message fails. The
  // reason in brackets may be anything without a line break.
  EXPECT_THAT(played.errors, ::testing::MatchesRegex("No microphone \\([^\n]+\\): sending no voice\n"));
  EXPECT_EQ(Count(played.log, "voice input: no capture device ("), 1) << played.log;
}

TEST(MicrophoneRunTest, ACaptureDeviceOpensWithoutAWord) {
  testing_files::TempFolder folder;
  const std::string input = (folder.Path() / "heard.raw").string();
  // The disk driver reads its capture from this file, so the file has to exist before the game
  // starts.
  std::ofstream(input, std::ios::binary) << std::string(96000, '\0');
  const Played played = PlayWithMicrophone("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN='" + input + "'");
  EXPECT_EQ(played.status, 0) << played.errors;
  // SDL's disk driver announces itself; the game says nothing of its own.
  EXPECT_EQ(Count(played.errors, "No microphone"), 0) << played.errors;
  // Broader than the other test's search: any voice input line in the log fails, whatever its
  // reason.
  EXPECT_EQ(Count(played.log, "voice input:"), 0) << played.log;
}

}  // namespace
