#pragma once
#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/rooms/RoomService.h"
#include "platform/ui/Text.h"

// The pause menu of a match. The match goes on behind it; the own car stands while it is up.
class UIPhotonGamePause : public engine::Component, private rooms::RoomListener {
 public:
  // After a leave press the pause flag holds this long, while the leave takes the car away.
  static constexpr double kLeavePauseSeconds = 1;

  GUISkin gUISkin;
  engine::Ref<ui::Text> PageNameText;
  engine::Ref<ui::Text> GameMenuText;
  engine::Ref<ui::Text> ContinueText;
  engine::Ref<ui::Text> SettingsText;
  engine::Ref<ui::Text> RepairText;
  engine::Ref<ui::Text> LeaveText;
  engine::Ref<ui::Text> PhotoModeText;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  void UIUpdate();
  void SetLanguage();
  void SetContinueButton();
  void SetSettingsButton();
  void SetRepairButton();
  void SetPhotoMode();
  void SetLeaveButton();
  engine::Routine LeaveButton();

 private:
  void OnDisconnected(rooms::DisconnectCause cause) override;

  rooms::RoomListening listening_;
};
