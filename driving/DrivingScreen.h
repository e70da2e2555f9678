#pragma once
#include <string>
#include <vector>

#include "driving/MyRCC_UIJoystick.h"
#include "driving/MyRCC_UISteeringWheelController.h"
#include "driving/ParkGearControl.h"
#include "frame/GUISkin.h"
#include "frame/UIPrefabNames.h"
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
class VehicleCamera;
class VehicleController;
}  // namespace vehicle

// What the career, mission and match driving screens share: the touch widgets and the tilt
// bridged to the player car, the readouts, the belt, engine, light, indicator, music and pause
// buttons, the camera presets and photo mode. Each screen says where its own car, its preset
// index and its pause screen are.
class DrivingScreen : public engine::Component {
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
  engine::Ref<ui::Text> TargetDistanceMetreText;
  engine::Ref<ui::Text> SpeedKMText;
  engine::Ref<ui::Text> GearCurrentText;
  engine::Ref<ui::Text> FPSText;
  engine::Ref<ui::Image> LightBG;
  engine::Ref<ui::Image> RightLightIcon;
  engine::Ref<ui::Image> HazardLightIcon;
  engine::Ref<ui::Image> LeftLightIcon;
  engine::Ref<ui::Image> SafetyBeltIcon;
  engine::Ref<ui::Image> StartEngineIcon;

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
  engine::Color ColorIndicatorActive{1, 0.6f, 0, 1};
  engine::Color ColorSaftybeltActive{0, 0.8f, 0, 1};
  engine::Color ColorHeadLight{0, 0.5f, 1, 1};
  engine::Color ColorHazardLight{1, 0, 0, 1};
  engine::Color ColorLightDeactive = engine::Color::White();
  float RPMNeedleRotation = 0;
  float Distance = 0;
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

  void Update() override;

  void SetLanguage();

  // Camera presets and photo mode (DrivingScreenCamera.cpp).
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
  // Every frame: the car stands in P while the lever shows P.
  void KeepLeverPark(const vehicle::VehicleController& car);

  void SetSafetyBeltButton();
  void SetStartEngineButton();
  engine::Routine CheckSafetyButtonSound();
  engine::Routine DelaySoundActive();
  void SetHeadlights();
  void CheckUI();
  void SetIndicators(int index);
  virtual void SetHornButton(bool active) = 0;
  void SetNextPlayMusic();
  void SetPauseButton();

 protected:
  // The own car's object in the scene, or none.
  virtual engine::GameObject* OwnCarObject() const = 0;
  vehicle::VehicleController* OwnCar() const;
  // The preset index kept by the scene's manager, so it outlasts the screen; none without one.
  virtual int* CameraPresetIndex() const = 0;
  // The scene's manager lives: only then do pause, belt and engine act on the own car.
  virtual bool SceneReady() const = 0;
  virtual UIPrefabNames PauseScreen() const = 0;
  // The target distance of this frame's readout.
  virtual void RefreshTargetDistance() {}
  virtual void OnEngineStarted() {}
  // Preset 0 is about to take over the camera.
  virtual void OnFirstPreset(vehicle::VehicleCamera&) {}

  // Opening the screen: after a pause the belt and engine come back without a press;
  // otherwise the car's sounds follow the sound switch, the belt warning waits 3 s and the
  // lights and icons start off. True when it was a return from the pause.
  bool BeginDriving();
  // Closing the screen: the car stands still, and its engine stops unless a pause keeps it.
  // True when the engine was stopped.
  bool EndDriving();
  // The start-up shared by every driving screen: palette, photo panels, texts, the control
  // scheme and the lever moving itself into park.
  void SetUpControls();

 private:
  void Readouts(vehicle::VehicleController& car);
  void CountFrame();
  void CreepBrake();
  void SetGearLetter(vehicle::VehicleController& car);
  void SetBeltSound(bool enabled);
};
