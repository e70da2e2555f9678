#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// One row of the room browser; the row's own button takes the click.
class UIPhotonRoomPrefab : public engine::Component {
 public:
  std::string RoomID;
  engine::Ref<engine::GameObject> RoomClickBG;
  engine::Ref<ui::Text> RoomNameText;
  engine::Ref<ui::Text> MapNameText;
  engine::Ref<ui::Text> ModeNameText;
  engine::Ref<ui::Text> PlayerCountText;
  engine::Ref<engine::GameObject> LockBG;
  engine::Ref<ui::Image> RoomAvailableIcon;
};
