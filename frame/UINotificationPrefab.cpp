/*
 * Fills a notification banner and times its stay on screen. Init picks one of two layouts and
 * stores the display time, so it must run before StartDestroyTime, which would otherwise wait the
 * default of 0 seconds. When the time is up the outro plays, and DestroyHimself removes the whole
 * object.
 */
#include "frame/UINotificationPrefab.h"

#include <utility>

#include "platform/engine/World.h"
#include "platform/ui/UIAnimation.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetText(const engine::Ref<ui::Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

void SetSprite(const engine::Ref<ui::Image>& image, std::shared_ptr<const engine::Sprite> sprite) {
  if (image) image->sprite = std::move(sprite);
}

}  // namespace

void UINotificationPrefab::Init(int indexAlternative, std::string headerText, std::string descText,
                                std::shared_ptr<const engine::Sprite> sprite, float time) {
  if (indexAlternative == 1) {
    Show(Alternative1, false);
    Show(Alternative2, true);
    SetText(Alternative2HeaderText, std::move(headerText));
    SetText(Alternative2DescText, std::move(descText));
    SetSprite(Alternative2NotificationSpriteBG, std::move(sprite));
  } else if (indexAlternative == 0) {
    Show(Alternative1, true);
    Show(Alternative2, false);
    // This layout has no header label, so the header text passed in goes unused.
    SetText(Alternative1DescText, std::move(descText));
    SetSprite(Alternative1NotificationSpriteBG, std::move(sprite));
  }
  // Stored for every layout number, including those that leave texts and picture as designed.
  DestroyTime = time;
}

void UINotificationPrefab::StartDestroyTime() { StartCoroutine(DestroyTimer(DestroyTime)); }

void UINotificationPrefab::DestroyHimself() { world().Destroy(&gameObject()); }

engine::Routine UINotificationPrefab::DestroyTimer(double seconds) {
  co_await engine::WaitForSeconds(seconds);
  if (auto* animation = gameObject().GetComponent<ui::UIAnimation>()) animation->PlayOutro();
}
