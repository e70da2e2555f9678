#pragma once
#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Text.h"

// The pause menu of the single-player driving screens of both cities: the mode, the season's
// progress in the parking city, and continue, settings, restart, leave and photo mode.
class UIGamePause : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> GameMenuText;
  engine::Ref<ui::Text> ContinueText;
  engine::Ref<ui::Text> SettingsText;
  engine::Ref<ui::Text> RestartText;
  engine::Ref<ui::Text> LeaveText;
  engine::Ref<ui::Text> PhotoModeText;
  engine::Ref<ui::Text> PageNameText;
  engine::Ref<ui::Text> SeasonInfoText;
  engine::Ref<ui::Text> SeasonComplateText;
  engine::Ref<engine::GameObject> RestartButton;

  void Start() override;
  // The minimap layer stays hidden while the pause menu is up.
  void OnEnable() override;
  void OnDisable() override;

  void UIUpdate();
  void SetLanguage();
  void SetContinueButton();
  void SetSettingsButton();
  void SetRestartButton();
  void SetLeaveButton();
  void SetPhotoMode();
};
