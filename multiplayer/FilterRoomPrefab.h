#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// One filter entry of the room browser: a map, a mode or the locked-only switch.
class FilterRoomPrefab : public engine::Component {
 public:
  std::string ID;
  engine::Ref<ui::Text> Name;
  engine::Ref<ui::Button> FilterCheckmarkButton;
  engine::Ref<engine::GameObject> CheckmarkBG;
};
