#pragma once
#include <vector>

#include "app/SceneDescription.h"
#include "platform/render/Frame.h"

namespace app {

// The other players' names over their cars: each where its point shows through the scene's
// camera, on a dark backing, under the interface. A name behind the camera or far off is not
// drawn.
void DrawNameTags(const SceneDescription& scene, int width, int height, std::vector<render::Item2D>& items);

}  // namespace app
