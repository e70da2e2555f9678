// SHA256_Init/Update/Final are deprecated in OpenSSL 3 in favour of EVP, whose contexts cost
// more to copy than a whole compression: here they would be copied 20,000 times per hash.
#define OPENSSL_SUPPRESS_DEPRECATED
#include "platform/backend/SecretHash.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <array>
#include <cstring>

#include "platform/engine/HexText.h"

namespace backend {
namespace {

constexpr std::size_t kBlockBytes = 64;

// One HMAC over a digest-sized message in place, from the states after the inner and outer
// key blocks; `c` is scratch.
void Mac(const SHA256_CTX& inner, const SHA256_CTX& outer, SHA256_CTX& c, unsigned char (&u)[SHA256_DIGEST_LENGTH]) {
  c = inner;
  SHA256_Update(&c, u, sizeof(u));
  SHA256_Final(u, &c);
  c = outer;
  SHA256_Update(&c, u, sizeof(u));
  SHA256_Final(u, &c);
}

}  // namespace

std::string HashSecret(std::string_view secret, std::string_view salt, int iterations) {
  if (iterations < 1 || salt.size() > (1u << 20)) return {};
  // HMAC's key: the secret itself, or its digest when longer than a block.
  std::array<unsigned char, kBlockBytes> key{};
  if (secret.size() > kBlockBytes) {
    SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), key.data());
  } else {
    std::memcpy(key.data(), secret.data(), secret.size());
  }
  std::array<unsigned char, kBlockBytes> pad{};
  SHA256_CTX inner;
  SHA256_CTX outer;
  for (std::size_t i = 0; i < kBlockBytes; ++i) pad[i] = key[i] ^ 0x36;
  SHA256_Init(&inner);
  SHA256_Update(&inner, pad.data(), pad.size());
  for (std::size_t i = 0; i < kBlockBytes; ++i) pad[i] = key[i] ^ 0x5c;
  SHA256_Init(&outer);
  SHA256_Update(&outer, pad.data(), pad.size());
  OPENSSL_cleanse(key.data(), key.size());
  OPENSSL_cleanse(pad.data(), pad.size());

  // One output block is the whole 32-byte hash: U1 = HMAC(salt || 00000001), Un = HMAC(Un-1).
  unsigned char u[SHA256_DIGEST_LENGTH];
  SHA256_CTX c = inner;
  SHA256_Update(&c, salt.data(), salt.size());
  static constexpr unsigned char kFirstBlock[4] = {0, 0, 0, 1};
  SHA256_Update(&c, kFirstBlock, sizeof(kFirstBlock));
  SHA256_Final(u, &c);
  c = outer;
  SHA256_Update(&c, u, sizeof(u));
  SHA256_Final(u, &c);
  unsigned char out[SHA256_DIGEST_LENGTH];
  std::memcpy(out, u, sizeof(out));
  for (int i = 1; i < iterations; ++i) {
    Mac(inner, outer, c, u);
    for (std::size_t j = 0; j < sizeof(out); ++j) out[j] ^= u[j];
  }
  std::string hex = engine::HexText(out, sizeof(out));
  OPENSSL_cleanse(&inner, sizeof(inner));
  OPENSSL_cleanse(&outer, sizeof(outer));
  OPENSSL_cleanse(&c, sizeof(c));
  OPENSSL_cleanse(u, sizeof(u));
  OPENSSL_cleanse(out, sizeof(out));
  return hex;
}

}  // namespace backend
