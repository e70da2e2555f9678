/*
 * Converts between world points and screen pixels for a pinhole view. Both directions build on the
 * tangent of half the vertical field of view and on the screen's width over height, so a change to
 * one formula needs its inverse in the other.
 */
#include "platform/paint/Camera.h"

#include <cmath>

#include "platform/device/Device.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"

namespace paint {
namespace {

constexpr float kDegToRad = 0.017453292f;

// A size of zero or less counts as 1, which keeps the divisions by width and height finite.
float ScreenW() { return static_cast<float>(device::Device::ScreenWidth() > 0 ? device::Device::ScreenWidth() : 1); }
float ScreenH() { return static_cast<float>(device::Device::ScreenHeight() > 0 ? device::Device::ScreenHeight() : 1); }

}  // namespace

Camera* Camera::main() {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return nullptr;
  for (Camera* camera : world->FindObjectsOfType<Camera>()) {
    if (camera->isActiveAndEnabled() && camera->gameObject().CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}


engine::Vector3 Camera::WorldToScreenPoint(const engine::Vector3& world) const {
  const engine::Vector3 local = engine::Inverse(transform().rotation()) * (world - transform().position());
  const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
  const float w = ScreenW(), h = ScreenH();
  // A point level with the camera has no projection; it gets the screen's centre and its own
  // depth.
  if (std::fabs(local.z) < 1e-6f || tanHalf <= 0) return {w * 0.5f, h * 0.5f, local.z};
  // At 60 degrees and depth 10, half the view is 5.77 high, so a local y of 5.77 gives 1, the top
  // edge.
  const float ndcY = local.y / (local.z * tanHalf);
  const float ndcX = local.x / (local.z * tanHalf * (w / h));
  return {(ndcX + 1) * 0.5f * w, (ndcY + 1) * 0.5f * h, local.z};
}

void Camera::ScreenPointToRay(float x, float y, engine::Vector3* origin, engine::Vector3* direction) const {
  const float w = ScreenW(), h = ScreenH();
  const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
  const float ndcX = x / w * 2 - 1;
  const float ndcY = y / h * 2 - 1;
  engine::Vector3 local{ndcX * tanHalf * (w / h), ndcY * tanHalf, 1};
  const float length = local.Magnitude();
  local = local * (1 / length);
  if (origin) *origin = transform().position();
  if (direction) *direction = transform().rotation() * local;
}

}  // namespace paint
