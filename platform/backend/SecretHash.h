#pragma once
#include <string>
#include <string_view>

namespace backend {

// PBKDF2-HMAC-SHA256 of a client secret under its salt, 32 bytes as lowercase hex; empty when
// the arguments are out of range. The same function and output as OpenSSL's
// PKCS5_PBKDF2_HMAC, so stored hashes keep matching, but with the two HMAC key states worked
// out once instead of at every iteration: a login costs a third of the CPU.
std::string HashSecret(std::string_view secret, std::string_view salt, int iterations);

}  // namespace backend
