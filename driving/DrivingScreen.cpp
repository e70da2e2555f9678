/*
 * Carries the touch widgets and the tilt to the player's car once a frame and shows its speed,
 * revs, gear and target distance in return. The belt has to be fastened before the engine starts,
 * and the lever sends a shift when its position changes, not on every small drag. Opening and
 * closing the screen both read the shared pause flag, which decides whether belt and engine come
 * back by themselves and whether the engine keeps running. Widget inputs, gears and lights go to
 * the active player vehicle, while belt, engine and standstill act on the scene's own car.
 */
#include "driving/DrivingScreen.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "frame/AppValueFlags.h"
#include "frame/SoundManager.h"
#include "frame/UIManager.h"
#include "garage/CarShopShared.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "services/GameAnalyticsManager.h"
#include "texts/LanguageManager.h"

namespace {

using vehicle::MobileControllerType;
using vehicle::VehicleController;
using vehicle::VehicleControllerSettings;

// A screen may leave a widget unassigned, so an empty reference is skipped here and in the helpers
// below.
template <class T>
void Show(const engine::Ref<T>& widget, bool shown) {
  if (T* w = widget.get()) w->gameObject().SetActive(shown);
}
// Needed beside the template because a GameObject is switched directly and not through an owner.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}
void Paint(const engine::Ref<ui::Image>& image, engine::Color color) {
  if (ui::Image* i = image.get()) i->color = color;
}
void SetText(const engine::Ref<ui::Text>& label, std::string text) {
  if (ui::Text* t = label.get()) t->text = std::move(text);
}

// A kinematic body is not moved by forces, which holds the car still while no driving screen is
// open.
void SetKinematic(VehicleController* car, bool kinematic) {
  if (!car) return;
  if (auto* body = car->gameObject().GetComponent<physics::Rigidbody>()) body->isKinematic = kinematic;
}

// Without the flags object, photo mode counts as off, and so does the pause below.
bool PhotoModeActive() {
  const AppValueFlags* values = AppValueFlags::Held();
  return values && values->GamePlayPhotoModeActive;
}

bool Paused() {
  const AppValueFlags* values = AppValueFlags::Held();
  return values && values->GAMEPAUSEACTIVE;
}

// Off only when the stored text contains a 0.
bool SoundSwitchOn() { return prefs::PlayerPrefs::GetString("SoundIndex").find('0') == std::string::npos; }

// The largest float has 39 digits before the point, so the buffer holds every value without
// cutting it.
std::string TwoDecimals(float value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  return buffer;
}

}  // namespace

VehicleController* DrivingScreen::OwnCar() const {
  engine::GameObject* car = OwnCarObject();
  return car ? car->GetComponent<VehicleController>() : nullptr;
}

// Returns true only for a return from the pause. The music goes low on both paths and rises again
// one second after the engine start.
bool DrivingScreen::BeginDriving() {
  CarShopShared::SetMusicLevel(CarShopShared::MusicLevel::Low);
  if (SceneReady() && Paused()) {
    // The belt comes first: the engine start returns at once while the belt flag is unset.
    SetSafetyBeltButton();
    SetStartEngineButton();
    SetKinematic(OwnCar(), false);
    return true;
  }
  if (engine::GameObject* carObject = OwnCarObject()) {
    if (engine::Transform* holder = carObject->transform().Find("All Audio Sources")) {
      const bool sound = SoundSwitchOn();
      for (engine::Transform* child : holder->Children()) {
        for (audio::AudioSource* source : child->gameObject().GetComponents<audio::AudioSource>()) {
          source->SetEnabled(sound);
        }
      }
    }
  }
  // Started before the scene check, so the belt warning and the lights are reset even when the
  // scene's manager is missing.
  StartCoroutine(CheckSafetyButtonSound());
  if (VehicleController* car = VehicleController::ActivePlayerVehicle()) {
    car->indicatorsOn = vehicle::IndicatorsOn::Off;
    car->lowBeamHeadlightsOn = false;
    car->highBeamHeadlightsOn = false;
  }
  if (!SceneReady()) return false;
  SetKinematic(OwnCar(), false);
  Paint(SafetyBeltIcon, ColorLightDeactive);
  Paint(StartEngineIcon, ColorLightDeactive);
  Paint(HazardLightIcon, ColorLightDeactive);
  Show(SafetyBeltIconAnimation, true);
  Show(StartEngineIconAnimation, false);
  return false;
}

