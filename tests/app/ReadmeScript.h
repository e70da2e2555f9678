#pragma once
// The README's scripts, played by the game program as a reader would paste them.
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
