#pragma once
#include <string>

#include "frame/PlayerSignIn.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

// The platform sign-in at start (two tries, 5 s apart) and from the main menu's button. A
// success puts the platform's id and name into the player record and starts the backend
// login; a failure leaves the player offline under a generated name.
class LoginGameCenterManager : public engine::Component, public PlayerSignIn {
 public:
  static engine::Ref<LoginGameCenterManager> Instance;

  bool loginSuccessful = false;  // the last attempt's result
  int tryLogin = 0;              // attempts made by the start-up routine

  void Awake() override;
  void Start() override;

  // The start-up attempts: at most two, 5 s apart, the second only without a success.
  engine::Routine LoginGooglePlayGames();
  // One sign-in attempt; its answer arrives later, on the main thread.
  void AuthenticateGooglePlay() override;
  void SuccessfulAuthentication(std::string UserID, std::string UserName);

 private:
  void OnAuthenticated(bool success);
  // The driver word followed by a number from 1000 to 9998.
  static std::string GeneratedDriverName();

  bool attemptPending_ = false;
};