// The car is held still in a pause too, but its engine is then left running and the result is
// false.
bool DrivingScreen::EndDriving() {
  CarShopShared::SetMusicLevel(CarShopShared::MusicLevel::Normal);
  const bool paused = Paused();
  if (!SceneReady()) return false;
  VehicleController* car = OwnCar();
  SetKinematic(car, true);
  if (paused) return false;
  if (car) car->KillEngine();
  return true;
}

// Photo mode is checked before the lever is wired. The lever's move to park comes last and runs
// later, as a routine.
void DrivingScreen::SetUpControls() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& list : gUISkin.imageLists) manager->SetColorPalette(list.colorPalette, list.images);
  }
  CheckPhotoMode();
  SetLanguage();
  CheckMobileUIControllers();
  if (ui::Scrollbar* lever = GearScrollbar.get()) {
    // Code listeners only: the design's bindings on the lever (the gear panel's) stay.
    lever->onValueChanged.RemoveAllListeners();
    // The removal above keeps a repeated set-up from sending each lever move twice.
    lever->onValueChanged.AddListener(*this, [this](float) { SetChangeGear(); });
  }
  StartCoroutine(GearActive());
}

void DrivingScreen::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  SetText(TargetDistanceText, texts->TargetDistanceText);
  SetText(KMText, texts->KMText);
  SetText(PhotoZoomText, texts->PhotoZoomText);
}

// Picks the gas pedal first, then the steering widgets. A setting outside 0 to 3 still switches
// the gas pedal but leaves scheme and steering widgets as they were.
void DrivingScreen::CheckMobileUIControllers() {
  const bool gradual = prefs::PlayerPrefs::GetString("AcceleratorSensitivity").find('1') != std::string::npos;
  Show(GasNormalButton, !gradual);
  Show(GasGradualButton, gradual);

  struct Layout {
    MobileControllerType scheme;
    bool arrows, wheel, joystick, brake, tiltBrake;
  };
  // The stored setting is the row index, so the row order must not change. Setting 2, for example,
  // takes the steering wheel row and shows the wheel and the normal brake.
  static constexpr Layout kLayouts[] = {
      {MobileControllerType::TouchScreen, true, false, false, true, false},
      {MobileControllerType::Joystick, false, false, true, true, false},
      {MobileControllerType::SteeringWheel, false, true, false, true, false},
      {MobileControllerType::Gyro, false, false, false, false, true},
  };
  const int setting = prefs::PlayerPrefs::GetInt("MobileController", 0);
  if (setting < 0 || setting > 3) return;
  const Layout& layout = kLayouts[setting];
  VehicleControllerSettings::SetMobileController(layout.scheme);
  Show(RightButton, layout.arrows);
  Show(LeftButton, layout.arrows);
  Show(SteeringWheel, layout.wheel);
  Show(Joystick, layout.joystick);
  Show(BrakeButton, layout.brake);
  Show(BrakeTiltButton, layout.tiltBrake);
}

// A missing widget reads as not pressed, so the sums in Update need no checks of their own.
float DrivingScreen::GetInput(const engine::Ref<vehicle::MyRCC_UIController>& widget) {
  const vehicle::MyRCC_UIController* pedal = widget.get();
  return pedal ? pedal->input : 0.0f;
}

