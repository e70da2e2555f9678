#pragma once
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"

// One collapsible section of a customization panel: its height grows to MaxPreferedHeight and
// its images fade in while it is the open one.
struct Accordions {
  std::string AccordionsName;
  engine::Ref<ui::LayoutElement> layoutElementButton;
  engine::Ref<engine::GameObject> AlphaParent;
  std::vector<engine::Ref<ui::Image>> AlphaImagesList;
  bool Active = false;
  float MinPreferedHeight = 0;
  float MaxPreferedHeight = 0;
};

namespace accordions {

// Adds every active image under each section's AlphaParent (the parent's own first).
void CollectAlphaImages(std::vector<Accordions>& list);
// Opens one section and closes the rest; an index outside the list opens none.
void SetActive(std::vector<Accordions>& list, int index);
// One frame of the height and fade animation, `progress` seconds-since-open / duration.
void Animate(std::vector<Accordions>& list, float progress, float animSpeed, float alphaSpeed);

}  // namespace accordions
