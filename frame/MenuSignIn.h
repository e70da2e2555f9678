#pragma once
#include <string>

#include "frame/LiveSlot.h"

// The backend sign-in as the main menu's status line sees it. The sign-in manager claims the
// slot when it wakes.
class MenuSignIn : public LiveSlot<MenuSignIn> {
 public:
  // Why the last sign-in was refused or went unanswered, as the player reads it; "" while
  // signing in, once signed in, or before any try.
  virtual std::string MenuSignInProblem() const = 0;

 protected:
  MenuSignIn() = default;
  MenuSignIn(const MenuSignIn&) = default;
  MenuSignIn& operator=(const MenuSignIn&) = default;
  virtual ~MenuSignIn() = default;
};
