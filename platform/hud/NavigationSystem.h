#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/hud/MinimapProfile.h"

namespace hud {

// The scene's minimap and marker layer; it draws while the component is enabled.
class NavigationSystem final : public engine::Component {
 public:
  std::shared_ptr<const MinimapProfile> minimapProfile;
};

}  // namespace hud
