#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

// The driving screen. Only the entry UIManager calls exists so far; the driving screen's
// issue fills it in.
class UIGamePlay : public engine::Component {
 public:
  // Plays the screen's closing animation when an attempt ends. UIManager runs it as a routine
  // of its own, so it may outlive this screen: hold a Ref to this across every wait.
  engine::Routine UIAnimationStop();
};
