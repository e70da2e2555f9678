#pragma once
#include "driving/DrivingScreen.h"
#include "frame/UIScreenRefresh.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// The single-player driving screen: the shared driving controls, plus the career's top bar,
// the mission offer and panels, and the fade in. A new one is made for every opening.
class UIGamePlay : public DrivingScreen, public UIScreenRefresh {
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
  engine::Ref<engine::GameObject> ModeAcceptBG;
  engine::Ref<engine::GameObject> ModeStories;
  engine::Ref<engine::GameObject> ModeTarget1BG;
  engine::Ref<engine::GameObject> ModeCurrent1BG;
  engine::Ref<engine::GameObject> ModeTarget2BG;
  engine::Ref<engine::GameObject> ModeCurrent2BG;
  engine::Ref<engine::GameObject> ModeInfoBG;
  engine::Ref<ui::Text> StoryDescriptionText;
  engine::Ref<ui::Text> RejectText;
  engine::Ref<ui::Text> AcceptText;
  engine::Ref<ui::Text> ModeNameText;
  engine::Ref<ui::Text> ModeDescriptionText;
  engine::Ref<ui::Text> ModeStoryDescriptionText;
  engine::Ref<ui::Text> ModeGameFinishText;
  float AnimationCrashCountSpeed = 5;
  engine::Color AnimationCrashTargetColor = engine::Color::White();
  engine::Vector3 AnimationCrashTargetScale{1, 1, 1};

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  void UIUpdate();
  void SetHornButton(bool active) override;
  void SetAcceptModeStart(bool accept);
  // The black overlay: fading away from black (true) over about 3.3 s, or in to black over 1 s.
  engine::Routine FadeImage(bool fadeAway);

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
