/*
 * Keeps the player's id and secret in one JSON file and signs in with them. Authenticate drives
 * it: an identity already in memory is reused, else Load reads the file, else Make creates and
 * writes a new one, and the answer is posted to the world's main thread. The getters for id, name
 * and secret give empty text until a sign-in has succeeded, so Authenticate comes first.
 */
#include "platform/gameservice/DesktopGameService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/SecureRandom.h"
#include "platform/engine/Utf8Text.h"
#include "platform/engine/World.h"
#include "platform/json/Json.h"

namespace gameservice {
namespace {

constexpr std::size_t kMaxFileBytes = 4096;

// Lowercase digits only, bounds included: with 16 and 64, a text of 15 characters or one holding
// "A" is refused.
bool Hex(const std::string& text, std::size_t minLength, std::size_t maxLength) {
  if (text.size() < minLength || text.size() > maxLength) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Writes the whole text to a file that only the owner can read or write, through a
// temporary beside it, so a crash leaves the old identity or the new one.
bool WriteOwnerOnly(const std::filesystem::path& file, const std::string& text) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temporary = file.string() + ".tmp";
  // A temporary left by a crash goes first; one made by anybody else, a link included, is
  // never written through.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(temporary, ec)) ||
      std::filesystem::is_regular_file(std::filesystem::symlink_status(temporary, ec))) {
    std::filesystem::remove(temporary, ec);
  }
  // O_EXCL makes the open fail if anything still has this name, such as a folder, which the
  // cleanup above leaves alone.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The umask can take bits away from the mode given to open; this sets exactly 0600.
  bool ok = ::fchmod(fd, 0600) == 0;
  std::size_t written = 0;
  while (ok && written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) ok = false;
    else written += static_cast<std::size_t>(n);
  }
  // Synced before the rename, so that the real name is not given to text that has yet to reach the
  // disk.
  ok = ok && ::fsync(fd) == 0;
  // close stands first so that it runs even after a failure.
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temporary.c_str(), file.c_str()) == 0;
  if (!ok) std::filesystem::remove(temporary, ec);
  return ok;
}

}  // namespace

DesktopGameService::DesktopGameService(std::filesystem::path identityFile, std::string playerNameSetting)
    : file_(std::move(identityFile)) {
  if (playerNameSetting.find_first_not_of(" \t") == std::string::npos) return;  // blank: no name set
  if (std::optional<std::string> clean = engine::CutCleanText(playerNameSetting, kMaxNameCodePoints)) {
    name_ = std::move(*clean);
  } else {
    engine::Log::Warning("DesktopGameService -> PlayerName is not clean UTF-8 text; ignored");
  }
}

bool DesktopGameService::Load() {
  // Never through a symbolic link: the identity is read and kept to its owner in place.
  struct Fd {
    int fd;
    ~Fd() {
      if (fd >= 0) ::close(fd);
    }
  } file{::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
  if (file.fd < 0) return false;
  // One byte of room beyond the limit tells a file of exactly 4096 bytes, which passes, from a
  // longer one, which fills all 4097 and is refused.
  std::string text(kMaxFileBytes + 1, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(file.fd, text.data() + got, text.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  if (text.size() > kMaxFileBytes) return false;
  const std::optional<json::Value> value = json::Parse(text);
  if (!value || !value->is_object()) return false;
  const auto id = value->find("PlayerId");
  const auto secret = value->find("Secret");
  if (id == value->end() || !id->is_string() || secret == value->end() || !secret->is_string()) return false;
  // A false from Load makes Authenticate write a new identity over this file, so narrowing these
  // ranges would replace identities that now fall outside them.
  if (!Hex(id->get<std::string>(), 16, 64) || !Hex(secret->get<std::string>(), 32, 256)) return false;
  id_ = id->get<std::string>();
  secret_ = secret->get<std::string>();
  // An identity copied in with looser rights is kept to its owner from now on.
  (void)::fchmod(file.fd, 0600);
  return true;
}

bool DesktopGameService::Make() {
  std::string id = engine::SecureRandomHex(16);
  std::string secret = engine::SecureRandomHex(32);
  if (id.empty() || secret.empty()) return false;
  json::Value value = json::Value::object();
  value["PlayerId"] = id;
  value["Secret"] = secret;
  // The members are set only once the file is written, so a failed write leaves id_ empty and the
  // next Authenticate tries again.
  if (!WriteOwnerOnly(file_, json::Dump(value))) return false;
  id_ = std::move(id);
  secret_ = std::move(secret);
  return true;
}

void DesktopGameService::Authenticate(std::function<void(bool success)> callback) {
  bool success = !id_.empty() || Load();
  if (!success) {
    engine::Log::Warning("DesktopGameService -> no readable identity in " + file_.filename().string() +
                         "; a new one is made");
    success = Make();
    if (!success) engine::Log::Warning("DesktopGameService -> the identity cannot be written");
  }
  signedIn_ = success;
  if (debugLog_) engine::Log::Info(std::string("DesktopGameService -> signed in: ") + (success ? "yes" : "no"));
  if (!callback) return;
  if (engine::World* world = engine::World::CurrentOrNull()) {
    // Posted although the outcome is already known: the callback runs from the queue, not inside
    // this call.
    world->mainThread().Post([callback = std::move(callback), success] { callback(success); });
  } else {
    engine::Log::Warning("DesktopGameService -> no world to deliver the sign-in to; dropped");
  }
}

}  // namespace gameservice
