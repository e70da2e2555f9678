#pragma once
#include <functional>
#include <memory>
#include <string>

namespace gameservice {

// The platform game service's client configuration; the game uses the default.
struct ClientConfiguration {
  bool enableSavedGames = false;
  bool requestServerAuthCode = false;
  bool requestEmail = false;

  static ClientConfiguration Default() { return {}; }
  friend bool operator==(const ClientConfiguration&, const ClientConfiguration&) = default;
};

// The platform's game service (the social platform the player signs in to). The answer of an
// authentication arrives later, on the main thread (through the engine's main-thread queue).
class GameService {
 public:
  virtual ~GameService() = default;

  virtual void InitializeInstance(const ClientConfiguration& configuration) = 0;
  virtual void SetDebugLogEnabled(bool enabled) = 0;
  // Makes this service the active social platform.
  virtual void Activate() = 0;

  // Signs the local user in; the callback reports success or failure.
  virtual void Authenticate(std::function<void(bool success)> callback) = 0;
  virtual std::string LocalUserId() const = 0;
  virtual std::string LocalUserName() const = 0;
  // The signed-in user's proof for the backend login; empty where the platform has none.
  virtual std::string LocalUserSecret() const { return {}; }

  // The installed service; a local one until another is installed.
  static GameService& Get();
  // Installs a service; nullptr installs a fresh local one.
  static void Install(std::shared_ptr<GameService> service);
  static std::shared_ptr<GameService> Installed();
};

}  // namespace gameservice
