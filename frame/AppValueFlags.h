#pragma once
#include "platform/engine/Math.h"

// The run-time state the subsystems talk through: the screen size, what the garage counts and
// which play modes are on. Held by AppValueController.
struct AppValueFlags {
  // The running game's holder; null before it wakes and after it goes.
  static AppValueFlags* Held();

  int ScreenWidth = 0;
  int ScreenHeight = 0;
  int CarHaveCount = 0;
  bool LowMemoryWarning = false;
  bool ScreenHeightLimit = false;
  float ScreenHeightLimitDivideValue = 0;
  bool GamePlayPhotoModeActive = false;
  bool GAMEPAUSEACTIVE = false;
  bool DriftModeActive = false;
  bool ColorEditForDecalUI = false;
  engine::Color ColorEditForDecalUITemoColor = engine::Color::Clear();
  bool LuckyWheelGiftOneTimeActive = false;
};
