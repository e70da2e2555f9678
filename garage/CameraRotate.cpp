/*
 * Turns drags, idle time and the scroll wheel into an orbit around a target object, eased a little
 * every frame. The pose setters only store goals; LateUpdate moves the target object and the zoom
 * limits toward them before it reads any input. It then lets one of four branches run (key zoom,
 * idle turn, mouse drag, touch drag) and places the camera from the resulting rotation and
 * distance. Init has to run before the setters that go back to the start pose, because it captures
 * that pose and the starting limits.
 */
#include "garage/CameraRotate.h"

#include <cmath>

#include "frame/AppValueFlags.h"
#include "garage/OrbitMath.h"
#include "platform/device/Device.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"

using input::Input;

namespace {

const engine::Vector3 kRight{1, 0, 0};
const engine::Vector3 kUp{0, 1, 0};
const engine::Vector3 kForward{0, 0, 1};

// While the first-generation palette is open, presses over its bottom strip belong to it.
bool BelowScreenLimit(float y) {
  // With a screen 1000 high and a divisor of 4, presses with y under 250 belong to the strip.
  // Without the values, the flag or a non-zero divisor there is no strip.
  const AppValueFlags* values = AppValueFlags::Held();
  if (!values || !values->ScreenHeightLimit || !(values->ScreenHeightLimitDivideValue != 0)) return false;
  return y < static_cast<float>(device::Device::ScreenHeight()) / values->ScreenHeightLimitDivideValue;
}

}  // namespace

// The start pose is read from the target as it stands now, so a second call after easing would
// make the eased pose the new start.
void CameraRotate::Init() {
  if (engine::GameObject* target = targetObject.get()) {
    targetObjectStartPos = target->transform().position();
    targetObjectStartRot = orbit_math::EulerAngles(target->transform().rotation());
  }
  targetObjectStartMaxDistance = maxDistance;
  targetObjectStartMinDistance = minDistance;
  currentDistance = desiredDistance = averageDistance;
  position = transform().position();
  rotation = currentRotation = desiredRotation = transform().rotation();
  // ApplyRotation builds its goal from these two degrees alone, so they are first read off the
  // pivot's current axes.
  xDeg = orbit_math::Angle(kRight, rotation * kRight);
  yDeg = orbit_math::Angle(kUp, rotation * kUp);
  if (engine::GameObject* target = targetObject.get()) {
    // The offset is subtracted along with the view direction. Unrotated, at distance 5 from a
    // target at the origin, an offset of (0, 1, 0) gives (0, -1, -5).
    position = target->transform().position() - (rotation * kForward * currentDistance + targetOffset);
  }
}

void CameraRotate::SetStaticPositionAnimator(engine::Vector3, engine::Vector3, float distance) {
  targetPos = targetObjectStartPos;
  targetRot = targetObjectStartRot;
  // Equal limits leave the clamp in LateUpdate a single distance, so zooming has no lasting effect
  // once they have eased in.
  targetMaxDistance = targetMinDistance = distance;
}

void CameraRotate::SetSpecificPositionAnimator(const engine::Transform& target, float distance) {
  targetPos = target.position();
  targetRot = orbit_math::EulerAngles(target.rotation());
  targetMaxDistance = targetMinDistance = distance;
}

void CameraRotate::SetDefaultPosition() {
  targetPos = targetObjectStartPos;
  targetRot = targetObjectStartRot;
  targetMaxDistance = targetObjectStartMaxDistance;
  targetMinDistance = targetObjectStartMinDistance;
}

// Takes off at most one turn before clamping. With limits of -80 and 80, 370 becomes 10, but 350
// is not wrapped and ends at 80.
float CameraRotate::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return engine::Mathf::Clamp(angle, min, max);
}

void CameraRotate::EaseTarget(float frameTime) {
  if (engine::GameObject* target = targetObject.get()) {
    // Capped at 1 so that a long frame lands on the goal instead of passing it: at speed 3, a
    // frame of 0.5 s would give 1.5.
    const float t = engine::Mathf::Clamp01(frameTime * AnimationSpeed);
    engine::Transform& pose = target->transform();
    const engine::Vector3 at = pose.position();
    pose.SetPosition(at + (targetPos - at) * t);
    // Angle by angle, without looking for the short way round.
    const engine::Vector3 angles = orbit_math::EulerAngles(pose.rotation());
    const engine::Vector3 eased = angles + (targetRot - angles) * t;
    pose.SetRotation(engine::Quaternion::Euler(eased.x, eased.y, eased.z));
  }
  const float u = frameTime * AnimationSpeed;
  minDistance = engine::Mathf::Lerp(minDistance, targetMinDistance, u);
  maxDistance = engine::Mathf::Lerp(maxDistance, targetMaxDistance, u);
}

void CameraRotate::ApplyRotation(float damping) {
  // A NaN degree keeps the last good goal, so the camera goes on easing toward that.
  if (!std::isnan(yDeg) && !std::isnan(xDeg)) desiredRotation = engine::Quaternion::Euler(yDeg, xDeg, 0);
  currentRotation = transform().rotation();
  rotation = orbit_math::Lerp(currentRotation, desiredRotation, damping);
  transform().SetRotation(rotation);
}

