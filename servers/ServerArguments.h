#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace servers {

// The command line both server programs share: --bind ADDRESS, --port N (0..65535) and any
// further options that each take one value.
struct ServerArguments {
  std::string bind = "127.0.0.1";
  int port = 0;
  std::map<std::string, std::string> values;  // the further options, by their name
  std::set<std::string> flags;                 // the options without a value that were given
};

// Reads the arguments into `out`. An exit status when the program should stop now: 0 after
// printing the usage for --help, 2 after printing the error in one line. The usage starts
// "usage: PROGRAM ".
std::optional<int> ReadServerArguments(int argc, char** argv, const char* usage,
                                       const std::vector<std::string>& furtherOptions, ServerArguments& out);
// The same with options that take no value (`flagOptions`), noted in `out.flags`.
std::optional<int> ReadServerArguments(int argc, char** argv, const char* usage,
                                       const std::vector<std::string>& furtherOptions,
                                       const std::vector<std::string>& flagOptions, ServerArguments& out);

}  // namespace servers
