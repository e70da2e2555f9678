#include "frame/UILoading.h"

#include <string>

#include "frame/PersistentManager.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

engine::Ref<UILoading> UILoading::Instance;

void UILoading::Awake() { ClaimPersistentInstance(Instance, *this); }

void UILoading::Start() { LoadingActive(); }

void UILoading::Update() {
  if (!LoadingSliderBG) return;
  const float t = engine::Mathf::Clamp01(sliderSmoothSpeed * engine::Time::deltaTime());
  const float fill = engine::Mathf::Lerp(LoadingSliderBG->fillAmount(), TargetSliderValue, t);
  LoadingSliderBG->SetFillAmount(fill);
  if (LoadingText) LoadingText->text = std::to_string(engine::Mathf::RoundToInt(fill * 100.0)) + "%";
}

void UILoading::LoadingActive() {
  if (UILoadingContainer) UILoadingContainer->SetActive(true);
}

engine::Routine UILoading::WaitLoading() {
  co_await engine::WaitForSeconds(waitLoadingScreenForAnim);
  ResetLoading();
}

void UILoading::ResetLoading() {
  if (UILoadingContainer) UILoadingContainer->SetActive(false);
  if (LoadingSliderBG) LoadingSliderBG->SetFillAmount(0);
  TargetSliderValue = 0;
}

bool UILoading::Shown() const { return UILoadingContainer && UILoadingContainer->activeSelf(); }
