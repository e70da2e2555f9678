#pragma once
// The README's scripts, played by the game program as a reader would paste them.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/platform/files/TempFolder.h"

namespace readme {

// The script the README writes to `file` (between "$ cat > file <<'END'" and "END"), or none.
inline std::optional<std::string> Script(const std::string& file) {
  std::ifstream readme(std::filesystem::path(CARPARK_SOURCE_DIR) / "README.md");
  const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
  const std::string opening = "$ cat > " + file + " <<'END'\n";
  const auto from = text.find(opening);
  if (from == std::string::npos) return std::nullopt;
  const auto begin = from + opening.size();
  const auto end = text.find("END\n", begin);
  if (end == std::string::npos) return std::nullopt;
  return text.substr(begin, end - begin);
}

struct Run {
  int status = -1;
  std::string printed;
};

// Plays the script with --fast on a fresh data folder; `environment` (such as
// "LANG=de_DE.UTF-8") is set for the game.
inline Run Play(const std::string& script, const std::string& environment = "") {
  testing_files::TempFolder folder;
  const auto file = folder.Path() / "script.txt";
  const auto data = folder.Path() / "data";
  const auto out = folder.Path() / "out.txt";
  std::ofstream(file) << script;
  std::string command = environment.empty() ? std::string() : "env " + environment + " ";
  command.append(CARPARK_BINARY);
  command.append(" --fast --script '").append(file.string()).append("' --data-dir '").append(data.string());
  command.append("' >'").append(out.string()).append("' 2>/dev/null");
  Run run;
  run.status = std::system(command.c_str());
  std::ifstream printed(out);
  run.printed.assign(std::istreambuf_iterator<char>(printed), std::istreambuf_iterator<char>());
  return run;
}

// The README's text.
inline std::string Text() {
  std::ifstream readme(std::filesystem::path(CARPARK_SOURCE_DIR) / "README.md");
  return std::string((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
}

// The sample output the README shows in the first code block that starts after `anchor` (a
// command line such as "$ bash scripts/run --fast --script first-drive.txt", or a sentence
// before the block): the lines from after the anchor's line, or from the block's start, to
// the block's end. Empty when there is none.
inline std::string Sample(const std::string& anchor) {
  const std::string text = Text();
  std::size_t from = text.find(anchor);
  if (from == std::string::npos) return {};
  if (anchor.rfind("$ ", 0) != 0) {
    from = text.find("```\n", from);
    if (from == std::string::npos) return {};
  }
  from = text.find('\n', from);
  if (from == std::string::npos) return {};
  const std::size_t end = text.find("```", from + 1);
  if (end == std::string::npos) return {};
  return text.substr(from + 1, end - from - 1);
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    out.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return out;
}

// Where the printed text departs from the sample: each run of the sample's lines between its
// elisions (a line of "..." alone, however indented) must be printed as those lines one after
// the other, and the runs in the sample's order. The first run not printed so, or "" when all are.
inline std::string FirstUnprinted(const std::string& sample, const std::string& printed) {
  const std::vector<std::string> shown = Lines(printed);
  std::vector<std::vector<std::string>> runs(1);
  for (const std::string& line : Lines(sample)) {
    if (line.find_first_not_of(' ') != std::string::npos && line.substr(line.find_first_not_of(' ')) == "...") {
      runs.emplace_back();
    } else {
      runs.back().push_back(line);
    }
  }
  std::size_t at = 0;
  for (const auto& run : runs) {
    if (run.empty()) continue;
    bool found = false;
    for (std::size_t i = at; !found && i + run.size() <= shown.size(); ++i) {
      if (std::equal(run.begin(), run.end(), shown.begin() + static_cast<std::ptrdiff_t>(i))) {
        found = true;
        at = i + run.size();
      }
    }
    if (!found) {
      std::string lines;
      for (const auto& line : run) lines.append(line).append("\n");
      return lines;
    }
  }
  return {};
}

// The first group of every match of `pattern` in the printed text, as numbers, in order.
inline std::vector<double> Readings(const std::string& text, const std::string& pattern) {
  std::vector<double> out;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    out.push_back(std::stod((*it)[1].str()));
  }
  return out;
}

}  // namespace readme
