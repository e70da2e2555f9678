/*
 * Tests a backend origin as text alone, resolving and contacting nothing: scheme, length,
 * forbidden characters, then host and port, with the first failed test giving the answer.
 */
#include "platform/backend/BackendHost.h"

#include <charconv>

namespace backend {

std::string BackendHostProblem(std::string_view host) {
  std::string_view rest = host;
  if (rest.starts_with("http://")) {
    rest.remove_prefix(7);
  } else if (rest.starts_with("https://")) {
    rest.remove_prefix(8);
  } else {
    return "does not begin with http:// or https://";
  }
  if (host.size() > 2048) return "is longer than any address";
  for (const char c : rest) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b >= 0x7F) return "holds a blank or a character outside plain ASCII";
    if (c == '/' || c == '?' || c == '#') return "is not an origin: nothing may follow the host and port";
    if (c == '@') return "names a user: only a host and port may follow the scheme";
  }
  std::string_view name = rest;
  std::string_view port;
  bool hasPort = false;
  // Brackets are handled before colons because an IPv6 host holds colons itself: "[::1]:8080"
  // gives the name "::1" and the port "8080".
  if (rest.starts_with('[')) {
    const size_t close = rest.find(']');
    if (close == std::string_view::npos) return "opens an IPv6 host with [ and does not close it";
    name = rest.substr(1, close - 1);
    const std::string_view after = rest.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return "has something other than a port after its IPv6 host";
      hasPort = true;
      port = after.substr(1);
    }
  } else if (const size_t colon = rest.find(':'); colon != std::string_view::npos) {
    // Splitting at the first colon leaves any later one in the port, so "a:80:90" yields "80:90"
    // and fails the number test below.
    name = rest.substr(0, colon);
    hasPort = true;
    port = rest.substr(colon + 1);
  }
  if (name.empty()) return "names no host";
  if (!hasPort) return "";
  if (port.empty()) return "has an empty port";
  unsigned value = 0;
  const auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
  // from_chars stops quietly at the first non-digit, so the end pointer must be compared to refuse
  // "80x"; a number too big for unsigned is reported through ec.
  if (ec != std::errc() || ptr != port.data() + port.size() || value < 1 || value > 65535) {
    return "has a port that is not a number from 1 to 65535";
  }
  return "";
}

}  // namespace backend
