#pragma once
#include "platform/engine/Component.h"

// Hooks for a test panel's buttons; no game screen uses them.
class TestPhotonLeaveButton : public engine::Component {
 public:
  void LeaveRoom();
  void PushToTalkSwitch();
  void PushToTalkActive();
  void PushToTalkDeActive();
  void AllMuted();
};
