#pragma once
#include "frame/GUISkin.h"
#include "frame/UIScreenRefresh.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

// The room password popup (popup 25) that the room browser fills with the chosen room. The
// typed password goes only into the join.
class UIPhotonPopupEnterPassword : public engine::Component, public UIScreenRefresh {
 public:
  bool IsUIPrefab(UIPrefabNames id) const override { return id == UIPrefabNames::UIPhotonPopupEnterPassword; }
  GUISkin gUISkin;
  engine::Ref<ui::Text> EnterPasswordText, PasswordEnterPlaceholder, GoRoomText;
  engine::Ref<ui::InputField> PasswordInputField;
  engine::Ref<ui::Button> GoRoomButton;

  void Start() override;
  void CloseButton();
};