// Turns the lever into a gear command: position 2 is reverse, 1 is park (neutral) and anything
// else is the first forward gear.
void DrivingScreen::SetChangeGear() {
  VehicleController* car = VehicleController::ActivePlayerVehicle();
  const ui::Scrollbar* lever = GearScrollbar.get();
  if (!car || !lever) return;
  const int position = ParkGearControl::LeverPosition(lever->value());
  // The lever reports every small drag. Only a new position passes, or the same shift would start
  // again and again.
  if (position == gearDirection) return;
  // The position is kept in photo mode too, so the first move after it is not mistaken for
  // no move; only the commands wait.
  gearDirection = position;
  if (PhotoModeActive()) return;
  car->semiAutomaticGear = true;
  if (position == 2) {
    car->StartShiftGear(-1);
    car->neutralGear = false;
  } else if (position == 1) {
    car->neutralGear = true;
  } else {
    car->StartShiftGear(0);
    car->neutralGear = false;
  }
}

// Waits a moment, then moves the lever to park. The direct call sends the position even if the
// lever already stood there and reported no change; if the listener has already handled it, the
// equal position makes the call do nothing.
engine::Routine DrivingScreen::GearActive() {
  co_await engine::WaitForSeconds(0.25f);
  if (ui::Scrollbar* lever = GearScrollbar.get()) lever->SetValue(0.41f);
  SetChangeGear();
}

void DrivingScreen::KeepLeverPark(const VehicleController& car) {
  // A mission's end (or a car brought in under a lever already at P) puts the car in gear
  // behind the lever: the P shown is applied again, as on a new screen, or the car would drive
  // off under the gas with P on the lever. A lever that moved sends its own command.
  const ui::Scrollbar* lever = GearScrollbar.get();
  if (!lever || !lever->isActiveAndEnabled() || PhotoModeActive()) return;
  if (car.neutralGear || ParkGearControl::LeverPosition(lever->value()) != 1) return;
  // SetChangeGear ignores a position equal to the stored one. Storing 0 makes the shown position 1
  // count as a move, so neutral is sent again.
  gearDirection = 0;
  SetChangeGear();
}

void DrivingScreen::Update() {
  CountFrame();
  const bool tilt = VehicleControllerSettings::MobileController() == MobileControllerType::Gyro;
  const float tiltX = input::Input::acceleration().x;
  // A tilt reading that is not finite counts as 0, since it would otherwise spoil the whole
  // steering sum.
  gyroInput = tilt ? (std::isfinite(tiltX) ? tiltX : 0.0f) * VehicleControllerSettings::TiltSensitivity() : 0.0f;
  // The two gas widgets are alternatives, as are the two brakes, so adding them reads whichever is
  // in use.
  gasInput = GetInput(GasNormalButton) + GetInput(GasGradualButton);
  brakeInput = GetInput(BrakeButton) + GetInput(BrakeTiltButton);
  handbrakeInput = GetInput(handbrakeButton);
  rightInput = GetInput(RightButton);
  leftInput = GetInput(LeftButton);
  steeringWheelInput = SteeringWheel ? SteeringWheel->input : 0.0f;
  joystickInput = Joystick ? Joystick->inputHorizontal() : 0.0f;

  VehicleController* car = VehicleController::ActivePlayerVehicle();
  if (!car) return;
  // A car that is locked or driven by another controller keeps its own inputs. The fields above
  // are still refreshed.
  if (car->canControl && !car->externalController) {
    car->gasInput = gasInput;
    car->brakeInput = brakeInput;
    // Right counts as positive: right 1 and left 0 steer by 1, and both held at 1 cancel out.
    car->steerInput = gyroInput + (joystickInput + (steeringWheelInput + (rightInput - leftInput)));
    car->handbrakeInput = handbrakeInput;
  }
  // Runs before the gear letter is chosen, so a car put back into park shows P in the same frame.
  KeepLeverPark(*car);
  Readouts(*car);
  CameraFollow();
  VehicleController* own = OwnCar();
  if (!own || !parkGearControl) return;
  SetGearLetter(*own);
  // Must follow the input writes above, which would otherwise overwrite the light brake with the
  // pedal's 0.
  CreepBrake();
}

