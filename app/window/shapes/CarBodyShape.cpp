#include "app/window/shapes/CarBodyShape.h"

#include <algorithm>


namespace shapes {
namespace {

struct StyleProfile {
  CarBodyShape shape;
  // The style's typical top speed and torque: a car above them sits lower and reaches longer.
  float speed, torque;
};

CarBodyShape Make(app::BodyStyle style, float length, float height, float clearance, float belt, float nose,
                  float tail, float cabinRear, float cabinFront, float roofRear, float roofFront, float inset) {
  CarBodyShape s;
  s.style = style;
  s.length = length;
  s.height = height;
  s.clearance = clearance;
  s.beltLine = belt;
  s.noseHeight = nose;
  s.tailHeight = tail;
  s.cabinRear = cabinRear;
  s.cabinFront = cabinFront;
  s.roofRear = roofRear;
  s.roofFront = roofFront;
  s.roofInset = inset;
  return s;
}

// Cabin and roof positions are fractions of the half length, so a longer car keeps its look.
StyleProfile Profile(app::BodyStyle style) {
  using C = app::BodyStyle;
  switch (style) {
    case C::Hatchback:  // short, tall cabin running to a steep hatch
      return {Make(style, 3.95f, 1.48f, 0.28f, 0.88f, 0.78f, 0.92f, -0.97f, 0.3f, -0.8f, -0.02f, 0.16f), 170, 190};
    case C::Sedan:  // three boxes: hood, cabin, boot
      return {Make(style, 4.4f, 1.42f, 0.25f, 0.85f, 0.75f, 0.88f, -0.57f, 0.34f, -0.39f, 0.02f, 0.18f), 210, 320};
    case C::Suv: {  // tall and square, high off the ground
      CarBodyShape s = Make(style, 4.45f, 1.72f, 0.42f, 1.08f, 1.0f, 1.08f, -0.95f, 0.31f, -0.93f, 0.09f, 0.12f);
      s.cladding = true;
      return {s, 193, 450};
    }
    case C::Classic: {  // long hood, small upright cabin set back, chrome at both ends
      CarBodyShape s = Make(style, 4.4f, 1.38f, 0.25f, 0.82f, 0.8f, 0.8f, -0.45f, 0.14f, -0.32f, 0.0f, 0.2f);
      s.chromeBumpers = true;
      return {s, 205, 325};
    }
    case C::Sport:  // low, with a fastback roof sloping into the tail
      return {Make(style, 4.35f, 1.28f, 0.2f, 0.78f, 0.62f, 0.82f, -0.71f, 0.25f, -0.34f, -0.07f, 0.22f), 268, 540};
    case C::Supersport:  // a wedge: very low nose, cabin forward
      return {Make(style, 4.45f, 1.14f, 0.16f, 0.72f, 0.48f, 0.8f, -0.54f, 0.4f, -0.25f, 0.02f, 0.25f), 338, 744};
  }
  return {CarBodyShape{}, 210, 320};
}

CarBodyShape Scaled(CarBodyShape s) {
  const float half = s.length / 2;
  s.cabinRear *= half;
  s.cabinFront *= half;
  s.roofRear *= half;
  s.roofFront *= half;
  return s;
}

}  // namespace

CarBodyShape::Section CarBodyShape::CabinAt(float y) const {
  const float t = (y - beltLine) / (height - beltLine);
  const float foot = width / 2 - 0.08f;
  const float top = width / 2 - roofInset;
  return {foot + (top - foot) * t, cabinRear + (roofRear - cabinRear) * t, cabinFront + (roofFront - cabinFront) * t};
}

CarBodyShape CarBodyShape::For(const app::CarModel& car, float width) {
  const StyleProfile p = Profile(car.style);
  CarBodyShape s = p.shape;
  s.width = width;
  s.height -= std::clamp((car.speed - p.speed) * 0.0012f, -0.06f, 0.06f);
  s.length += std::clamp((car.torque - p.torque) * 0.0006f, -0.15f, 0.15f);
  return Scaled(s);
}

CarBodyShape CarBodyShape::ForBox(const engine::Vector3& size, float bottom) {
  using C = app::BodyStyle;
  const float tall = size.y / std::max(size.x, 0.1f);
  const C style = tall > 0.95f ? C::Suv : size.z < 4.1f ? C::Hatchback : C::Sedan;
  CarBodyShape s = Profile(style).shape;
  // Stretch the style into the box.
  const float k = (size.y) / (s.height - s.clearance);
  auto up = [&](float y) { return bottom + (y - s.clearance) * k; };
  s.beltLine = up(s.beltLine);
  s.noseHeight = up(s.noseHeight);
  s.tailHeight = up(s.tailHeight);
  s.height = bottom + size.y;
  s.clearance = bottom;
  s.length = size.z;
  s.width = size.x;
  if (size.z > 7) {
    // A bus: windows from end to end above a low waist.
    s.beltLine = s.noseHeight = s.tailHeight = bottom + size.y * 0.45f;
    s.cabinRear = -0.98f;
    s.cabinFront = 0.97f;
    s.roofRear = -0.97f;
    s.roofFront = 0.94f;
    s.roofInset = 0.12f;
  }
  return Scaled(s);
}

}  // namespace shapes
