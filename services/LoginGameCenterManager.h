#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The platform sign-in. The platform's game service is not there yet, so nothing signs in on
// its own; its answer is handled here.
class LoginGameCenterManager : public engine::Component {
 public:
  static engine::Ref<LoginGameCenterManager> Instance;

  void Awake() override;

  void AuthenticateGooglePlay();
  // The sign-in's answer: the platform's player id and name go into the player record.
  void SuccessfulAuthentication(std::string userID, std::string userName);
};
