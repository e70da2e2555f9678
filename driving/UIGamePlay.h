#pragma once
#include <string>
#include <vector>

#include "driving/MyRCC_UIJoystick.h"
#include "driving/MyRCC_UISteeringWheelController.h"
#include "driving/ParkGearControl.h"
#include "frame/GUISkin.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/MyRCC_UIController.h"

namespace vehicle {
class VehicleController;
}

// The single-player driving screen: every frame it bridges the touch widgets and the tilt
// to the player car, shows the car's readouts, and runs the belt, engine, light, indicator,
// horn, music and pause buttons. A new one is made for every opening.
class UIGamePlay : public engine::Component {
 public:
  // A chase camera preset of the camera button; each value goes to the chase parameter of
  // the same meaning.
  struct CameraMode {
    std::string CameraModeName;
    float TPSDistance = 0;
    float TPSHeight = 0;
    float TPSHeightDamping = 0;
    float TPSRotationDamping = 0;
    float TPSMinimumFOV = 0;
    float TPSMaximumFOV = 0;
    float TPSTiltMaximum = 0;
    float TPSTiltMultiplier = 0;
    float TPSYawAngle = 0;
    float TPSPitchAngle = 0;
    float TPSOffsetX = 0;
    float TPSOffsetY = 0;
  };

  GUISkin gUISkin;
  engine::Ref<ui::Text> TargetDistanceText;
  engine::Ref<ui::Text> KMText;
  engine::Ref<ui::Text> GearText;
  engine::Ref<ui::Text> TargetDistanceMetreText;
  engine::Ref<ui::Text> SpeedKMText;
  engine::Ref<ui::Text> CrashCountText;
  engine::Ref<ui::Text> SeasonProgressText;
  engine::Ref<ui::Text> SeasonText;
  engine::Ref<ui::Text> GearCurrentText;
  engine::Ref<ui::Text> FPSText;
  engine::Ref<ui::Image> LightBG;
  engine::Ref<ui::Image> RightLightIcon;
  engine::Ref<ui::Image> HazardLightIcon;
  engine::Ref<ui::Image> LeftLightIcon;
  engine::Ref<ui::Image> SafetyBeltIcon;
  engine::Ref<ui::Image> StartEngineIcon;
  engine::Ref<ui::Image> LowDeviceFadeBG;
  engine::Ref<engine::GameObject> LowDeviceDonClickAnything;

  engine::Ref<vehicle::MyRCC_UIController> GasNormalButton;
  engine::Ref<vehicle::MyRCC_UIController> GasGradualButton;
  engine::Ref<vehicle::MyRCC_UIController> BrakeButton;
  engine::Ref<vehicle::MyRCC_UIController> handbrakeButton;
  engine::Ref<vehicle::MyRCC_UIController> BrakeTiltButton;
  engine::Ref<vehicle::MyRCC_UIController> RightButton;
  engine::Ref<vehicle::MyRCC_UIController> LeftButton;
  engine::Ref<MyRCC_UISteeringWheelController> SteeringWheel;
  engine::Ref<MyRCC_UIJoystick> Joystick;
  engine::Ref<ui::Scrollbar> GearScrollbar;
  int gearDirection = 0;
  float gasInput = 0;
  float brakeInput = 0;
  float leftInput = 0;
  float rightInput = 0;
  float handbrakeInput = 0;
  float steeringWheelInput = 0;
  float joystickInput = 0;
  float gyroInput = 0;

  engine::Ref<engine::GameObject> NormalMode;
  engine::Ref<engine::GameObject> HideMode;
  engine::Ref<engine::GameObject> PhotoMode;
  engine::Ref<engine::GameObject> PhotoSelectBG;
  engine::Ref<ui::Text> PhotoZoomText;
  engine::Ref<ui::Slider> PhotoZoomSlider;
  engine::Ref<ui::Image> ZoomFillBG;
  engine::Ref<engine::GameObject> RPMNeedle;
  engine::Ref<engine::GameObject> StartEngineButton;
  engine::Ref<engine::GameObject> SafetyBeltButton;
  engine::Ref<engine::GameObject> SafetyBeltIconAnimation;
  engine::Ref<engine::GameObject> StartEngineIconAnimation;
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
  engine::Color ColorIndicatorActive{1, 0.6f, 0, 1};
  engine::Color ColorSaftybeltActive{0, 0.8f, 0, 1};
  engine::Color ColorHeadLight{0, 0.5f, 1, 1};
  engine::Color ColorHazardLight{1, 0, 0, 1};
  engine::Color ColorLightDeactive = engine::Color::White();
  float RPMNeedleRotation = 0;
  float Distance = 0;
  float AnimationCrashCountSpeed = 5;
  engine::Color AnimationCrashTargetColor = engine::Color::White();
  engine::Vector3 AnimationCrashTargetScale{1, 1, 1};
  bool CheckSafeltBeltActive = false;
  std::vector<CameraMode> cameraMode;
  int m_frameCounter = 0;
  float m_timeCounter = 0;
  float m_lastFramerate = 0;
  float m_refreshTime = 0.5f;
  bool PhotoModeHideActive = false;
  float extraDistanceForCamera = 0;
  float extraDistanceForCameraAnimationSpeed = 1;
  engine::Ref<ParkGearControl> parkGearControl;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  void UIUpdate();
  void SetLanguage();

  // Camera presets and photo mode (UIGamePlayCamera.cpp).
  void SetCamera();
  void CheckPhotoMode();
  void SetPhotoModeBackButton();
  void SetPhotoHide();
  void SetPhotoCameraCinematicMode();
  void SetPhotoCameraFixedMode();
  void SetPhotoZoomSlider();
  // Every frame after the readouts: the chase camera's pull-back with speed and gas.
  void CameraFollow();

  void CheckMobileUIControllers();
  static float GetInput(const engine::Ref<vehicle::MyRCC_UIController>& widget);
  void SetChangeGear();
  engine::Routine GearActive();

  void SetSafetyBeltButton();
  void SetStartEngineButton();
  engine::Routine CheckSafetyButtonSound();
  engine::Routine DelaySoundActive();
  void SetHeadlights();
  void CheckUI();
  void SetIndicators(int index);
  void SetHornButton(bool active);
  void SetNextPlayMusic();
  void SetPauseButton();
  void SetAcceptModeStart(bool accept);
  // The black overlay: fading away from black (true) over about 3.3 s, or in to black over 1 s.
  engine::Routine FadeImage(bool fadeAway);

  // Plays the crash counter's pulse when an attempt's crash is counted. UIManager runs it; it
  // ends with this screen.
  engine::Routine UIAnimationStop();

 private:
  void Readouts(vehicle::VehicleController& car);
  void CountFrame();
  void CreepBrake();
  void SetGearLetter(vehicle::VehicleController& car);
  void SetBeltSound(bool enabled);

  int leverListener_ = -1;
};
