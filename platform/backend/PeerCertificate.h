#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace backend {

// The names the certificate of an HTTPS server stands for (its subjectAltName entries, host
// names and addresses, else its common name), read over a connection of its own that
// checks nothing and sends nothing: to tell a player which host a refused certificate is for.
// Empty when none could be read.
std::vector<std::string> PeerCertificateNames(const std::string& host, int port, std::chrono::milliseconds timeout);

}  // namespace backend
