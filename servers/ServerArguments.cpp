/*
 * Parses a command line into ServerArguments in one pass from left to right. Options that were not
 * given keep the values the caller put in beforehand, and a repeated option keeps its last value.
 * An error stops the pass, with the words before it already stored.
 */
#include "servers/ServerArguments.h"

#include <algorithm>
#include <charconv>
#include <iostream>

namespace servers {

std::optional<int> ReadServerArguments(int argc, char** argv, const char* usage,
                                       const std::vector<std::string>& furtherOptions, ServerArguments& out) {
  return ReadServerArguments(argc, argv, usage, furtherOptions, {}, out);
}

std::optional<int> ReadServerArguments(int argc, char** argv, const char* usage,
                                       const std::vector<std::string>& furtherOptions,
                                       const std::vector<std::string>& flagOptions, ServerArguments& out) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The one wrong word and where the options are listed, not the whole usage over it.
  std::string program(usage);
  // Cuts at the first space or newline after the second word, then drops the first: "usage:
  // carpark-rooms [--bind" becomes "carpark-rooms".
  program = program.substr(0, program.find_first_of(" \n", program.find(' ') + 1));
  program = program.substr(program.find(' ') + 1);
  auto fail = [&program](const std::string& error) {
    std::cerr << program << ": " << error << " (" << program << " --help lists the options)\n";
    return 2;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::cout << usage;
      return 0;
    }
    if (std::find(flagOptions.begin(), flagOptions.end(), a) != flagOptions.end()) {
      out.flags.insert(a);
      continue;
    }
    const bool further = std::find(furtherOptions.begin(), furtherOptions.end(), a) != furtherOptions.end();
    if (a != "--bind" && a != "--port" && !further) return fail(std::string("unknown option ").append(a));
    if (i + 1 >= args.size()) return fail(std::string(a).append(" needs a value"));
    // Advancing i here consumes the value, so the loop doesn't read it as an option; it is taken
    // as it stands, even when it starts with dashes.
    const std::string& v = args[++i];
    if (a == "--bind") {
      out.bind = v;
    } else if (further) {
      out.values[a] = v;
    } else {
      int port = -1;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
      // from_chars stops at the first character that is no digit, so the end check refuses "80x";
      // a number too big for int sets ec.
      if (ec != std::errc() || end != v.data() + v.size() || port < 0 || port > 65535) {
        return fail("--port needs a number from 0 to 65535");
      }
      out.port = port;
    }
  }
  // No exit status: the program goes on.
  return std::nullopt;
}

}  // namespace servers
