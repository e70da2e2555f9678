#pragma once
#include <string>
#include <string_view>

namespace backend {

// Why a `BackendHost` setting cannot name a backend, "" when it can: it is an http(s) origin,
// "http://HOST" or "https://HOST:PORT" (an IPv6 host in brackets), with no path, user or
// blank, and a port, when given, from 1 to 65535.
std::string BackendHostProblem(std::string_view host);

}  // namespace backend
