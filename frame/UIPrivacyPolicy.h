#pragma once
#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

// The privacy consent screen the start-up shows until the player accepts it.
class UIPrivacyPolicy : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> BeforeStartingText;
  engine::Ref<ui::Text> PrivacyPolicyInfo;
  engine::Ref<ui::Text> AcceptText;
  engine::Ref<ui::Text> PrivacyText;
  engine::Ref<ui::Text> UserAgreementText;
  engine::Ref<ui::Text> LicenseAgreementText;

  void Start() override;

  void UIUpdate();
  void SetLanguage();
  // Stores the consent and lets the start-up open the main menu.
  void AcceptButton();
  // Open the links; the screen stays.
  void PrivacyButton();
  void UserAgreementButton();
  void LicenseAgreementButton();
};
