#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/hud/NavigationElementSettings.h"

namespace engine {
class World;
}

namespace hud {

// On every other object the minimap shows.
class NavigationElement final : public engine::Component {
 public:
  std::shared_ptr<const NavigationElementSettings> settings;

  NavigationElement();
  ~NavigationElement() override;
  NavigationElement(const NavigationElement&) = delete;
  NavigationElement& operator=(const NavigationElement&) = delete;

  // The markers of that world that are shown now, in creation order. The markers are kept in
  // a list as they come and go, so a reader every frame never scans the world for them.
  static std::vector<NavigationElement*> Shown(const engine::World& world);
};

}  // namespace hud
