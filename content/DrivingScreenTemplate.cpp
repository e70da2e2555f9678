#include "content/DrivingScreenTemplate.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "driving/DrivingScreen.h"
#include "driving/MyRCC_UIJoystick.h"
#include "driving/MyRCC_UISteeringWheelController.h"
#include "driving/ParkGearControl.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/MyRCC_UIController.h"

namespace content {
namespace {

// Laid out on the 1920 x 1080 canvas, the origin at its centre: the map at the top left, the
// season card along the top, camera and pause at the top right over a column of the lights
// and indicators, the lever at the right edge, the pedals at the bottom right, the speed at
// the bottom centre, the steering at the bottom left under a column of the belt, engine, horn
// and music buttons.
constexpr float kPedalSize = 160;
// The card under the readouts over the 3D view (the theme draws it as its panel).
constexpr engine::Color kReadoutCard{0.08f, 0.11f, 0.18f, 1};
constexpr float kLeftColumnX = -862, kRightColumnX = 890;
constexpr float kRoundButton = 96, kSmallRoundButton = 84;
// The left column's buttons: a disc with its word under it, one under another from under the
// map down to the steering.
constexpr engine::Vector2 kColumnButton{120, 134};
constexpr float kColumnTop = 111;

vehicle::MyRCC_UIController& AddPedal(engine::GameObject& parent, const std::string& name, float x, float y,
                                      ImageLists& look, bool withSlider = false, float w = kPedalSize,
                                      float h = kPedalSize) {
  engine::GameObject& object = Box(parent, name, x, y, w, h);
  look.images.push_back(&object.AddComponent<ui::Image>());
  if (withSlider) object.AddComponent<ui::Slider>();
  return object.AddComponent<vehicle::MyRCC_UIController>();
}

ui::Image& AddIcon(engine::GameObject& button, const std::string& name) { return AddImage(button, name); }

void BuildGearPanel(engine::GameObject& parent, DrivingScreen& screen, ImageLists& look) {
  engine::GameObject& panel = AddObject(parent, "GearPanel", kRightColumnX, -190);
  auto& gear = panel.AddComponent<ParkGearControl>();
  screen.parkGearControl = &gear;

  engine::GameObject& lever = Box(panel, "GearScrollbar", 0, 0, 90, 300);
  look.images.push_back(&lever.AddComponent<ui::Image>());
  auto& automatic = lever.AddComponent<ui::Scrollbar>();
  screen.GearScrollbar = &automatic;
  gear.gearScrollbar = &automatic;
  gear.gearD = &AddTextLabel(lever, "gearD", "D").gameObject();
  gear.gearP = &AddTextLabel(lever, "gearP", "P").gameObject();
  gear.gearR = &AddTextLabel(lever, "gearR", "R").gameObject();

  engine::GameObject& manual = Box(panel, "ManuelScrollbar", 0, 0, 90, 300);
  look.images.push_back(&manual.AddComponent<ui::Image>());
  auto& manualLever = manual.AddComponent<ui::Scrollbar>();
  manualLever.SetValueWithoutNotify(gear.ManuelGearScrollbarDefaultValue);
  gear.ManuelScrollbar = &manualLever;
  AddTextLabel(manual, "ManualUpText", "+");
  AddTextLabel(manual, "ManualDownText", "-");

  ButtonParts toManual = AddButton(panel, "ManuelGearButton", 0, 200);
  ButtonParts toAutomatic = AddButton(panel, "AutomaticGearButton", 0, 200);
  // Drawn as one switch of two halves over the lever.
  SizeAt(toManual.object, {92, 64});
  SizeAt(toAutomatic.object, {92, 64});
  AddTextLabel(toManual.object, "ManuelGearText", "M");
  AddTextLabel(toAutomatic.object, "AutomaticGearText", "A");
  look.images.push_back(&toManual.image);
  look.images.push_back(&toAutomatic.image);
  gear.ManuelGearButton = &toManual.button;
  gear.AutomaticGearButton = &toAutomatic.button;

  toManual.button.onClick.AddDesignBinding(panel, [&gear] { gear.SetManualGear(); });
  toAutomatic.button.onClick.AddDesignBinding(panel, [&gear] { gear.SetAutomaticGear(); });
  automatic.onValueChanged.AddDesignBinding(panel, [&gear](float) { gear.ChangeGear(); });
  manualLever.onValueChanged.AddDesignBinding(panel, [&gear](float) { gear.ChangeManualGear(); });
}

void BuildSteering(engine::GameObject& parent, DrivingScreen& screen, ImageLists& look) {
  screen.RightButton = &AddPedal(parent, "RightButton", -650, -440, look);
  screen.LeftButton = &AddPedal(parent, "LeftButton", -840, -440, look);

  // The wheel reads its centre when it wakes: placed before its component is added.
  engine::GameObject& wheel = Box(parent, "SteeringWheel", -660, -350, 300, 300);
  look.images.push_back(&wheel.AddComponent<ui::Image>());
  wheel.AddComponent<ui::CanvasGroup>();
  screen.SteeringWheel = &wheel.AddComponent<MyRCC_UISteeringWheelController>();

  engine::GameObject& stick = Box(parent, "Joystick", -660, -350, 280, 280);
  look.images.push_back(&stick.AddComponent<ui::Image>());
  engine::GameObject& knob = Box(stick, "JoystickHandle", 0, 0, 100, 100);
  look.images.push_back(&knob.AddComponent<ui::Image>());
  auto& joystick = stick.AddComponent<MyRCC_UIJoystick>();
  joystick.backgroundSprite = stick.GetComponent<ui::RectTransform>();
  joystick.handleSprite = knob.GetComponent<ui::RectTransform>();
  screen.Joystick = &joystick;
}

void BuildPedals(engine::GameObject& parent, DrivingScreen& screen, ImageLists& look) {
  // The gas a tall pedal, the brake a wide one beside it, the handbrake over the brake.
  screen.GasNormalButton = &AddPedal(parent, "GasNormalButton", 720, -385, look, false, 140, 250);
  screen.GasGradualButton = &AddPedal(parent, "GasGradualButton", 720, -385, look, true, 140, 250);
  screen.BrakeButton = &AddPedal(parent, "BrakeButton", 530, -440, look, false, 190, 140);
  screen.BrakeTiltButton = &AddPedal(parent, "BrakeTiltButton", -745, -440, look, false, 190, 140);
  screen.handbrakeButton = &AddPedal(parent, "handbrakeButton", 530, -290, look, false, 190, 110);
}

void BuildButtons(engine::GameObject& parent, DrivingScreen& screen, ImageLists& look) {
  const engine::Object& owner = screen;
  DrivingScreen* s = &screen;

  engine::GameObject& belt =
      AddIconButton(parent, "SafetyBeltButton", kLeftColumnX, kColumnTop, owner, [s] { s->SetSafetyBeltButton(); }, look, kRoundButton);
  screen.SafetyBeltButton = &belt;
  screen.SafetyBeltIcon = &AddIcon(belt, "SafetyBeltIcon");
  screen.SafetyBeltIconAnimation = &Child(belt, "SafetyBeltIconAnimation");
  // The warning chime: a loop that plays while its source is on.
  auto& chime = belt.AddComponent<audio::AudioSource>();
  auto clip = std::make_shared<audio::AudioClip>();
  clip->path = "Sound/SafetyBeltWarning";
  clip->length = 1;
  chime.clip = std::move(clip);
  chime.loop = true;

  engine::GameObject& starter =
      AddIconButton(parent, "StartEngineButton", kLeftColumnX, kColumnTop - kColumnButton.y, owner, [s] { s->SetStartEngineButton(); }, look, kRoundButton);
  screen.StartEngineButton = &starter;
  screen.StartEngineIcon = &AddIcon(starter, "StartEngineIcon");
  screen.StartEngineIconAnimation = &Child(starter, "StartEngineIconAnimation");

  engine::GameObject& lights =
      AddIconButton(parent, "LightButton", kRightColumnX, 380, owner, [s] { s->SetHeadlights(); }, look, kSmallRoundButton);
  screen.LightBG = lights.GetComponent<ui::Image>();
  engine::GameObject& left =
      AddIconButton(parent, "LeftLightButton", kRightColumnX, 188, owner, [s] { s->SetIndicators(0); }, look, kSmallRoundButton);
  screen.LeftLightIcon = &AddIcon(left, "LeftLightIcon");
  engine::GameObject& hazard =
      AddIconButton(parent, "HazardLightButton", kRightColumnX, 284, owner, [s] { s->SetIndicators(2); }, look, kSmallRoundButton);
  screen.HazardLightIcon = &AddIcon(hazard, "HazardLightIcon");
  engine::GameObject& right =
      AddIconButton(parent, "RightLightButton", kRightColumnX, 92, owner, [s] { s->SetIndicators(1); }, look, kSmallRoundButton);
  screen.RightLightIcon = &AddIcon(right, "RightLightIcon");

  // Sounds while held.
  engine::GameObject& horn = AddIconButton(parent, "HornButton", kLeftColumnX, kColumnTop - 2 * kColumnButton.y, owner, nullptr, look, kRoundButton);
  auto& hornTouch = horn.AddComponent<ui::EventTrigger>();
  hornTouch.onPointerDown.AddDesignBinding(owner, [s] { s->SetHornButton(true); });
  hornTouch.onPointerUp.AddDesignBinding(owner, [s] { s->SetHornButton(false); });

  engine::GameObject& music =
      AddIconButton(parent, "MusicButton", kLeftColumnX, kColumnTop - 3 * kColumnButton.y, owner, [s] { s->SetNextPlayMusic(); }, look, kRoundButton);
  for (engine::GameObject* column : {&belt, &starter, &horn, &music}) {
    column->GetComponent<ui::RectTransform>()->sizeDelta = kColumnButton;
  }
  AddIconButton(parent, "CameraButton", kRightColumnX - 105, 475, owner, [s] { s->SetCamera(); }, look, kRoundButton);
}

void BuildGauges(engine::GameObject& parent, DrivingScreen& screen) {
  // The speed large with its unit beside it, the gear letter in its ring at the right.
  engine::GameObject& gauge = AddObject(parent, "Speedometer", 0, -450);
  SizeAt(gauge, {340, 130});
  gauge.AddComponent<ui::Image>().color = kReadoutCard;
  screen.KMText = &AddText(gauge, "KMText", 95, 28);
  SizeAt(screen.KMText->gameObject(), {90, 40});
  screen.SpeedKMText = &AddText(gauge, "SpeedKMText", -35, 0, 64);
  SizeAt(screen.SpeedKMText->gameObject(), {160, 100});
  screen.GearCurrentText = &AddText(gauge, "GearCurrentText", 110, -25, kTitleSize);
  SizeAt(screen.GearCurrentText->gameObject(), {60, 60});
  // A gear number on the gauge card is the gear, not a second speed reading.
  NameBalance(*screen.GearCurrentText, "Gear");
  // The rev counter: a small dial at the card's left end, its needle turned by the engine's speed.
  screen.RPMNeedle = &AddObject(gauge, "RPMNeedle", -122, 0);
  SizeAt(*screen.RPMNeedle, {84, 84});
  // In the season card's right part: the distance to the spot beside its flag.
  screen.TargetDistanceText = &AddText(parent, "TargetDistanceText", 185, 480);
  SizeAt(screen.TargetDistanceText->gameObject(), {60, 60});
  screen.TargetDistanceMetreText = &AddText(parent, "TargetDistanceMetreText", 330, 480, kTitleSize);
  SizeAt(screen.TargetDistanceMetreText->gameObject(), {200, 60});
  // Above the map in the window's top left corner.
  screen.FPSText = &AddText(parent, "FPSText", -860, 525);
}

}  // namespace

engine::GameObject& Box(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h) {
  engine::GameObject& object = AddObject(parent, name, x, y);
  object.AddComponent<ui::RectTransform>().sizeDelta = {w, h};
  return object;
}

engine::GameObject& AddIconButton(engine::GameObject& parent, const std::string& name, float x, float y,
                                  const engine::Object& owner, std::function<void()> press, ImageLists& look, float size) {
  ButtonParts parts = AddButton(parent, name, x, y);
  parts.object.AddComponent<ui::RectTransform>().sizeDelta = {size, size};
  if (press) parts.button.onClick.AddListener(owner, std::move(press));
  look.images.push_back(&parts.image);
  return parts.object;
}

void BuildDrivingControls(engine::GameObject& normal, DrivingScreen& screen, ImageLists& controls, ImageLists& buttons) {
  BuildGauges(normal, screen);
  BuildPedals(normal, screen, controls);
  BuildSteering(normal, screen, controls);
  BuildGearPanel(normal, screen, controls);
  BuildButtons(normal, screen, buttons);
  AddIconButton(normal, "PauseButton", kRightColumnX, 475, screen, [s = &screen] { s->SetPauseButton(); }, buttons, kRoundButton);
}

std::vector<DrivingScreen::CameraMode> DrivingCameraPresets() {
  return {
      // High and far enough behind to see the road ahead over the car.
      {"Near", 10, 3.6f, 10, 3, 50, 70, 15, 1.5f, 0, 7, 0, 1.5f},
      {"Far", 13, 4.6f, 8, 2.5f, 50, 72, 12, 1.2f, 0, 10, 0, 1.8f},
      {"Low", 7, 1.6f, 12, 3.5f, 55, 78, 18, 1.8f, 0, 4, 0, 0.8f},
  };
}

void BuildDrivingPhotoPanels(engine::GameObject& root, DrivingScreen& screen, ImageLists& look) {
  const engine::Object& owner = screen;
  DrivingScreen* s = &screen;

  engine::GameObject& photo = AddObject(root, "PhotoMode");
  screen.PhotoMode = &photo;
  // Along the top, clear of the map in the window's top left corner.
  AddIconButton(photo, "PhotoBackButton", -500, 460, owner, [s] { s->SetPhotoModeBackButton(); }, look);

  engine::GameObject& hide = AddObject(photo, "HideMode");
  screen.HideMode = &hide;
  AddIconButton(hide, "PhotoHideButton", -360, 460, owner, [s] { s->SetPhotoHide(); }, look);
  screen.PhotoZoomText = &AddText(hide, "PhotoZoomText", 760, 300);
  engine::GameObject& zoom = Box(hide, "PhotoZoomSlider", 760, 0, 60, 480);
  auto& slider = zoom.AddComponent<ui::Slider>();
  slider.SetMinValue(7);
  slider.SetMaxValue(75);
  screen.PhotoZoomSlider = &slider;
  slider.onValueChanged.AddDesignBinding(owner, [s](float) { s->SetPhotoZoomSlider(); });
  auto& fill = AddImage(zoom, "ZoomFillBG");
  screen.ZoomFillBG = &fill;
  look.images.push_back(&fill);

  engine::GameObject& select = AddObject(hide, "PhotoSelectBG", 0, -420);
  screen.PhotoSelectBG = &select;
  // Side by side on one backing, each a disc with its word under it.
  for (engine::GameObject* mode :
       {&AddIconButton(select, "PhotoCinematicButton", -90, 0, owner, [s] { s->SetPhotoCameraCinematicMode(); }, look),
        &AddIconButton(select, "PhotoFixedButton", 90, 0, owner, [s] { s->SetPhotoCameraFixedMode(); }, look)}) {
    mode->GetComponent<ui::RectTransform>()->sizeDelta = {140, 164};
  }
  photo.SetActive(false);
}

}  // namespace content
