#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rooms {

// An Ed25519 public key (libsodium's crypto_sign): what a game pins for its room server and
// what a room server holds to check the backend's room tickets.
using PublicKey = std::array<std::uint8_t, 32>;

// A key pair; the secret half never leaves the process and is never logged.
struct SigningKey {
  PublicKey publicKey{};
  std::array<std::uint8_t, 64> secretKey{};
  ~SigningKey();
  SigningKey() = default;
  SigningKey(const SigningKey&) = default;
  SigningKey& operator=(const SigningKey&) = default;
};

// libsodium is set up (once per process); false when it cannot be.
bool SodiumReady();

// A fresh key pair from the system's generator.
std::optional<SigningKey> NewSigningKey();

// A public key as text (URL-safe base64 without padding, 43 characters), and back.
std::string KeyText(const PublicKey& key);
std::optional<PublicKey> ParseKeyText(std::string_view text);

// The key pair kept in the file. Empty with `error` set when there is no such file (`missing`
// then set), it cannot be read or it holds no key.
std::optional<SigningKey> LoadKeyFile(const std::filesystem::path& path, std::string& error, bool* missing = nullptr);
// Writes `key` to a new file readable by its owner only; when another process made the file
// first, its key instead. Empty with `error` set when it cannot be written.
std::optional<SigningKey> KeepKeyFile(const std::filesystem::path& path, const SigningKey& key, std::string& error);
// The key pair kept in the file: read when it is there, else made and written (readable by its
// owner only). Empty with `error` set when the file cannot be read or written, or holds no key.
std::optional<SigningKey> LoadOrCreateKeyFile(const std::filesystem::path& path, std::string& error);

// A public key given as its text, as a file that holds it, or as the key file of the key pair
// (the backend's .room-key file), whose public half it takes.
std::optional<PublicKey> ReadPublicKey(std::string_view textOrFile, std::string& error);

}  // namespace rooms
