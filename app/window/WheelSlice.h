#pragma once
#include <memory>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/render/Frame.h"

namespace app {

// A wheel's slice as a picture: a round sector, white where it covers (tinted by the quad that
// shows it), its tip at the middle of the picture's bottom edge (or top), its arc touching the
// far edge and its straight sides through the far corners. The sides reach half a pixel past
// the corners' lines, so neighbouring slices overlap and no seam lets the rim show through.
render::Picture DrawSlice(int width, int height, bool tipAtBottom);

// The lucky wheel's faces in the theme's palette: its rim, and its slices in two navy tones
// turn about. Null when the object is neither.
const engine::Color* WheelFace(const engine::GameObject& object);

// The same, made once for each size and kept.
std::shared_ptr<const render::Picture> SlicePicture(float width, float height, bool tipAtBottom);

}  // namespace app
