/*
 * Sets the driving camera's pose and field of view once per late update, following the player's
 * car. LateUpdate picks the car, notices a change of mode, runs that mode's placement and passes
 * the field of view to the paint camera on the same object. The chase view eases a stored yaw and
 * height towards the car's, then checks the line from the car to the camera and either lifts the
 * camera, pulls it in or leaves it. Clearing placed_ makes the next update place the view afresh
 * instead of easing from or keeping the old one. Enabled cameras sit in one shared list, newest
 * last.
 */
#include "platform/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/engine/World.h"
#include "platform/paint/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PoseMath.h"

namespace vehicle {
namespace {

std::vector<VehicleCamera*>& Live() {
  static std::vector<VehicleCamera*> live;
  return live;
}

constexpr float kDegrees = 180.0f / 3.14159265f;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

float YawOf(const engine::Quaternion& q) {
  // Only the level part of the car's forward direction counts, so roll does not change the yaw:
  // facing +z gives 0, facing +x gives 90.
  const engine::Vector3 f = physics::Usable(q) * engine::Vector3{0, 0, 1};
  return std::atan2(f.x, f.z) * kDegrees;
}

float LerpAngle(float from, float to, float t) {
  // Goes the short way round: from 350 to 10 the raw -340 becomes +20, so t = 0.5 gives 360, not
  // 180. The result is not wrapped, which the next call's fmod copes with.
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  return from + delta * std::clamp(t, 0.0f, 1.0f);
}

// The box round the car's solid box colliders in its own space, grown by the clearances; false
// when the car has none.
bool KeepClearBox(engine::Transform& car, engine::Vector3& low, engine::Vector3& high) {
  constexpr float kBig = 1e30f;
  // Starts inside out, so the first finite corner sets both bounds.
  low = {kBig, kBig, kBig};
  high = {-kBig, -kBig, -kBig};
  bool any = false;
  for (physics::BoxCollider* box : car.gameObject().GetComponentsInChildren<physics::BoxCollider>()) {
    if (box->isTrigger) continue;
    const engine::Vector3 half = box->size * 0.5f;
    for (int corner = 0; corner < 8; ++corner) {
      // Each bit of the corner number picks the sign on one axis: corner 5 (binary 101) is +x, -y,
      // +z.
      const engine::Vector3 local = box->center + engine::Vector3{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                                                  corner & 4 ? half.z : -half.z};
      // Goes through world space because a box may sit on a turned or offset child; taking all
      // eight corners keeps the bounds right for it.
      const engine::Vector3 p = car.InverseTransformPoint(box->transform().TransformPoint(local));
      if (!physics::IsFinite(p)) continue;
      low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
      high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
      any = true;
    }
  }
  if (!any) return false;
  const float side = VehicleCamera::kBodyClearance;
  low = low - engine::Vector3{side, side, side};
  high = high + engine::Vector3{side, VehicleCamera::kRoofClearance, side};
  return true;
}

bool Inside(const engine::Vector3& p, const engine::Vector3& low, const engine::Vector3& high) {
  return p.x > low.x && p.x < high.x && p.y > low.y && p.y < high.y && p.z > low.z && p.z < high.z;
}

// How far along the ray from `origin` (world units along `unit`) it leaves the box given in
// the car's space; 0 when it misses the box.
float ExitDistance(engine::Transform& car, const engine::Vector3& origin, const engine::Vector3& unit,
                   const engine::Vector3& low, const engine::Vector3& high) {
  const engine::Vector3 o = car.InverseTransformPoint(origin);
  // Left unnormalised on purpose: it is one world unit as seen in the car's space, so the
  // distances below stay in world units even if the car is scaled.
  const engine::Vector3 d = car.InverseTransformPoint(origin + unit) - o;
  const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
  const float lows[3] = {low.x, low.y, low.z}, highs[3] = {high.x, high.y, high.z};
  // The ray is inside the box from its last entry into an axis's pair of faces to its first exit
  // from one.
  float enter = -1e30f, leave = 1e30f;
  for (int axis = 0; axis < 3; ++axis) {
    // Parallel to this pair of faces, the division below would blow up; the ray either lies
    // between them all along or misses the box.
    if (std::fabs(ds[axis]) < 1e-6f) {
      if (os[axis] < lows[axis] || os[axis] > highs[axis]) return 0;
      continue;
    }
    const float a = (lows[axis] - os[axis]) / ds[axis];
    const float b = (highs[axis] - os[axis]) / ds[axis];
    enter = std::max(enter, std::min(a, b));
    leave = std::min(leave, std::max(a, b));
  }
  if (enter > leave || leave < 0 || !std::isfinite(leave)) return 0;
  return leave;
}

}  // namespace

VehicleCamera::~VehicleCamera() { std::erase(Live(), this); }

void VehicleCamera::OnEnable() {
  // Erasing first keeps a camera from being listed twice and moves it to the end, where
  // ActivePlayerCamera looks first.
  std::erase(Live(), this);
  Live().push_back(this);
  placed_ = false;
}

void VehicleCamera::OnDisable() { std::erase(Live(), this); }

VehicleCamera* VehicleCamera::ActivePlayerCamera() {
  const engine::World* current = engine::World::CurrentOrNull();
  const auto& live = Live();
  for (auto it = live.rbegin(); it != live.rend(); ++it) {
    // Cameras of other worlds share the list; with no current world none matches.
    if (&(*it)->world() == current) return *it;
  }
  return nullptr;
}

void VehicleCamera::SetChaseDistance(float distance) {
  if (std::isfinite(distance)) TPSDistance = distance;
}

void VehicleCamera::ChangeCamera() {
  // Spelled out because the enum's values skip 2, so adding one would not step through the modes.
  switch (cameraMode) {
    case VehicleCameraMode::Chase: cameraMode = VehicleCameraMode::Cockpit; break;
    case VehicleCameraMode::Cockpit: cameraMode = VehicleCameraMode::Fixed; break;
    case VehicleCameraMode::Fixed: cameraMode = VehicleCameraMode::Cinematic; break;
    case VehicleCameraMode::Cinematic: cameraMode = VehicleCameraMode::Chase; break;
  }
  // LateUpdate's own test would miss a full cycle back to the same mode between two updates.
  placed_ = false;
}

void VehicleCamera::LookAt(const engine::Vector3& point) {
  // Looking at a point the camera stands on gives no direction: keep the rotation.
  if (auto look = physics::LookRotation(point - transform().position())) transform().SetRotation(*look);
}

void VehicleCamera::Chase(engine::Transform& car, float dt, float kmh) {
  const engine::Vector3 carAt = car.position();
  const float wantedYaw = YawOf(car.rotation()) + Finite(TPSYawAngle, 0) + (useOrbitInChaseMode ? Finite(orbitX, 0) : 0);
  const float wantedHeight = carAt.y + Finite(TPSHeight, 0);
  if (!placed_) {
    yaw_ = wantedYaw;
    height_ = wantedHeight;
  } else {
    // Covers damping * dt of the remaining angle, at most all of it: 3 at a 0.02 s step turns 6 %
    // of the way.
    yaw_ = LerpAngle(yaw_, wantedYaw, Finite(TPSRotationDamping, 0) * dt);
    height_ = height_ + (wantedHeight - height_) * std::clamp(Finite(TPSHeightDamping, 0) * dt, 0.0f, 1.0f);
  }
  const engine::Quaternion turn = engine::Quaternion::Euler(0, yaw_, 0);
  const engine::Vector3 back = turn * engine::Vector3{0, 0, -Finite(TPSDistance, 0)};
  const engine::Vector3 side = turn * engine::Vector3{Finite(TPSOffsetX, 0), 0, 0};
  // The sideways offset moves both the focus and the camera, so it shifts the view without turning
  // it.
  const engine::Vector3 focus = carAt + side + engine::Vector3{0, Finite(TPSOffsetY, 0), 0};
  engine::Vector3 at{carAt.x + back.x + side.x, height_, carAt.z + back.z + side.z};
  if (useOcclusion) {
    physics::RaycastHit hit;
    const engine::Vector3 span = at - focus;
    const float length = span.Magnitude();
    if (length > 0 && physics::Raycast(world(), focus, span, length, &hit, physics::kAllLayers, &car.root())) {
      if (const auto lifted = LiftedOverCar(car, focus, span, hit)) {
        at = *lifted;
        // The order matters: LookAt aims from the position just set, and Tilt turns the rotation
        // LookAt leaves.
        transform().SetPosition(at);
        LookAt(focus);
        Tilt(car, kmh);
        return;
      }
      engine::Vector3 pulled = hit.point + hit.normal * 0.1f;
      // Something right behind the car (a chaser on its bumper, a wall it backs against) would
      // pull the view into the car's own body: it stops where the ray leaves the body instead.
      engine::Vector3 low, high;
      if (KeepClearBox(car, low, high) && Inside(car.InverseTransformPoint(pulled), low, high)) {
        const engine::Vector3 unit = span * (1.0f / length);
        // The exit may lie beyond the hit, since keeping out of the car's body comes first, but
        // never beyond the distance the view asked for.
        pulled = focus + unit * std::min(ExitDistance(car, focus, unit, low, high), length);
      }
      at = pulled;
    }
  }
  transform().SetPosition(at);
  LookAt(focus);
  Tilt(car, kmh);
}

// A wall close behind the car: rather than pulled in to the wall along the view, the camera
// rises along the wall's face, as far from the car as the view asked for, looking down at it
// no steeper than 60 degrees; none when that view is blocked too or would be no higher.
std::optional<engine::Vector3> VehicleCamera::LiftedOverCar(engine::Transform& car, const engine::Vector3& focus,
                                                            const engine::Vector3& span, const physics::RaycastHit& hit) {
  constexpr float kOffWall = 0.3f, kSteepest = 1.732f;  // tan 60 degrees
  const float length = span.Magnitude();
  const engine::Vector3 flat{hit.point.x - focus.x, 0, hit.point.z - focus.z};
  const float reach = flat.Magnitude() - kOffWall;
  // Also keeps the division by the flat distance below well away from zero.
  if (reach <= 0.1f) return std::nullopt;
  // With a view length of 6 and a reach of 4, up is sqrt(36 - 16) = 4.47. With a reach of 2 it
  // would be 5.66, but the steepness limit holds it to 3.46, so the camera ends up 4 from the
  // focus.
  const float up = std::min(std::sqrt(std::max(0.0f, length * length - reach * reach)), reach * kSteepest);
  if (up <= span.y) return std::nullopt;
  const engine::Vector3 lifted = focus + flat * (reach / flat.Magnitude()) + engine::Vector3{0, up, 0};
  const engine::Vector3 view = lifted - focus;
  if (physics::Raycast(world(), focus, view, view.Magnitude(), nullptr, physics::kAllLayers, &car.root())) return std::nullopt;
  engine::Vector3 low, high;
  // Falls back to the pull-in in Chase, which handles the car's body itself.
  if (KeepClearBox(car, low, high) && Inside(car.InverseTransformPoint(lifted), low, high)) return std::nullopt;
  return lifted;
}

void VehicleCamera::Tilt(engine::Transform& car, float kmh) {
  // Pitch down a little, and lean with the car's sideways speed.
  float sideways = 0;
  if (const auto* body = car.gameObject().GetComponent<physics::Rigidbody>()) {
    const engine::Vector3 right = physics::Usable(car.rotation()) * engine::Vector3{1, 0, 0};
    sideways = physics::Dot(body->velocity(), right) * 3.6f;
  }
  // The clamp needs its lower bound below its upper one, so a negative maximum counts by its size.
  const float limit = std::fabs(Finite(TPSTiltMaximum, 0));
  // With the default multiplier, 20 km/h sideways leans 3 degrees.
  const float tilt = std::clamp(sideways * Finite(TPSTiltMultiplier, 0) * 0.1f, -limit, limit);
  // Multiplied on the right, so it pitches and rolls about the camera's own axes. It adds to the
  // current rotation, so it must follow a fresh aim.
  transform().SetRotation(transform().rotation() * engine::Quaternion::Euler(Finite(TPSPitchAngle, 0) * 0.1f, 0, tilt));
  // Widens with speed up to 150 km/h: the default 50 to 70 gives 60 at 75 km/h.
  fieldOfView = TPSMinimumFOV + (TPSMaximumFOV - TPSMinimumFOV) * std::clamp(kmh / 150.0f, 0.0f, 1.0f);
}

void VehicleCamera::LateUpdate() {
  VehicleController* active = VehicleController::ActivePlayerVehicle();
  // With no active player vehicle, the car followed last stays in view.
  if (active) playerCar = active;
  VehicleController* car = playerCar.get();
  if (!car) return;
  const float dt = static_cast<float>(world().time().deltaTime);
  engine::Transform& t = car->transform();
  // cameraMode is public and can be set without ChangeCamera, so a change is caught here too.
  if (cameraMode != lastMode_) {
    placed_ = false;
    lastMode_ = cameraMode;
  }
  switch (cameraMode) {
    case VehicleCameraMode::Chase: Chase(t, dt, car->speed); break;
    case VehicleCameraMode::Cockpit:
      transform().SetPosition(t.TransformPoint(kCockpitEye));
      transform().SetRotation(t.rotation());
      fieldOfView = 60;
      break;
    case VehicleCameraMode::Fixed:
      // Stays where it was put; turns to follow the car.
      if (!placed_) {
        // Uses the car's yaw alone, so a slope does not tip the spot: 4 to its right, 1.5 up and 8
        // ahead.
        const engine::Quaternion turn = engine::Quaternion::Euler(0, YawOf(t.rotation()), 0);
        transform().SetPosition(t.position() + turn * engine::Vector3{4, 1.5f, 8});
      }
      LookAt(t.position());
      break;
    case VehicleCameraMode::Cinematic: {
      // A slow orbit round the car.
      cinematicAngle_ += 15.0f * dt;
      // A full turn takes 24 seconds, measured against the world, so the car's own turning does
      // not swing the view.
      const engine::Quaternion turn = engine::Quaternion::Euler(0, cinematicAngle_, 0);
      transform().SetPosition(t.position() + turn * engine::Vector3{0, 1.2f, -Finite(TPSDistance, 6) * 1.2f});
      LookAt(t.position() + engine::Vector3{0, 0.6f, 0});
      break;
    }
  }
  // Set only after the switch, as Chase and Fixed must still see it cleared on their first update.
  placed_ = true;
  // Fixed and Cinematic set no field of view of their own, so the last value carries over.
  if (auto* camera = gameObject().GetComponent<paint::Camera>()) camera->fieldOfView = fieldOfView;
}

}  // namespace vehicle
