#pragma once
// One of the project's scripts run from the source folder, with what it printed (standard
// output and error together) and its exit status.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace testing_scripts {

struct Ran {
  int status = -1;
  std::string output;
};

// `command` is a shell command line, e.g. "bash scripts/fuzz --help".
inline Ran RunFromSource(const std::string& command) {
  const std::string line = "cd '" + std::string(CARPARK_SOURCE_DIR) + "' && " + command + " 2>&1";
  Ran ran;
  FILE* pipe = ::popen(line.c_str(), "r");
  if (!pipe) return ran;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) ran.output += buffer.data();
  const int status = ::pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

}  // namespace testing_scripts
