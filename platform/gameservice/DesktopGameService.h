#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/gameservice/GameService.h"

namespace gameservice {

// The desktop's game service: a local identity, a random player id and secret kept in a file
// that only its owner may read. Signing in reads the file, or makes a new identity when it is
// missing or unreadable (with a log line); an identity that cannot be written is a failed
// sign-in. The user's name is the configured player name when it is clean UTF-8 without
// control characters (cut to 30 characters), else empty, for the game to choose.
class DesktopGameService : public GameService {
 public:
  static constexpr std::string_view kFileName = "identity.json";
  static constexpr std::size_t kMaxNameCodePoints = 30;

  DesktopGameService(std::filesystem::path identityFile, std::string playerNameSetting);

  void InitializeInstance(const ClientConfiguration&) override {}
  void SetDebugLogEnabled(bool enabled) override { debugLog_ = enabled; }
  void Activate() override {}
  void Authenticate(std::function<void(bool success)> callback) override;
  std::string LocalUserId() const override { return signedIn_ ? id_ : std::string(); }
  std::string LocalUserName() const override { return signedIn_ ? name_ : std::string(); }
  std::string LocalUserSecret() const override { return signedIn_ ? secret_ : std::string(); }

  bool DebugLogEnabled() const { return debugLog_; }

 private:
  bool Load();
  bool Make();

  std::filesystem::path file_;
  std::string name_;
  std::string id_;
  std::string secret_;
  bool signedIn_ = false;
  bool debugLog_ = false;
};

}  // namespace gameservice
