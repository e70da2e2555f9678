#pragma once
// The photo mode's camera choices as one group: a backing round the buttons at the foot of the
// view, so they read as a set over whatever the camera shows; and the zoom slider's ends marked
// with which way they go.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// The slider whose near end is at its top (the photo mode's zoom, whose title reads "in" first).
bool SliderRunsDown(const engine::GameObject& object);

// The photo mode's zoom drawn whole as a slider: its track lit to the knob, its ends' icons.
// False when the box is not it.
bool DrawZoomSlider(const InterfaceBox& b, std::vector<render::Item2D>& items);

// Drawn before the buttons on it; nothing while the photo mode's choices are hidden.
void DrawPhotoBar(const InterfaceLayout& layout, std::vector<render::Item2D>& items);

}  // namespace app
