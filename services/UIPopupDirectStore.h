#pragma once
#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

// The insufficient-balance popup that a refused spend opens; its accept button leads to the
// store at the start of its scroll.
class UIPopupDirectStore : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> InsufficientBalanceText;
  engine::Ref<ui::Text> VisitTheStoreText;
  engine::Ref<ui::Text> VisitTheStoreDescriptionText;

  void Start() override;

  void UIUpdate();
  void SetLanguage();
  void SetAcceptButton();
  void SetCloseButton();
};
