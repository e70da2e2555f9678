/*
 * Reads the command line into Options and supplies what follows from it: the world's seed, the
 * script's lines and the help text. ParseOptions walks the arguments once, stops at the first
 * error and then checks which options go together. Failures are reported as text, in
 * Options::error or as ReadScript's result, where empty means success.
 */
#include "app/Options.h"

#include "app/Command.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace app {

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the current one and moves i past it, so the loop does not read the
    // value as an option. Failures go into o.error, which callers have to check before using the
    // value.
    auto value = [&](std::optional<std::string>& into) {
      if (i + 1 >= args.size()) {
        o.error = a + " needs a value";
        return;
      }
      // "--script --data-dir X": the script's path was left out, not X unknown.
      if (const std::string& next = args[i + 1]; next.rfind("--", 0) == 0 && next.size() > 2) {
        // Only longer words starting with "--" are refused, so "-" and a bare "--" still pass as
        // values.
        o.error = a + " needs a value before " + next;
        return;
      }
      into = args[++i];
      if (into->empty()) o.error = a + " needs a value";
    };
    if (a == "--script") {
      value(o.scriptFile);
    } else if (a == "--data-dir") {
      value(o.dataDir);
    } else if (a == "--fast") {
      o.fast = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--terminal") {
      o.terminal = true;
    } else if (a == "--screenshot") {
      value(o.screenshotFile);
    } else if (a == "--seed") {
      std::optional<std::string> text;
      value(text);
      if (o.error.empty()) {
        std::uint32_t seed = 0;
        const char* end = text->data() + text->size();
        const auto [at, ec] = std::from_chars(text->data(), end, seed);
        // The seed must be all digits and fit 32 bits: "12x" stops early, "-1" does not parse as
        // unsigned, and 4294967296 is out of range.
        if (ec != std::errc() || at != end) {
          o.error = "--seed needs a whole number from 0 to 4294967295";
        } else {
          o.seed = seed;
        }
      }
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      o.error = "unknown argument: " + a;
    }
    if (!o.error.empty()) break;
  }
  // Checked before a screenshot turns the window on below; the other way round, --terminal with
  // --screenshot would be blamed on a --window nobody gave.
  if (o.error.empty() && o.terminal && (o.window || o.screenshotFile)) {
    o.error = o.window ? "--terminal and --window cannot go together" : "--screenshot needs the window, not --terminal";
  }
  if (o.screenshotFile) o.window = true;
  return o;
}

// An explicit seed wins even for a script. With neither seed nor script each call draws a new
// number, so keep the result if it is needed again.
std::uint32_t WorldSeed(const Options& options) {
  if (options.seed) return *options.seed;
  if (options.scriptFile) return kScriptSeed;
  return static_cast<std::uint32_t>(std::random_device{}());
}

std::string ReadScript(const std::string& path, std::vector<std::string>& lines) {
  std::error_code ec;
  // A relative path names the folder it was looked for in.
  std::string named = path;
  // With the path "a.txt" looked for in /tmp, the message names "a.txt (in /tmp)". If the current
  // folder cannot be told, the path stands alone.
  if (std::filesystem::path(path).is_relative()) {
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (!ec) named += " (in " + here.string() + ")";
  }
  // Asked separately because opening a folder for reading can succeed on Linux, and the error
  // would then show only at the first read.
  if (std::filesystem::is_directory(path, ec)) return "cannot read " + named + ": it is a folder";
  std::ifstream in(path);
  if (!in) return "cannot read " + named + ": " + std::strerror(errno);
  // Lines are added after those already in the vector, and an empty file adds none. If a read
  // fails midway, the lines before it stay there.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (in.bad()) return "cannot read " + named + ": " + std::strerror(errno);
  return {};
}

// The commands come from the parser's own table, so a new verb shows up here without a change.
std::string Usage() {
  return "usage: carpark [OPTION]...\n"
         "  --script FILE          read the commands from FILE instead of the keyboard; a script that\n"
         "                         waits in vain (until) or presses a button that is not there ends\n"
         "                         with status 1\n"
         "  --fast                 run the frames without waiting for the clock: minutes of game time\n"
         "                         pass in moments\n"
         "  --seed N               seed the world's random numbers (0 to 4294967295); a script runs\n"
         "                         on seed 1 unless given another\n"
         "  --data-dir DIR         keep the game's data in DIR (default $XDG_DATA_HOME/carpark, else\n"
         "                         ~/.local/share/carpark)\n"
         "  --verbose              write the log lines to standard error too\n"
         "  --window               open the game's window beside the terminal\n"
         "  --terminal             play in the terminal alone\n"
         "  --screenshot FILE.png  write the window's last picture as PNG when the game ends (opens\n"
         "                         the window)\n"
         "  -h, --help             print this text\n"
         "commands, one a line, typed or in the script:\n" +
         CommandList();
}

}  // namespace app
