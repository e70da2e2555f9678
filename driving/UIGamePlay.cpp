/*
 * Adds the two cities' own parts to the shared driving screen. The overrides answer the base
 * class's questions, such as which car, camera preset or scene applies, by asking the parking city
 * first and the mission city second. UIUpdate repaints the top bar, mission panels and fade, while
 * RefreshTargetDistance keeps the distance and crash count current. Two coroutines animate over
 * frames: FadeImage clears the dark overlay and UIAnimationStop pulses the crash counter.
 */
#include "driving/UIGamePlay.h"

#include <string>

#include "frame/AppValueFlags.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/NumberText.h"
#include "frame/UIManager.h"
#include "frame/VehicleManager.h"
#include "modes/CityManager.h"
#include "modes/CityModeManager.h"
#include "modes/ParkLevelController.h"
#include "platform/engine/RandomSource.h"
#include "platform/engine/World.h"
#include "platform/vehicle/VehicleCamera.h"
#include "texts/LanguageManager.h"

namespace {

// Serves component references, which are switched through their game object; the overload below
// takes game object references directly.
template <class T>
void Show(const engine::Ref<T>& widget, bool shown) {
  if (T* w = widget.get()) w->gameObject().SetActive(shown);
}
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}
void SetText(const engine::Ref<ui::Text>& label, std::string text) {
  if (ui::Text* t = label.get()) t->text = std::move(text);
}

engine::Color Blend(engine::Color from, engine::Color to, float t) {
  using engine::Mathf::Lerp;
  // Clamped because the pulse's time can run past its total; without it the colour could leave the
  // range between the two ends.
  t = engine::Mathf::Clamp01(t);
  return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

}  // namespace

bool UIGamePlay::SceneReady() const { return CityManager::Instance || CityModeManager::Instance; }

// The car object of the loaded city: the parking city's when it is alive, else the mission
// city's.
engine::GameObject* UIGamePlay::OwnCarObject() const {
  if (CityManager* city = CityManager::Instance.get()) return city->currentVehicleData.VehiclePrefab.get();
  if (CityModeManager* city = CityModeManager::Instance.get()) return city->currentVehicleData.VehiclePrefab.get();
  return nullptr;
}

// Returns the address of the city's own index, so a change made through it stays in the city after
// this screen is gone. Null when no city is loaded, so callers must check.
int* UIGamePlay::CameraPresetIndex() const {
  if (CityManager* city = CityManager::Instance.get()) return &city->CameraModeIndex;
  if (CityModeManager* city = CityModeManager::Instance.get()) return &city->CameraModeIndex;
  return nullptr;
}

void UIGamePlay::OnFirstPreset(vehicle::VehicleCamera& camera) {
  // Steps the camera on in the mission city only; with a parking city the call does nothing.
  if (!CityManager::Instance) camera.ChangeCamera();
}

void UIGamePlay::OnEnable() { BeginDriving(); }

void UIGamePlay::Start() {
  UIUpdate();
  // The pause flag is lowered only once a city exists; before that it keeps its value.
  if (SceneReady()) {
    if (AppValueFlags* values = AppValueFlags::Held()) values->GAMEPAUSEACTIVE = false;
  }
}

void UIGamePlay::OnDisable() {
  // When EndDriving returns false, the damage flag is left as it is.
  if (!EndDriving()) return;
  if (CityManager* city = CityManager::Instance.get()) city->DamageActiveFromStartEngine = false;
}

// Safe to call again for a refresh, but each call shows the overlay and starts a new fade.
void UIGamePlay::UIUpdate() {
  SetUpControls();
  const CityManager* city = CityManager::Instance.get();
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (city) {
    std::string season = texts ? texts->SeasonText : std::string();
    SetText(SeasonText, season.append(" ").append(std::to_string(city->seasonIndex + 1)));
  }
  const ParkLevelController* career = ParkLevelController::Instance.get();
  // The percent sign goes before the number, and without a career the number is 0.
  std::string progress = "%";
  SetText(SeasonProgressText, progress.append(NumberText::General(career ? career->SeasonPercentiles : 0.0f)));
  // The top bar belongs to career attempts: it needs the parking city, and an immortal car hides
  // it.
  Show(TopBG, city && !city->ImmortalActive);
  Show(ModeAcceptBG, false);
  // A mission's result stays for its time through the refresh when the own car comes back.
  const CityModeManager* modes = CityModeManager::Instance.get();
  const std::string result = modes ? modes->ShownResult() : std::string();
  Show(ModeStories, !result.empty());
  SetText(ModeGameFinishText, result);
  SetText(AcceptText, texts ? texts->AcceptText : std::string());
  SetText(RejectText, texts ? texts->DeclineText : std::string());
  Show(LowDeviceFadeBG, true);
  StartCoroutine(FadeImage(true));
  const AppValueSceneLoad* values = AppValueSceneLoad::Held();
  // Decided by the active scene's build index, not by whether a CityManager is alive as in the
  // rest of the screen.
  const bool parkingCity = values && world().scenes().activeSceneBuildIndex() == values->SceneCityIndex;
  Show(TargetDistanceText, parkingCity);
  Show(TargetDistanceMetreText, parkingCity);
}

