#include "platform/engine/SecureRandom.h"

#include <openssl/rand.h>

#include <vector>

namespace engine {

std::string SecureRandomHex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (bytes == 0 || RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) return {};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes * 2);
  for (const unsigned char b : buffer) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
  }
  return out;
}

}  // namespace engine
