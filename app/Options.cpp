#include "app/Options.h"

namespace app {

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::optional<std::string>& into) {
      if (i + 1 >= args.size()) {
        o.error = a + " needs a value";
        return;
      }
      into = args[++i];
    };
    if (a == "--script") {
      value(o.scriptFile);
    } else if (a == "--data-dir") {
      value(o.dataDir);
    } else if (a == "--fast") {
      o.fast = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      o.error = "unknown argument: " + a;
    }
    if (!o.error.empty()) break;
  }
  return o;
}

const char* Usage() {
  return "usage: carpark [--script FILE] [--fast] [--data-dir DIR]\n"
         "commands: press <number|name|label>, type <field> <text> (type alone lists the fields),\n"
         "          slide <slider> <value>, wait <seconds>, screen, quit\n";
}

}  // namespace app
