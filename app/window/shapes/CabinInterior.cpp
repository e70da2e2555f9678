#include "app/window/shapes/CabinInterior.h"

#include <algorithm>
#include <cmath>

#include "app/window/shapes/MeshBuilder.h"
#include "platform/vehicle/VehicleCamera.h"

namespace shapes {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kWheelRadius = 0.17f;
constexpr float kWheelTilt = 25;
// The cockpit view stands at one place in every car, whatever its body: what lies ahead of it
// stays under it, so the view looks out over the dash.
constexpr engine::Vector3 kEye = vehicle::VehicleCamera::kCockpitEye;

// The body is solid up to the belt line, so the cabin only shows above it: the pieces stand on
// the belt and reach up from there.
struct Heights {
  float belt, dash, cushion, back, head;
};

Heights HeightsOf(const CarBodyShape& s) {
  const float room = s.height - s.beltLine;
  const float dash = std::min(std::clamp(room * 0.15f, 0.05f, 0.09f), kEye.y - 0.06f - s.beltLine);
  // The driver's cushion lies under the view too, where a tall body's belt is near it.
  const float cushion = std::min(s.beltLine + 0.05f, kEye.y - 0.1f);
  return {s.beltLine, s.beltLine + std::max(dash, 0.02f), cushion, s.beltLine + room * 0.55f,
          s.beltLine + room * 0.78f};
}

// A seat whose back's foot is at z `back`: a cushion `depth` long forward of it, the back leaning
// rearwards.
void AddSeat(MeshBuilder& b, const Heights& h, float x, float halfWidth, float back, float depth, bool headrest) {
  const float under = std::min(h.belt - 0.02f, h.cushion - 0.05f);
  b.AddBox({x, (under + h.cushion) / 2, back + depth / 2}, {halfWidth * 2, h.cushion - under, depth});
  b.AddTaperedBox({x - halfWidth, x + halfWidth, back - 0.12f, back, h.belt - 0.02f, x - halfWidth + 0.03f,
                   x + halfWidth - 0.03f, back - 0.2f, back - 0.1f, h.back});
  if (headrest) {
    const float bottom = h.back + 0.03f;
    b.AddBox({x, (bottom + h.head) / 2, back - 0.17f}, {std::min(0.26f, halfWidth * 1.6f), h.head - bottom, 0.09f});
  }
}

// A rim of short straight pieces round the hub, with three spokes.
render::MeshData SteeringWheelMesh() {
  MeshBuilder b;
  constexpr int kPieces = 16;
  const float halfPiece = kWheelRadius * std::sin(kPi / kPieces) * 1.1f;
  for (int i = 0; i < kPieces; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / kPieces;
    const engine::Vector3 out{std::cos(a), std::sin(a), 0};
    const engine::Vector3 along{-out.y, out.x, 0};
    b.AddOrientedBox(out * kWheelRadius, along * halfPiece, out * 0.016f, {0, 0, 0.016f});
  }
  b.AddBox({0, 0, 0.015f}, {0.09f, 0.07f, 0.05f});
  for (float a : {0.0f, kPi, -kPi / 2}) {
    const engine::Vector3 out{std::cos(a), std::sin(a), 0};
    const engine::Vector3 side{-out.y, out.x, 0};
    const float from = 0.04f, to = kWheelRadius - 0.01f;
    b.AddOrientedBox(out * ((from + to) / 2), out * ((to - from) / 2), side * 0.014f, {0, 0, 0.01f});
  }
  return b.Take();
}

// A box from `from` to `to`, `thick` across.
void AddLimb(MeshBuilder& b, const engine::Vector3& from, const engine::Vector3& to, float thick) {
  const engine::Vector3 along = (to - from) * 0.5f;
  const engine::Vector3 dir = Normalized(along);
  engine::Vector3 side = Cross(dir, {0, 1, 0});
  if (side.Magnitude() < 1e-3f) side = {1, 0, 0};
  side = Normalized(side) * (thick / 2);
  const engine::Vector3 up = Normalized(Cross(side, dir)) * (thick / 2);
  b.AddOrientedBox(from + along, along, side, up);
}

// Sitting on the driver's cushion against the seat's back at z `back`, its hands on the rim.
void AddDriver(CabinInterior& out, const CarBodyShape& s, const Heights& h, float seatX, float back) {
  MeshBuilder clothes, skin;
  const float x = -seatX;
  const engine::Vector3 hip{x, h.cushion + 0.08f, back + 0.05f};
  // The head shows over the headrest, under the roof and behind the view.
  const float headTop = std::min(std::max(kEye.y + 0.1f, h.head + 0.1f), s.height - 0.03f);
  const engine::Vector3 head{kEye.x, headTop - 0.125f, kEye.z - 0.13f};
  const engine::Vector3 shoulder{x, head.y - 0.21f, std::min(head.z - 0.02f, back + 0.02f + 0.3f)};
  // The torso leans back with the seat, as wide as the shoulders.
  const engine::Vector3 spine = (shoulder - hip) * 0.5f;
  clothes.AddOrientedBox(hip + spine, spine, {0.18f, 0, 0}, Normalized(Cross({1, 0, 0}, spine)) * 0.09f);
  for (float side : {-1.0f, 1.0f}) {
    // Thighs along the cushion; the body hides the legs below the belt.
    // A tall body's cushion is near the view: the thighs keep under it too.
    const float thighTop = std::min(h.cushion + 0.12f, kEye.y - 0.06f);
    clothes.AddBox({x + side * 0.1f, thighTop - 0.06f, back + 0.3f}, {0.14f, 0.12f, 0.42f});
    const engine::Vector3 from{x + side * 0.17f, shoulder.y, shoulder.z};
    const engine::Vector3 hand = out.steeringWheelAt + engine::Vector3{side * (kWheelRadius - 0.02f), 0.03f, 0};
    const engine::Vector3 elbow{x + side * 0.22f, (from.y + hand.y) / 2 - 0.1f, (from.z + hand.z) / 2};
    AddLimb(clothes, from, elbow, 0.09f);
    AddLimb(clothes, elbow, hand, 0.08f);
    skin.AddBox(hand, {0.07f, 0.08f, 0.07f});
  }
  skin.AddBox({x, (shoulder.y + head.y) / 2, head.z + 0.01f}, {0.1f, head.y - shoulder.y, 0.1f});
  skin.AddBox(head, {0.2f, 0.25f, 0.21f});
  out.driver = clothes.Share();
  out.skin = skin.Share();
}

}  // namespace

