#pragma once
#include "driving/DrivingScreen.h"
#include "frame/UIScreenRefresh.h"
#include "modes/MissionPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The single-player driving screen: the shared driving controls, plus the career's top bar,
// the mission offer and panels, and the fade in. A new one is made for every opening.
class UIGamePlay : public DrivingScreen, public UIScreenRefresh, public MissionPanel {
 public:
  void UIUpdateForUIAnimation(engine::Component& runner) override { runner.StartCoroutine(UIAnimationStop()); }
  engine::Ref<ui::Text> GearText;
  engine::Ref<ui::Text> CrashCountText;
  engine::Ref<ui::Text> SeasonProgressText;
  engine::Ref<ui::Text> SeasonText;
  engine::Ref<ui::Image> LowDeviceFadeBG;
  engine::Ref<engine::GameObject> LowDeviceDonClickAnything;
  engine::Ref<engine::GameObject> TopBG;
  engine::Ref<engine::GameObject> TopModeBG;
  engine::Ref<ui::Text> RejectText;
  engine::Ref<ui::Text> AcceptText;
  float AnimationCrashCountSpeed = 5;
  engine::Color AnimationCrashTargetColor = engine::Color::White();
  engine::Vector3 AnimationCrashTargetScale{1, 1, 1};

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  void UIUpdate() override;
  void SetHornButton(bool active) override;
  void SetAcceptModeStart(bool accept) override;
  engine::Routine FadeImage(bool fadeAway) override;
  engine::Component& PanelScreen() override { return *this; }

  // Plays the crash counter's pulse when an attempt's crash is counted. UIManager runs it; it
  // ends with this screen.
  engine::Routine UIAnimationStop();

 protected:
  engine::GameObject* OwnCarObject() const override;
  int* CameraPresetIndex() const override;
  bool SceneReady() const override;
  UIPrefabNames PauseScreen() const override { return UIPrefabNames::GamePause; }
  void RefreshTargetDistance() override;
  void OnEngineStarted() override;
  void OnFirstPreset(vehicle::VehicleCamera& camera) override;
};
