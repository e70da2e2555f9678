/*
 * Runs the loading screen's bar, slideshow, tips and advert request. Update eases the bar toward
 * TargetSliderValue, and two coroutine loops change the picture and the tip. The screen opens
 * through LoadingActive, where the caller moves the target, or through FakeLoading, which moves it
 * by itself. WaitLoading ends in ResetLoading, which hides the screen, empties the bar, stops both
 * loops and drops the pictures, so the next opening loads them again.
 */
#include "frame/UILoading.h"

#include <string>

#include "frame/InterstitialAds.h"
#include "frame/SoundManager.h"
#include "platform/engine/Math.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/RandomSource.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "texts/LanguageManager.h"

engine::Ref<UILoading> UILoading::Instance;

namespace {
// Share of a frame's time by which the cover fades.
constexpr float kFadeSpeed = 0.8f;
// The fake load's length in seconds.
constexpr double kFakeLoadingSeconds = 7;
}  // namespace

void UILoading::Awake() { ClaimPersistentInstance(Instance, *this); }

void UILoading::Start() {
  LoadingActive();
  SetLanguage();
}

void UILoading::Update() {
  if (!LoadingSliderBG) return;
  // Each frame closes a share of the remaining gap: 1.5 * 0.02 s = 0.03, so 3 %. The clamp keeps a
  // long frame from carrying the bar past its target.
  const float t = engine::Mathf::Clamp01(sliderSmoothSpeed * engine::Time::deltaTime());
  const float fill = engine::Mathf::Lerp(LoadingSliderBG->fillAmount(), TargetSliderValue, t);
  LoadingSliderBG->SetFillAmount(fill);
  if (LoadingText) LoadingText->text = std::to_string(engine::Mathf::RoundToInt(fill * 100.0)) + "%";
}

void UILoading::LoadingActive() {
  if (UILoadingContainer) UILoadingContainer->SetActive(true);
  LoadingAnimationActive();
  StartCoroutine(ShowADS());
}

void UILoading::LoadingAnimationActive() {
  if (spriteAssets.empty()) {
    for (const auto& asset : engine::Resources::LoadAll(UILoadingResourcesFolderName)) {
      // The cast gives null for an asset that is not a sprite, so other kinds in the folder are
      // passed over.
      if (auto sprite = std::dynamic_pointer_cast<const engine::Sprite>(asset)) spriteAssets.push_back(std::move(sprite));
    }
  }
  engine::RoutineScheduler& routines = world().routines();
  // Opening the screen again while it is up must not start a second loop, or two would write the
  // same cover alpha.
  if (!routines.IsRunning(LoadingBGLoopTemp)) LoadingBGLoopTemp = StartCoroutine(LoadingBGLoop());
  if (!routines.IsRunning(LoadingTipsLoopTemp)) LoadingTipsLoopTemp = StartCoroutine(LoadingTipsLoop());
}

void UILoading::LoadingAnimationDeactive() {
  StopCoroutine(LoadingBGLoopTemp);
  StopCoroutine(LoadingTipsLoopTemp);
  LoadingBGLoopTemp = {};
  LoadingTipsLoopTemp = {};
  spriteAssets.clear();
  // The hidden background would otherwise keep its last picture loaded all through play.
  if (LoadingBG) LoadingBG->sprite.reset();
  // Comes after the list and the background have given up their shared pointers, since a picture
  // still referenced counts as used.
  engine::Resources::UnloadUnusedAssets();
}

void UILoading::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  if (HeaderText) HeaderText->text = texts->CityParkingText + " " + texts->SimulatorText;
  if (DescText) DescText->text = texts->LoadingDescText;
}

void UILoading::UIUpdate() { SetLanguage(); }

engine::Routine UILoading::WaitLoading() {
  // Gives Update time to bring the bar home: at speed 1.5, three seconds leave about e^-4.5, or 1
  // %, of the gap.
  co_await engine::WaitForSeconds(waitLoadingScreenForAnim);
  ResetLoading();
}

void UILoading::ResetLoading() {
  if (UILoadingContainer) UILoadingContainer->SetActive(false);
  if (LoadingSliderBG) LoadingSliderBG->SetFillAmount(0);
  // Goes back together with the fill; with the old target left in place, Update would begin to
  // fill the bar again.
  TargetSliderValue = 0;
  LoadingAnimationDeactive();
}

