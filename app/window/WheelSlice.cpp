/*
 * Draws a wheel's slice as a white wedge whose shape lies in its alpha, and picks colours for the
 * wheel's rim and slices. SlicePicture turns the wanted size into a key and calls DrawSlice only
 * when its cache lacks that key. WheelFace works apart from both, from object names alone.
 */
#include "app/window/WheelSlice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

#include "app/window/Theme.h"

namespace app {

render::Picture DrawSlice(int width, int height, bool tipAtBottom) {
  render::Picture p;
  p.width = std::max(1, width);
  p.height = std::max(1, height);
  p.rgba.assign(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4, 255);
  const float radius = static_cast<float>(p.height), half = static_cast<float>(p.width) / 2;
  // Half the angle at the tip: a 200 by 100 picture gives 45 degrees.
  const float side = std::atan2(half, radius);
  const float sine = std::sin(side), cosine = std::cos(side);
  constexpr float kOverlap = 0.5f;
  for (int y = 0; y < p.height; ++y) {
    // Along the slice's axis, from its tip.
    const float along = tipAtBottom ? radius - (static_cast<float>(y) + 0.5f) : static_cast<float>(y) + 0.5f;
    for (int x = 0; x < p.width; ++x) {
      const float across = std::fabs(static_cast<float>(x) + 0.5f - half);
      const float fromTip = std::sqrt(along * along + across * across);
      const float arc = std::clamp(radius - fromTip + 0.5f, 0.0f, 1.0f);
      // Signed distance inside the slanted side, in pixels. On the side itself it is 0, so
      // coverage would be one half and the seam between neighbours would show through; the overlap
      // raises it to 1.
      const float edge = std::clamp(along * sine - across * cosine + 0.5f + kOverlap, 0.0f, 1.0f);
      p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4 + 3] =
          static_cast<std::uint8_t>(std::lround(std::min(arc, edge) * 255));
    }
  }
  return p;
}

const engine::Color* WheelFace(const engine::GameObject& object) {
  static const engine::Color rim = theme::Colour(theme::Role::Primary);
  static const engine::Color even = theme::Colour(theme::Role::Card);
  static const engine::Color odd = theme::Colour(theme::Role::CardEdge);
  if (object.name == "LuckyWheelPivot") return &rim;
  const engine::Transform* parent = object.transform().parent();
  if (!parent || parent->gameObject().name != "LuckyWheelPivot" || object.name.rfind("Slice", 0) != 0) return nullptr;
  // Skips the five letters of "Slice": "Slice3" is odd, and a name without digits counts as 0, so
  // even.
  const int index = std::atoi(object.name.c_str() + 5);
  return index % 2 == 0 ? &even : &odd;
}

std::shared_ptr<const render::Picture> SlicePicture(float width, float height, bool tipAtBottom) {
  using Key = std::tuple<int, int, bool>;
  static std::map<Key, std::shared_ptr<const render::Picture>> made;
  // Rounded up before the lookup, so widths 120.2 and 120.9 share one picture 121 wide.
  const Key key{static_cast<int>(std::ceil(std::max(1.0f, width))), static_cast<int>(std::ceil(std::max(1.0f, height))),
                tipAtBottom};
  auto it = made.find(key);
  if (it != made.end()) return it->second;
  // A few window sizes in one run; a window dragged through many sizes starts again.
  if (made.size() >= 16) made.clear();
  auto picture = std::make_shared<const render::Picture>(DrawSlice(std::get<0>(key), std::get<1>(key), tipAtBottom));
  made.emplace(key, picture);
  return picture;
}

}  // namespace app
