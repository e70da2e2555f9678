#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/hud/NavigationElementSettings.h"

namespace hud {

// On every other object the minimap shows.
class NavigationElement final : public engine::Component {
 public:
  std::shared_ptr<const NavigationElementSettings> settings;
};

}  // namespace hud