engine::Routine UILoading::ShowADS() {
  ++ADSShowIgnoreCounter;
  if (ADSShowIgnoreCounter < ADSShowIgnoreCounterMax) co_return;
  co_await engine::WaitForSeconds(1);
  // Looked up after the wait, so no pointer to the advert component is held across it.
  if (InterstitialAds* ads = InterstitialAds::Live()) ads->ShowAds();
}

engine::Routine UILoading::FakeLoading() {
  QuickSound(false);
  if (UILoadingContainer) UILoadingContainer->SetActive(true);
  LoadingAnimationActive();
  StartCoroutine(ShowADS());
  co_await FakeLoadingValueAnimation();
  // The animation leaves its loop before writing a value for a time past the limit, so the full
  // target is set here.
  TargetSliderValue = 1;
  // Started but not awaited: the sounds come back at once, while the screen stays up for its
  // closing wait.
  StartCoroutine(WaitLoading());
  QuickSound(true);
}

engine::Routine UILoading::FakeLoadingValueAnimation() {
  TargetSliderValue = 0;
  const double begin = engine::Time::timeAsDouble();
  for (;;) {
    co_await engine::NextFrame{};
    const double t = engine::Time::timeAsDouble() - begin;
    if (t > kFakeLoadingSeconds) break;
    // Linear in time: 3.5 s of the 7 give a target of 0.5.
    TargetSliderValue = static_cast<float>(t / kFakeLoadingSeconds);
  }
}

bool UILoading::Shown() const { return UILoadingContainer && UILoadingContainer->activeSelf(); }

void UILoading::QuickSound(bool restore) {
  if (SoundManager* sound = SoundManager::Instance.get()) StartCoroutine(sound->QuickSound(restore));
}

void UILoading::ShowSprite() {
  if (!LoadingBG || spriteAssets.empty()) return;
  LoadingBG->sprite = spriteAssets[static_cast<size_t>(spriteIndex) % spriteAssets.size()];
}

void UILoading::SetCoverAlpha(float alpha) {
  if (SolidBG) SolidBG->color = {0, 0, 0, alpha};
}

engine::Routine UILoading::LoadingBGLoop() {
  if (spriteAssets.empty()) {
    // Nothing to show: the cover stays out of the way.
    SetCoverAlpha(0);
    co_return;
  }
  SetCoverAlpha(1);
  spriteIndex = engine::Random::Range(0, static_cast<int>(spriteAssets.size()));
  ShowSprite();
  for (;;) {
    // Uncovers the picture. At 0.02 s a frame alpha drops by 0.016 a step, so the fade takes about
    // 1.25 s.
    for (float alpha = 1; alpha >= 0; alpha -= kFadeSpeed * engine::Time::deltaTime()) {
      SetCoverAlpha(alpha);
      co_await engine::NextFrame{};
    }
    co_await engine::WaitForSeconds(engine::Random::Range(LoadingBGChangeMinTime, LoadingBGChangeMaxTime));
    // Covers the picture again before the index moves on, which hides the change of sprite behind
    // black.
    for (float alpha = 0; alpha <= 1; alpha += kFadeSpeed * engine::Time::deltaTime()) {
      SetCoverAlpha(alpha);
      co_await engine::NextFrame{};
    }
    spriteIndex = spriteIndex + 1 >= static_cast<int>(spriteAssets.size()) ? 0 : spriteIndex + 1;
    ShowSprite();
    co_await engine::NextFrame{};
  }
}

engine::Routine UILoading::LoadingTipsLoop() {
  for (;;) {
    // Fetched anew each round, so no pointer to the texts is kept across the waits and a manager
    // that appears later is picked up.
    if (const LanguageManager* texts = LanguageManager::Instance.get(); texts && !texts->LoadingTipsText.empty()) {
      const int pick = engine::Random::Range(0, static_cast<int>(texts->LoadingTipsText.size()));
      if (TipsText) TipsText->text = texts->LoadingTipsText[static_cast<size_t>(pick)];
    }
    co_await engine::WaitForSeconds(engine::Random::Range(LoadingTipChangeMinTime, LoadingTipChangeMaxTime));
    co_await engine::NextFrame{};
  }
}