// False makes LateUpdate return before the zoom and the position write. At a speed of 200, an axis
// value of 1 turns the camera 4 degrees.
bool CameraRotate::MouseDrag() {
  if (BelowScreenLimit(Input::mousePosition().y) || CameraDisableRotate) return false;
  const float s = inverseActive ? -1.0f : 1.0f;
  xDeg += s * Input::GetAxis("Mouse X") * xSpeed * 0.02f;
  yDeg -= s * Input::GetAxis("Mouse Y") * ySpeed * 0.02f;
  yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  ApplyRotation(zoomDampening * 0.02f);
  // Any drag restarts the idle wait, and the automatic turn has to build up from zero again.
  idleTimer = idleSmooth = 0;
  return true;
}

bool CameraRotate::TouchDrag() {
  // Unlike MouseDrag, a disabled rotation still returns true here, so zoom and position are
  // updated.
  if (Input::touchCount() < 1 || !(rotateOnOff > 0) || CameraDisableRotate) return true;
  const input::Touch touch = Input::GetTouch(0);
  if (BelowScreenLimit(touch.position.y)) return false;
  const float s = inverseActive ? -1.0f : 1.0f;
  // The angles are worked out from this anchor, not added up report by report. A full screen
  // height is worth 120 degrees of pitch and a full width 240 of yaw, so dragging a quarter of the
  // width turns 60.
  if (touch.phase == input::TouchPhase::Began) {
    firstpoint = touch.position;
    xAngTemp = xDeg;
    yAngTemp = yDeg;
  }
  if (touch.phase == input::TouchPhase::Moved) {
    const float width = static_cast<float>(device::Device::ScreenWidth());
    const float height = static_cast<float>(device::Device::ScreenHeight());
    secondpoint = touch.position;
    yDeg = yAngTemp + (touch.position.y - firstpoint.y) * -120.0f / height * s;
    // A report without elapsed time carries no speed (and must not turn the pitch into NaN).
    if (touch.deltaTime > 0) {
      const engine::Vector2 d = touch.deltaPosition;
      const float length = std::sqrt(d.x * d.x + d.y * d.y);
      yDeg += (length / touch.deltaTime) * (d.y * ySpeed * engine::Time::deltaTime()) * -0.00001f;
    }
    yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    float x = xAngTemp + (secondpoint.x - firstpoint.x) * 240.0f / width * s;
    // Reached only when yMaxLimit is above 90, since the pitch has just been clamped.
    if (yDeg > 90 && yDeg < 270) x = -x;
    // Brings the yaw back by one turn: -30 becomes 330, 0 becomes 360 and 370 becomes 10.
    if (x <= 0) {
      x += 360;
    } else if (x > 360) {
      x -= 360;
    }
    xDeg = x;
    ApplyRotation(zoomDampening * 0.02f);
  }
  idleTimer = idleSmooth = 0;
  return true;
}

void CameraRotate::LateUpdate() {
  const float frameTime = engine::Time::deltaTime();
  EaseTarget(frameTime);

  const bool held = Input::PointerHeld();
  // Tested before the drags, so this key combination zooms without turning the camera.
  if (Input::GetMouseButton(2) && Input::GetKey(input::KeyCode::LeftAlt) &&
      Input::GetKey(input::KeyCode::LeftControl)) {
    desiredDistance += std::abs(desiredDistance) * (Input::GetAxis("Mouse Y") * -0.02f * static_cast<float>(zoomSpeed) * 0.125f);
  } else if (!held) {
    // Counts a fixed 0.02 per call, not real time, so a limit of 5 takes about 250 frames.
    idleTimer += 0.02f;
    if (idleTimer > rotateOnOffTimer && AutomaticRotateActive) {
      // Starts at 0.0001 and grows by a share of itself up to 1, so the turn sets in gently.
      idleSmooth = engine::Mathf::Clamp(idleSmooth + (idleSmooth + 0.02f) * 0.005f, 0, 1);
      xDeg += idleSmooth * RotateSpeed * 0.001f;
    }
    if (!std::isnan(yDeg)) yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    ApplyRotation(zoomDampening * 0.04f);
  } else if (!Input::isMobilePlatform()) {
    if (!MouseDrag()) return;
  } else {
    if (!TouchDrag()) return;
  }

  desiredDistance -= Input::GetAxis("Mouse ScrollWheel") * 0.02f * static_cast<float>(zoomSpeed) * std::abs(desiredDistance);
  // Clamped after both zoom inputs and against the limits EaseTarget has just moved, which is how
  // a screen's distance takes hold.
  desiredDistance = engine::Mathf::Clamp(desiredDistance, minDistance, maxDistance);
  currentDistance = engine::Mathf::Lerp(currentDistance, desiredDistance, zoomDampening * 0.02f);
  if (engine::GameObject* target = targetObject.get()) {
    position = target->transform().position() - (rotation * kForward * currentDistance + targetOffset);
  }
  if (!orbit_math::IsNaN(position)) transform().SetPosition(position);
}
