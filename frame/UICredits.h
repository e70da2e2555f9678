#pragma once
#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

// The credits popup; its back button returns to the settings.
class UICredits : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> CreditsAndCopyrightsText;
  engine::Ref<ui::Text> MusicAndSoundFXText;
  engine::Ref<ui::Text> GraphicLibraryText;

  void Start() override;

  void UIUpdate();
  void SetLanguage();
  void BackButton();
};
