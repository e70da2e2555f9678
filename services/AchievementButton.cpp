/*
 * Eases a fill image towards its target, closing a share animSpeed * deltaTime of the remaining
 * gap each update, and toggles a highlight object; unset references are skipped.
 */
#include "services/AchievementButton.h"

#include "platform/engine/Math.h"
#include "platform/engine/Time.h"

void AchievementButton::Update() {
  ui::Image* fill = AchievementFillAmount.get();
  if (!fill) return;
  fill->SetFillAmount(engine::Mathf::Lerp(fill->fillAmount(), TargetSlideValue, animSpeed * engine::Time::deltaTime()));
}

void AchievementButton::SetSelectedBGActive(bool active) {
  if (engine::GameObject* highlight = SelectedBG.get()) highlight->SetActive(active);
}
