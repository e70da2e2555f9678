#pragma once
#include "frame/LiveSlot.h"

// The platform sign-in as the menus see it; the sign-in manager claims the slot when it becomes
// the live one.
class PlayerSignIn : public LiveSlot<PlayerSignIn> {
 public:
  // One sign-in attempt.
  virtual void AuthenticateGooglePlay() = 0;

 protected:
  PlayerSignIn() = default;
  PlayerSignIn(const PlayerSignIn&) = default;
  PlayerSignIn& operator=(const PlayerSignIn&) = default;
  virtual ~PlayerSignIn() = default;
};
