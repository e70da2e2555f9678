#include "platform/backend/SecretHash.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

namespace {

std::string Reference(const std::string& secret, const std::string& salt, int iterations) {
  unsigned char out[32];
  if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), iterations, EVP_sha256(), sizeof(out), out) != 1) {
    return "failed";
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char b : out) {
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 0x0F]);
  }
  return hex;
}

// Accounts stored earlier hold OpenSSL's hash: every secret length the server takes, and keys
// on both sides of the HMAC block size, must give the same bytes.
TEST(SecretHashTest, MatchesOpenSslForEverySecretLengthAndIterationCount) {
  const std::string salt = "00112233445566778899aabbccddeeff";
  struct Case {
    std::string secret;
    std::string salt;
    int iterations;
  };
  const Case cases[] = {
      {"0123456789abcdef", salt, 10000},
      {std::string(63, 'k'), salt, 10000},
      {std::string(64, 'k'), salt, 10000},
      {std::string(65, 'k'), salt, 10000},
      {std::string(256, '~'), salt, 10000},
      {"0123456789abcdef", "", 3},
      {"0123456789abcdef", std::string(200, 's'), 2},
      {"0123456789abcdef", salt, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(backend::HashSecret(c.secret, c.salt, c.iterations), Reference(c.secret, c.salt, c.iterations))
        << c.secret.size() << "-byte secret, " << c.salt.size() << "-byte salt, " << c.iterations << " iterations";
  }
  // The published PBKDF2-HMAC-SHA256 vector ("passwd", "salt", 1), first 32 bytes.
  EXPECT_EQ(backend::HashSecret("passwd", "salt", 1), "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc");
  EXPECT_EQ(backend::HashSecret("passwd", "salt", 0), "");
}

}  // namespace