// Averages the frame rate over each refresh period: 30 frames adding up to 0.5 s show 60 FPS. The
// frame that publishes the figure adds neither time nor count, so the ratio stays right.
void DrivingScreen::CountFrame() {
  if (m_timeCounter < m_refreshTime) {
    m_timeCounter += static_cast<float>(world().time().deltaTime);
    ++m_frameCounter;
    return;
  }
  m_lastFramerate = m_timeCounter > 0 ? static_cast<float>(m_frameCounter) / m_timeCounter : 0.0f;
  m_frameCounter = 0;
  m_timeCounter = 0;
  std::string rate = std::to_string(engine::Mathf::RoundToInt(m_lastFramerate));
  SetText(FPSText, rate.append(" FPS"));
}

void DrivingScreen::Readouts(VehicleController& car) {
  SetText(SpeedKMText, std::to_string(engine::Mathf::RoundToInt(car.speed)));
  // One degree stands for 150 revolutions, so 6000 turns the needle to 40, applied as -40 about
  // the z axis.
  RPMNeedleRotation = car.engineRPM / 150;
  if (engine::GameObject* needle = RPMNeedle.get()) {
    needle->transform().localRotation = engine::Quaternion::Euler(0, 0, -RPMNeedleRotation);
  }
  // The screen updates Distance here, so it has to run before the value is read. Anything below 1
  // is then shown as 0.00 mt.
  RefreshTargetDistance();
  if (Distance < 1) Distance = 0;
  SetText(TargetDistanceMetreText, TwoDecimals(Distance).append(" mt"));
}

// Relies on Update having checked parkGearControl, which is used below without a test.
void DrivingScreen::SetGearLetter(VehicleController& car) {
  // Our controller's reverse gear reads -1: it takes the reverse letters below, never
  // "unchanged", or a backing car would keep showing its last forward gear.
  ui::Text* letter = GearCurrentText.get();
  if (!letter) return;
  // Gears count from 0 in the controller, so gear 0 is shown as 1.
  const std::string number = std::to_string(car.currentGear + 1);
  char shown = 0;  // 0: the number; '-': unchanged
  if (!VehicleControllerSettings::AutomaticGear()) {
    shown = car.direction == -1 ? 'R' : 0;
  } else if (car.neutralGear || car.direction == 0) {
    shown = 'P';
  } else if (car.direction == -1) {
    shown = parkGearControl->GearRActive ? 'R' : '-';
  } else {
    shown = car.direction == 1 && parkGearControl->GearDActive ? 0 : '-';
  }
  if (shown == '-') return;
  if (shown == 0) {
    letter->text = number;
  } else {
    letter->text.assign(1, shown);
  }
}

// Brakes very lightly while the car rolls at up to 3 with no pedal pressed. The 0.01 lies below
// the 0.05 pedal limit, so the brake set here is not taken for a pressed pedal on the next frame.
void DrivingScreen::CreepBrake() {
  VehicleController* car = OwnCar();
  if (!car) return;
  if (car->gasInput <= 0.05f && car->speed > 0 && car->speed <= 3 && car->brakeInput <= 0.05f && car->engineRunning) {
    car->brakeInput = 0.01f;
  }
}

void DrivingScreen::SetBeltSound(bool enabled) {
  if (engine::GameObject* button = SafetyBeltButton.get()) {
    if (auto* source = button->GetComponent<audio::AudioSource>()) source->SetEnabled(enabled);
  }
}

// A second call changes nothing, so a return from the pause can run it whatever the belt's state.
void DrivingScreen::SetSafetyBeltButton() {
  if (CheckSafeltBeltActive) return;
  CheckSafeltBeltActive = true;
  Show(SafetyBeltIconAnimation, false);
  Show(StartEngineIconAnimation, true);
  SetBeltSound(false);
  Paint(SafetyBeltIcon, ColorSaftybeltActive);
}

// Does nothing until the belt is fastened. The screen's own start hook runs last, after the car
// and the icons.
void DrivingScreen::SetStartEngineButton() {
  if (!CheckSafeltBeltActive) return;
  StartCoroutine(DelaySoundActive());
  if (VehicleController* car = OwnCar()) car->StartEngine();
  Show(StartEngineIconAnimation, false);
  Paint(StartEngineIcon, ColorIndicatorActive);
  OnEngineStarted();
}

