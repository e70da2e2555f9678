#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/hud/MinimapProfile.h"

namespace hud {

class NavigationElement;

// The scene's minimap and marker layer; it draws while the component is enabled. Markers are
// the enabled NavigationElement components of the world, switched one by one.
class NavigationSystem final : public engine::Component {
 public:
  std::shared_ptr<const MinimapProfile> minimapProfile;
  // Zoom of the minimap, 1 the closest.
  float minimapScale = 0.5f;

  // The object the minimap centres on: the one given to ChangePlayer while it lives, else
  // the first object with an enabled NavigationPlayer; null when there is none.
  engine::GameObject* FollowedObject() const;
  void ChangePlayer(engine::GameObject* player) { followed_ = player; }

  // The markers shown now, in creation order.
  std::vector<NavigationElement*> Markers() const;

 private:
  engine::Ref<engine::GameObject> followed_;
};

}  // namespace hud
