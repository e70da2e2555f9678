#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace servers {

// The command line both server programs share: --bind ADDRESS, --port N (0..65535) and any
// further options that each take one value.
struct ServerArguments {
  std::string bind = "127.0.0.1";
  int port = 0;
  std::map<std::string, std::string> values;  // the further options, by their name
};

// Reads the arguments into `out`. An exit status when the program should stop now: 0 after
// printing the usage for --help, 2 after printing the error and the usage.
std::optional<int> ReadServerArguments(int argc, char** argv, const char* usage,
                                       const std::vector<std::string>& furtherOptions, ServerArguments& out);

}  // namespace servers
