#pragma once
#include "app/window/InterfaceLayout.h"

namespace app {

// The driving controls' right column (pause, camera, lights, indicators, the gearbox): on a
// window narrower than the design kept a margin from the window's right edge; at any size the
// small discs a gap clear of the pause button above them.
void FitDrivingColumn(InterfaceLayout& layout, int width);

// The steering wheel beside the left column: its rim a gap clear of the music button's word.
void FitSteeringWheel(InterfaceLayout& layout);

}  // namespace app
