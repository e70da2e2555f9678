#pragma once
#include <vector>

#include "app/SceneDescription.h"
#include "platform/engine/Math.h"

namespace app {

// The garage's screens (the main menu, the garage and shop, the customization panels, the
// online screens) show the car large on its podium: the window's view narrows its lens on the
// game's camera until the car takes about a quarter of the window's height, never so far that
// the car leaves the middle of the window. The camera's place and direction stay the game's.
class ShowroomView {
 public:
  // Of the picture's height and width, at most.
  static constexpr float kCarHeight = 0.28f, kCarWidth = 0.4f;

  static void Enlarge(SceneDescription& scene, int width, int height);

  // The corners of the car's body box, with room for its parts, and the tops and bottoms of
  // its wheels, in the world.
  static std::vector<engine::Vector3> CarCorners(const CarLook& car);
  // The car nearest the camera: the one a garage screen shows. Null when there is none.
  static const CarLook* ShownCar(const SceneDescription& scene);
};

}  // namespace app
