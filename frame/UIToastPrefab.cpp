/*
 * Runs one toast from filling to removal: Init must come before StartDestroyTime, which takes the
 * stored time.
 */
#include "frame/UIToastPrefab.h"

#include <utility>

#include "platform/engine/World.h"
#include "platform/ui/UIAnimation.h"

void UIToastPrefab::Init(std::string text, engine::Color color, float seconds) {
  if (MessageText) MessageText->text = std::move(text);
  if (BackgroundBG) BackgroundBG->color = color;
  time = seconds;
}

void UIToastPrefab::StartDestroyTime() { StartCoroutine(DestroyTimer(time)); }

void UIToastPrefab::DestroyHimself() { world().Destroy(&gameObject()); }

engine::Routine UIToastPrefab::DestroyTimer(double seconds) {
  co_await engine::WaitForSeconds(seconds);
  // The object is not destroyed here; that is left to DestroyHimself once the outro has played.
  if (auto* animation = gameObject().GetComponent<ui::UIAnimation>()) animation->PlayOutro();
}