// Silences the warning at once and lets it sound after three seconds, if the sound switch allows
// it.
engine::Routine DrivingScreen::CheckSafetyButtonSound() {
  SetBeltSound(false);
  co_await engine::WaitForSeconds(3);
  // A belt fastened meanwhile keeps its warning silent.
  if (!CheckSafeltBeltActive) SetBeltSound(SoundSwitchOn());
}

engine::Routine DrivingScreen::DelaySoundActive() {
  co_await engine::WaitForSeconds(1);
  CarShopShared::SetMusicLevel(CarShopShared::MusicLevel::Normal);
}

// Both beams switch together: with both off they go on, with both on they go off.
void DrivingScreen::SetHeadlights() {
  if (VehicleController* car = VehicleController::ActivePlayerVehicle()) {
    if (!car->lowBeamHeadlightsOn) {
      car->lowBeamHeadlightsOn = true;
      car->highBeamHeadlightsOn = true;
    } else if (car->highBeamHeadlightsOn) {
      car->lowBeamHeadlightsOn = false;
      car->highBeamHeadlightsOn = false;
    }
  }
  CheckUI();
}

void DrivingScreen::CheckUI() {
  const VehicleController* car = VehicleController::ActivePlayerVehicle();
  const bool on = car && (car->lowBeamHeadlightsOn || car->highBeamHeadlightsOn);
  Paint(LightBG, on ? engine::Color{0, 0, 1, 1} : engine::Color::White());
}

// Index 0 is left, 1 is right and 2 is the hazard lights. Pressing the active one again switches
// it off; another index is ignored.
void DrivingScreen::SetIndicators(int index) {
  using vehicle::IndicatorsOn;
  VehicleController* car = VehicleController::ActivePlayerVehicle();
  if (!car || index < 0 || index > 2) return;
  const IndicatorsOn own = index == 0 ? IndicatorsOn::Left : index == 1 ? IndicatorsOn::Right : IndicatorsOn::All;
  if (car->indicatorsOn == own) {
    car->indicatorsOn = IndicatorsOn::Off;
    if (index != 1) Paint(LeftLightIcon, ColorLightDeactive);
    if (index != 0) Paint(RightLightIcon, ColorLightDeactive);
    if (index == 2) Paint(HazardLightIcon, ColorLightDeactive);
    return;
  }
  car->indicatorsOn = own;
  // All three icons are repainted because another signal may have been on. Going from left to
  // hazard lights both arrows and the hazard icon; going from hazard to left clears the right
  // arrow and the hazard icon.
  Paint(LeftLightIcon, index != 1 ? ColorIndicatorActive : ColorLightDeactive);
  Paint(RightLightIcon, index != 0 ? ColorIndicatorActive : ColorLightDeactive);
  Paint(HazardLightIcon, index == 2 ? ColorHazardLight : ColorLightDeactive);
}

void DrivingScreen::SetNextPlayMusic() {
  if (SoundManager* sound = SoundManager::Instance.get()) {
    sound->NextPlayMusic();
    sound->CheckRadioButton();
  }
}

void DrivingScreen::SetPauseButton() {
  AppValueFlags* values = AppValueFlags::Held();
  UIManager* manager = UIManager::Instance.get();
  // The flag must stand while the switch closes this screen, but only for a switch the
  // manager took: a dropped request would leave it set and the next close would keep the
  // engine running.
  const bool pausedBefore = values && values->GAMEPAUSEACTIVE;
  if (values && SceneReady()) values->GAMEPAUSEACTIVE = true;
  const bool busyBefore = !manager || manager->UIAnimationActive;
  if (manager) manager->UICreatePrefabs(PauseScreen());
  // Acceptance is read from the manager's animation flag turning from false to true during the
  // request. A missing manager counts as busy.
  const bool accepted = !busyBefore && manager && manager->UIAnimationActive;
  if (!accepted) {
    // Puts back the earlier value instead of false, so a dropped press does not end a pause that
    // already stood.
    if (values) values->GAMEPAUSEACTIVE = pausedBefore;
    return;
  }
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) {
    analytics->AnalyticDiscover("Counter_Button_GamePause:");
  }
}
