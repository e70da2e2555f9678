#include "platform/device/Sha256.h"

#include <openssl/evp.h>

namespace device {

std::array<std::uint8_t, 32> Sha256(std::string_view bytes) {
  std::array<std::uint8_t, 32> digest{};
  unsigned int size = 0;
  // One-shot digest: nothing to leak, and a failure (no SHA-256 in this OpenSSL) leaves zeros.
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1 ||
      size != digest.size())
    digest.fill(0);
  return digest;
}

}  // namespace device
