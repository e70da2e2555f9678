#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  std::optional<std::string> scriptFile;
  std::optional<std::string> dataDir;
  bool fast = false;
  bool help = false;
  std::string error;  // non-empty when the arguments could not be read
};

Options ParseOptions(const std::vector<std::string>& args);
const char* Usage();

}  // namespace app
