#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "texts/LanguageList.h"

// Tells the player once, with a toast after the loading screen, that the data folder's
// settings.json, or some of it, is ignored and why, where it would otherwise go unnoticed: the game plays on
// the defaults.
class SettingsProblemToast : public engine::Component {
 public:
  // Where settings.json goes wrong, as GameSettings::OverrideProblem says it, or the values of
  // it that are not used, as OverrideValueProblems says them (one a line).
  std::string problem;
  // The whole file is ignored, or only some of its values.
  bool wholeFile = true;

  // "SETTINGS.JSON IS IGNORED, THE DEFAULTS ARE USED" (or that some of it is not used) and where
  // it goes wrong.
  static std::string Text(LanguageList language, const std::string& problem, bool wholeFile = true);

  void Start() override;

 private:
  engine::Routine ShowOnceLoaded();
};