CabinInterior CabinInterior::Build(const CarBodyShape& s) {
  CabinInterior out;
  const Heights h = HeightsOf(s);
  const CarBodyShape::Section foot = s.CabinAt(h.belt), top = s.CabinAt(h.dash);

  // A dark floor just over the body's top, and the dash along the windscreen's foot.
  MeshBuilder dark;
  dark.AddBox({0, h.belt + 0.005f, (foot.rear + foot.front) / 2},
              {2 * (foot.half - 0.03f), 0.02f, foot.front - foot.rear - 0.06f});
  const float dashFront = top.front - 0.02f;
  const float dashRear = std::max(dashFront - 0.16f, foot.rear + 0.3f);
  dark.AddTaperedBox({-(foot.half - 0.02f), foot.half - 0.02f, dashRear, foot.front - 0.02f, h.belt - 0.01f,
                      -(top.half - 0.02f), top.half - 0.02f, dashRear, dashFront, h.dash});
  out.interior = dark.Share();

  // Two front seats; the driver's on the left, behind the wheel.
  const float halfWidth = std::min(0.25f, s.width * 0.14f);
  const float seatX = std::min(s.width * 0.22f, s.CabinAt(h.head).half - 0.04f - halfWidth);
  const float length = foot.front - foot.rear;
  const float back = foot.front - std::min(0.95f, length * 0.62f);
  // The hub at the belt, lower where a tall body's belt comes near the view: the rim's top
  // shows over the dash, low in the driver's view.
  const float rimTop = kWheelRadius * std::cos(kWheelTilt * kPi / 180);
  out.steeringWheelAt = {-seatX, std::min(h.belt, kEye.y - 0.06f - rimTop), dashRear - 0.04f};
  out.steeringTilt = kWheelTilt;
  const float depth = std::clamp(out.steeringWheelAt.z - 0.1f - back, 0.25f, 0.46f);
  MeshBuilder seats;
  for (float side : {-1.0f, 1.0f}) AddSeat(seats, h, side * seatX, halfWidth, back, depth, true);

  // A bench behind them where the style seats more than two and the rear glass leaves room.
  const bool twoSeater = s.style == app::BodyStyle::Sport || s.style == app::BodyStyle::Supersport;
  const float bench = std::max(back - 0.85f, s.CabinAt(h.back).rear + 0.23f);
  if (!twoSeater && bench <= back - 0.56f) {
    const float half = std::min(foot.half, s.CabinAt(h.back).half) - 0.06f;
    AddSeat(seats, h, 0, half, bench, 0.42f, false);
  }
  out.seats = seats.Share();
  AddDriver(out, s, h, seatX, back);
  out.steeringWheel = std::make_shared<const render::MeshData>(SteeringWheelMesh());
  return out;
}

}  // namespace shapes
