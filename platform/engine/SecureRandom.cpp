/*
 * Fills a buffer from OpenSSL and returns it as hex, or empty text for zero bytes or a failed
 * draw.
 */
#include "platform/engine/SecureRandom.h"

#include "platform/engine/HexText.h"

#include <openssl/rand.h>

#include <vector>

namespace engine {

std::string SecureRandomHex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (bytes == 0 || RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) return {};
  return HexText(buffer.data(), buffer.size());
}

}  // namespace engine
