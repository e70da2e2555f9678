/*
 * Turns Ed25519 keys into text and back, and keeps a key pair on disk as one line: a prefix and
 * the base64 of its seed. LoadOrCreateKeyFile tries LoadKeyFile first and makes a pair through
 * NewSigningKey and KeepKeyFile only when the file is absent. Both loading and ReadPublicKey
 * decode a seed line through FromKeyText, which derives the whole pair again. Failure is an empty
 * optional, and the functions that touch files also fill `error`.
 */
#include "platform/rooms/RoomKeys.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <mutex>

namespace rooms {

namespace {

constexpr int kVariant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

std::string Base64(const std::uint8_t* data, std::size_t size) {
  // The encoded length counts a closing NUL: 32 bytes give 43 characters and 44 here, so the
  // string is cut at that NUL below.
  std::string out(sodium_base64_encoded_len(size, kVariant), '\0');
  sodium_bin2base64(out.data(), out.size(), data, size, kVariant);
  out.resize(out.find('\0'));
  return out;
}

// Exactly `size` bytes from the text, or false.
bool FromBase64(std::string_view text, std::uint8_t* out, std::size_t size) {
  std::size_t length = 0;
  const char* end = nullptr;
  // With `end` given, decoding stops at the first foreign character and still succeeds. Hence both
  // checks below: 40 characters decode to 30 bytes and fail on length, while a valid key with a
  // trailing newline fails on `end`.
  if (sodium_base642bin(out, size, text.data(), text.size(), nullptr, &length, &end, kVariant) != 0) return false;
  return length == size && end == text.data() + text.size();
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

// The file holds the secret half's seed, one line of text.
constexpr const char* kSeedPrefix = "ed25519-seed ";

}  // namespace

// Each copy wipes its own bytes as it dies, temporaries included.
SigningKey::~SigningKey() { sodium_memzero(secretKey.data(), secretKey.size()); }

bool SodiumReady() {
  static std::once_flag once;
  static bool ready = false;
  // sodium_init gives 0 the first time, 1 when already set up and -1 on failure. A failure sticks,
  // as the call is not repeated.
  std::call_once(once, [] { ready = sodium_init() >= 0; });
  return ready;
}

std::optional<SigningKey> NewSigningKey() {
  if (!SodiumReady()) return std::nullopt;
  SigningKey key;
  if (crypto_sign_keypair(key.publicKey.data(), key.secretKey.data()) != 0) return std::nullopt;
  return key;
}

std::string KeyText(const PublicKey& key) { return Base64(key.data(), key.size()); }

std::optional<PublicKey> ParseKeyText(std::string_view text) {
  if (!SodiumReady()) return std::nullopt;
  PublicKey key{};
  if (!FromBase64(text, key.data(), key.size())) return std::nullopt;
  return key;
}

namespace {

// The key pair of a key file's text, or none.
std::optional<SigningKey> FromKeyText(std::string text) {
  text = Trimmed(std::move(text));
  std::array<std::uint8_t, crypto_sign_SEEDBYTES> seed{};
  SigningKey key;
  // The steps short-circuit, so a wrong prefix or a seed of the wrong size never reaches the
  // derivation. Both buffers are wiped before the result is looked at, on success and failure
  // alike.
  const bool parsed = text.rfind(kSeedPrefix, 0) == 0 &&
                      FromBase64(std::string_view(text).substr(std::string_view(kSeedPrefix).size()), seed.data(), seed.size()) &&
                      crypto_sign_seed_keypair(key.publicKey.data(), key.secretKey.data(), seed.data()) == 0;
  sodium_memzero(seed.data(), seed.size());
  sodium_memzero(text.data(), text.size());
  if (!parsed) return std::nullopt;
  return key;
}

}  // namespace

std::optional<SigningKey> LoadKeyFile(const std::filesystem::path& path, std::string& error, bool* missing) {
  if (missing) *missing = false;
  if (!SodiumReady()) {
    error = "the cryptography library cannot start";
    return std::nullopt;
  }
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    if (missing) *missing = true;
    error = "there is no key file " + path.string();
    return std::nullopt;
  }
  std::ifstream in(path);
  std::string text(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
  // A file that cannot be opened sets the fail bit without end-of-file, which keeps "cannot read"
  // apart from "holds no key".
  const bool read = in.good() || in.eof();
  std::optional<SigningKey> key = read ? FromKeyText(std::move(text)) : std::nullopt;
  sodium_memzero(text.data(), text.size());
  if (!read) {
    error = "cannot read the key file " + path.string();
  } else if (!key) {
    error = "the key file " + path.string() + " holds no key";
  }
  return key;
}

std::optional<SigningKey> KeepKeyFile(const std::filesystem::path& path, const SigningKey& key, std::string& error) {
  std::array<std::uint8_t, crypto_sign_SEEDBYTES> seed{};
  if (!SodiumReady() || crypto_sign_ed25519_sk_to_seed(seed.data(), key.secretKey.data()) != 0) {
    error = "cannot make a key";
    return std::nullopt;
  }
  std::error_code ec;
  // The error code is not looked at: without the directory the open below fails and reports it.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  std::string line = kSeedPrefix + Base64(seed.data(), seed.size()) + "\n";
  sodium_memzero(seed.data(), seed.size());
  // Made for its owner only, and never over a file that appeared meanwhile: a second process
  // that made it first wins, and this one takes its key.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  // errno is read at once, before another call can change it.
  const bool existed = fd < 0 && errno == EEXIST;
  // A short write counts as a failure, and fsync has the line on disk before success is reported.
  bool written = fd >= 0 && ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
  // close stands first so that it runs even when the write failed.
  if (fd >= 0) written = ::close(fd) == 0 && written;
  sodium_memzero(line.data(), line.size());
  if (existed) return LoadKeyFile(path, error);
  if (!written) {
    // Only a file this call made is removed. Left behind, a partial line would be found by the
    // next LoadOrCreateKeyFile, which then fails instead of making a key.
    if (fd >= 0) ::unlink(path.c_str());
    error = "cannot write the key file " + path.string();
    return std::nullopt;
  }
  return key;
}

std::optional<SigningKey> LoadOrCreateKeyFile(const std::filesystem::path& path, std::string& error) {
  bool missing = false;
  // A file that is there but unreadable or malformed ends here with its error, so an existing key
  // file is never replaced.
  if (std::optional<SigningKey> key = LoadKeyFile(path, error, &missing); key || !missing) return key;
  const std::optional<SigningKey> fresh = NewSigningKey();
  if (!fresh) {
    error = "cannot make a key";
    return std::nullopt;
  }
  return KeepKeyFile(path, *fresh, error);
}

std::optional<PublicKey> ReadPublicKey(std::string_view textOrFile, std::string& error) {
  // Text that parses as a key wins over a file of the same name.
  if (std::optional<PublicKey> key = ParseKeyText(textOrFile)) return key;
  std::ifstream in{std::filesystem::path(textOrFile)};
  if (!in) {
    error = "not a key, nor a file holding one: " + std::string(textOrFile);
    return std::nullopt;
  }
  std::string text = Trimmed(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  if (std::optional<PublicKey> key = ParseKeyText(text)) return key;
  // The backend's own key file: its public half, and the secret half forgotten at once.
  if (text.rfind(kSeedPrefix, 0) == 0) {
    // The pair lives only in this block, and its destructor wipes the secret half on return.
    const std::optional<SigningKey> pair = FromKeyText(std::move(text));
    sodium_memzero(text.data(), text.size());
    if (pair) return pair->publicKey;
  }
  error = "the file " + std::string(textOrFile) +
          " holds no key (give the key carpark-backend --print-room-key prints, a file holding it, or the backend's"
          " .room-key file)";
  return std::nullopt;
}

}  // namespace rooms
