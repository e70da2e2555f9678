#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

// The notice after an old version's data was reduced: the game must start anew, so its one
// button quits.
class UIPopupAppUpdateInfo : public engine::Component {
 public:
  engine::Ref<ui::Text> HeaderText;
  engine::Ref<ui::Text> AcceptText;
  engine::Ref<ui::Text> DescriptionText;

  void Start() override;

  void UIUpdate();
  void SetLanguage();
  void SetCloseApp();
};
