#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gameservice/GameService.h"

namespace gameservice {

// A game service kept in memory. A desktop has no platform to sign in to, so by default every
// authentication fails; tests choose the answer, the user's id and name, and read what was done.
class LocalGameService : public GameService {
 public:
  bool authenticationSucceeds = false;
  std::string userId;
  std::string userName;
  std::string userSecret;
  // Answers wait until AnswerHeld, as a slow platform's would.
  bool holdAnswers = false;

  void InitializeInstance(const ClientConfiguration& configuration) override;
  void SetDebugLogEnabled(bool enabled) override { debugLogEnabled_ = enabled; }
  void Activate() override { ++activations_; }
  void Authenticate(std::function<void(bool success)> callback) override;
  // The id and name are the user's only while signed in.
  std::string LocalUserId() const override { return signedIn_ ? userId : std::string(); }
  std::string LocalUserName() const override { return signedIn_ ? userName : std::string(); }
  std::string LocalUserSecret() const override { return signedIn_ ? userSecret : std::string(); }

  int Initializations() const { return initializations_; }
  const std::optional<ClientConfiguration>& Configuration() const { return configuration_; }
  bool DebugLogEnabled() const { return debugLogEnabled_; }
  int Activations() const { return activations_; }
  int Authentications() const { return authentications_; }
  // Delivers the held answers (through the main-thread queue).
  void AnswerHeld();

 private:
  void Deliver(std::function<void(bool)> callback, bool success);

  std::vector<std::pair<std::function<void(bool)>, bool>> held_;
  std::optional<ClientConfiguration> configuration_;
  int initializations_ = 0;
  bool debugLogEnabled_ = false;
  int activations_ = 0;
  int authentications_ = 0;
  bool signedIn_ = false;
};

}  // namespace gameservice
