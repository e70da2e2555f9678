/*
 * Eases section heights and image alphas towards targets chosen by the Active flags; SetActive
 * moves nothing itself, and Animate fades only images that CollectAlphaImages has already
 * gathered.
 */
#include "garage/Accordions.h"

#include <cstddef>

#include "platform/engine/Math.h"

namespace accordions {

void CollectAlphaImages(std::vector<Accordions>& list) {
  for (Accordions& section : list) {
    engine::GameObject* parent = section.AlphaParent.get();
    if (!parent) continue;
    // Appends without clearing, so a second call would list images twice and fade them twice per
    // Animate.
    for (ui::Image* image : parent->GetComponentsInChildren<ui::Image>()) section.AlphaImagesList.push_back(image);
  }
}

void SetActive(std::vector<Accordions>& list, int index) {
  for (std::size_t i = 0; i < list.size(); ++i) list[i].Active = static_cast<int>(i) == index;
}

void Animate(std::vector<Accordions>& list, float progress, float animSpeed, float alphaSpeed) {
  const float heightStep = engine::Mathf::Clamp01(progress * animSpeed);
  const float alphaStep = engine::Mathf::Clamp01(progress * animSpeed * alphaSpeed);
  for (Accordions& section : list) {
    if (ui::LayoutElement* layout = section.layoutElementButton.get()) {
      const float target = section.Active ? section.MaxPreferedHeight : section.MinPreferedHeight;
      // Blends from the current height, not the starting one: with step 0.5, 100 heading for 200
      // becomes 150, then 175.
      layout->preferredHeight = engine::Mathf::Lerp(layout->preferredHeight, target, heightStep);
    }
    const float alpha = section.Active ? 1.0f : 0.0f;
    for (const auto& ref : section.AlphaImagesList) {
      if (ui::Image* image = ref.get()) image->color.a = engine::Mathf::Lerp(image->color.a, alpha, alphaStep);
    }
  }
}

}  // namespace accordions
