#pragma once
#include "app/SceneDescription.h"
#include "platform/engine/Math.h"

namespace shapes {

// The outline of a drawn car body in the car's own space (ground at y 0, nose towards +z):
// its style's proportions, stretched by the car's own figures so no two cars look alike.
// Heights are above the ground; lengths along z; the body is centred on z 0.
struct CarBodyShape {
  app::BodyStyle style = app::BodyStyle::Sedan;
  float length = 4.4f;
  float width = 1.8f;
  float height = 1.42f;     // the roof's top
  float clearance = 0.25f;  // the body's underside
  float beltLine = 0.85f;   // where the windows begin
  float noseHeight = 0.75f;
  float tailHeight = 0.88f;
  // The greenhouse: its foot along z and its roof along z.
  float cabinRear = -1.25f, cabinFront = 0.75f;
  float roofRear = -0.85f, roofFront = 0.05f;
  float roofInset = 0.18f;  // how much narrower the roof is than the body on each side
  bool chromeBumpers = false;
  bool cladding = false;  // dark plastic round the lower edge

  // The greenhouse's cross-section at a height: x within +-half, z from rear to front. Its
  // foot sits 8 cm in from the body's sides; it narrows and shortens towards the roof.
  struct Section {
    float half, rear, front;
  };
  Section CabinAt(float y) const;

  // The shape of a catalogue car; `width` is its body box's.
  static CarBodyShape For(const app::CarModel& car, float width);
  // A car known only by its body box (traffic, obstacles): the style its proportions suggest.
  static CarBodyShape ForBox(const engine::Vector3& size, float bottom);
};

}  // namespace shapes
