#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "texts/LanguageList.h"

// Tells the player once, with a toast after the loading screen, that the data folder's
// settings.json is ignored and why, where it would otherwise go unnoticed: the game plays on
// the defaults.
class SettingsProblemToast : public engine::Component {
 public:
  // Where settings.json goes wrong, as GameSettings::OverrideProblem says it.
  std::string problem;

  // "SETTINGS.JSON IS IGNORED, THE DEFAULTS ARE USED" and where it goes wrong.
  static std::string Text(LanguageList language, const std::string& problem);

  void Start() override;

 private:
  engine::Routine ShowOnceLoaded();
};
