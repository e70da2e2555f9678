#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  std::optional<std::string> scriptFile;
  std::optional<std::string> dataDir;
  bool fast = false;
  bool verbose = false;  // log lines also to standard error
  bool window = false;    // a desktop window beside the terminal's output
  bool terminal = false;  // the terminal alone, even where a window could open
  // Where the window's last frame goes as PNG when the game ends; asks for the window.
  std::optional<std::string> screenshotFile;
  // The world's random seed (traffic, pedestrians, picks); none: a fixed one for a script, a
  // new one each start at the keyboard.
  std::optional<std::uint32_t> seed;
  bool help = false;
  std::string error;  // non-empty when the arguments could not be read
};

// A script repeats with this seed unless --seed gives another.
inline constexpr std::uint32_t kScriptSeed = 1;

Options ParseOptions(const std::vector<std::string>& args);
// The seed the world starts with.
std::uint32_t WorldSeed(const Options& options);
// The lines of a command script; the error text when it is a folder or cannot be read.
std::string ReadScript(const std::string& path, std::vector<std::string>& lines);
std::string Usage();

}  // namespace app
