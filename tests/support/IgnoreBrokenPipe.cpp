// A test's HTTP client writing to a server that has already answered and closed (a body past
// the limit) must see an error, not a SIGPIPE that ends the whole test program.
#include <csignal>

namespace {

const bool kBrokenPipeIgnored = [] {
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}();

}  // namespace
