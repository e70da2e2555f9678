#pragma once
#include <functional>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/render/Frame.h"

namespace app {

// The interface tree laid out at the window's size and turned into quads and texts, back to
// front. Reads the tree only.
class InterfaceDrawList {
 public:
  using RootsSource = std::function<std::vector<engine::GameObject*>()>;
  InterfaceDrawList(RootsSource screens, RootsSource popups, RootsSource overlays)
      : screens_(std::move(screens)), popups_(std::move(popups)), overlays_(std::move(overlays)) {}
  void Build(int width, int height, std::vector<render::Item2D>& items) const;

 private:
  RootsSource screens_, popups_, overlays_;
};

}  // namespace app
