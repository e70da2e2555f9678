#pragma once
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Frame.h"

namespace app {

// The decal editor sizes its stamp with a pinch and turns it with a twist, which a mouse
// cannot do: while the editor edits, the window shows the stamp's outline where the edit ray
// meets the car and, under the car, the size and the rotation as labelled sliders with their
// values and ranges that the mouse drags.
class DecalSliders {
 public:
  // Where they stand at the window's size, when the editor edits now.
  struct Boxes {
    engine::Rect card, size, turn;  // the card and the two sliders' tracks
  };
  static std::optional<Boxes> Shown(int width, int height);

  // Over the interface, seen through the window's view.
  static void Draw(const render::View& view, int width, int height, std::vector<render::Item2D>& items);

  // A press on a slider's row takes hold of it (true) and sets its value from the point.
  bool Press(float x, float y, int width, int height);
  // While held, the held slider follows the mouse; false once it lets go or nothing is held.
  bool Follow(float x, int width, int height);
  void Release() { held_ = Held::None; }

  // The stamp's radius bounds, as the pinch keeps them; the turn's range shown.
  static constexpr float kMinRadius = 0.2f, kMaxRadius = 4.0f;
  static constexpr float kMinAngle = -180, kMaxAngle = 180;

 private:
  enum class Held { None, Size, Turn };
  Held held_ = Held::None;
};

}  // namespace app
