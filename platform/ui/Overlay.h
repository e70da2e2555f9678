#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace engine {
class World;
}

namespace ui {

// Marks a tree that shows over the screens (a banner, a toast, a full-screen promotion). The
// shown ones are kept in a list as they are switched on and off, so a front end finds them
// without searching the world.
class Overlay : public engine::Component {
 public:
  // Lower first: overlays of one kind stay together in the order they were shown.
  int order = 0;

  // The overlays of that world that are active now, by order, then as shown.
  static std::vector<engine::GameObject*> Shown(const engine::World& world);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::uint64_t shownAt_ = 0;
};

}  // namespace ui
