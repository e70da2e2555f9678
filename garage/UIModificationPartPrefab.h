#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One entry of the parts panel's list: picture, price, not-owned mark and owned label.
class UIModificationPartPrefab : public engine::Component {
 public:
  engine::Ref<ui::Button> myButton;
  engine::Ref<ui::Image> PartBG;
  engine::Ref<ui::Text> PricePartText;
  engine::Ref<engine::GameObject> Info;
  engine::Ref<ui::Text> OwnedText;
};