void UIGamePlay::RefreshTargetDistance() {
  CityManager* city = CityManager::Instance.get();
  if (!city) return;
  const engine::GameObject* spot = city->ParkTriggerControllerInScene.get();
  const engine::GameObject* carObject = OwnCarObject();
  // Straight-line distance from car to parking spot, and 0 when either is missing, so 0 does not
  // by itself mean the car has arrived.
  Distance = spot && carObject ? engine::Vector3::Distance(carObject->transform().position(), spot->transform().position())
                               : 0.0f;
  // Shown as count over limit: 2 crashes of 5 allowed read 2/5.
  std::string count = std::to_string(city->CarCrashCount);
  SetText(CrashCountText, count.append("/").append(std::to_string(city->CarCrashCountMax)));
}

void UIGamePlay::OnEngineStarted() {
  // Crash damage is armed by starting the engine, and OnDisable disarms it.
  if (CityManager* city = CityManager::Instance.get()) city->DamageActiveFromStartEngine = true;
}

void UIGamePlay::SetHornButton(bool active) {
  if (engine::GameObject* car = OwnCarObject()) {
    if (auto* manager = car->GetComponent<VehicleManager>()) manager->SetHorn(active);
  }
}

void UIGamePlay::SetAcceptModeStart(bool accept) {
  // The offer closes on either answer; a refusal does nothing more.
  Show(ModeAcceptBG, false);
  // The manager runs the start itself: a pause closing this screen must not cut it short.
  if (CityModeManager* city = CityModeManager::Instance.get(); accept && city) city->RequestModeStart();
}

// Fading away lowers alpha from 1 by 0.3 a second, about 3.3 seconds in all; the other direction
// raises it from 0 to 1 in one second.
engine::Routine UIGamePlay::FadeImage(bool fadeAway) {
  // The blocker only marks the fade's start; touches stay free while the picture fades.
  Show(LowDeviceDonClickAnything, true);
  Show(LowDeviceDonClickAnything, false);
  float alpha = fadeAway ? 1.0f : 0.0f;
  if (ui::Image* overlay = LowDeviceFadeBG.get()) overlay->color = {0, 0, 0, alpha};
  while (true) {
    co_await engine::NextFrame{};
    const float step = static_cast<float>(world().time().deltaTime);
    alpha += fadeAway ? -0.3f * step : step;
    // Tested before the write, so an alpha outside 0 to 1 never reaches the picture. The last
    // value written can therefore fall slightly short of the end.
    if (fadeAway ? alpha < 0 : alpha > 1) break;
    if (ui::Image* overlay = LowDeviceFadeBG.get()) overlay->color.a = alpha;
  }
  Show(LowDeviceDonClickAnything, false);
}

engine::Routine UIGamePlay::UIAnimationStop() {
  float counter = 0;
  constexpr float kTotal = 0.5f;
  const engine::Color red{1, 0, 0, 1};
  AnimationCrashTargetColor = red;
  AnimationCrashTargetScale = {1.5f, 1.5f, 1.5f};
  if (!CrashCountText) co_return;
  // Grows to the target, shaking and turning red, then shrinks back to white.
  for (int phase = 0; phase < 2; ++phase) {
    const engine::Color from = phase == 0 ? engine::Color::White() : red;
    while (true) {
      // Fetched anew in each pass because the label may have gone while the routine waited for the
      // next frame.
      ui::Text* text = CrashCountText.get();
      if (!text) co_return;
      engine::Transform& t = text->transform();
      // The easing nears its target without quite reaching it, so each phase ends 0.05 short:
      // above 1.45 on the way to 1.5, below 1.05 on the way to 1.
      if (phase == 0 ? t.localScale.x > 1.45f : t.localScale.x < 1.05f) break;
      const float step = static_cast<float>(world().time().deltaTime);
      counter += step;
      // The clamp keeps a long frame from overshooting: at speed 5, a frame of 0.2 s or more lands
      // exactly on the target.
      const float k = engine::Mathf::Clamp01(step * AnimationCrashCountSpeed);
      t.localScale = t.localScale + (AnimationCrashTargetScale - t.localScale) * k;
      t.localRotation = engine::Quaternion::Euler(0, 0, engine::Random::Range(-10.0f, 10.0f));
      text->color = Blend(from, AnimationCrashTargetColor, counter / kTotal);
      co_await engine::NextFrame{};
    }
    // Restarts the colour clock and aims the second phase at white and normal size.
    counter = 0;
    AnimationCrashTargetColor = engine::Color::White();
    AnimationCrashTargetScale = {1, 1, 1};
  }
  // Removes what the loop leaves behind: a scale just under 1.05, the last random tilt and an
  // unfinished colour.
  if (ui::Text* text = CrashCountText.get()) {
    text->transform().localScale = {1, 1, 1};
    text->transform().localRotation = engine::Quaternion::Identity();
    text->color = engine::Color::White();
  }
}
