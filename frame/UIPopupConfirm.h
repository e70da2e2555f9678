#pragma once
#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// The confirmation popup and the one-button popup. UIManager's factories hand it to a caller,
// who writes the header and the description and adds its action to the accept button in the
// same frame; the popup fills its own button labels when it starts.
class UIPopupConfirm : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> AcceptText;
  // None in the one-button popup.
  engine::Ref<ui::Text> DeclineText;
  engine::Ref<ui::Text> HeaderText;
  engine::Ref<ui::Text> DescriptionText;
  engine::Ref<ui::Button> AcceptButton;
  engine::Ref<ui::Button> DeclineButton;

  void Start() override;

  void UIUpdate();
  void SetLanguage();
  // Closes the popups; accept actions call it when they are done.
  void CloseButton();
};
