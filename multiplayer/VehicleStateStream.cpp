/*
 * Packs a car's driving state into bytes for the network, checks and unpacks what arrives, and
 * moves the local copy of a remote car towards it. The sender runs CaptureVehicleState and then
 * WriteVehicleState; the receiver runs ReadVehicleState, then ApplyVehicleState for the controls
 * and GlideToward for the pose. Rows is the one list of fields, visited by a writer, a reader and
 * a byte counter, so the three cannot drift apart. Anything ReadVehicleState refuses gives no
 * state at all, never a half-filled one.
 */
#include "multiplayer/VehicleStateStream.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Rigidbody.h"
#include "platform/rooms/RoomProtocol.h"

namespace {

// Every row in order, for writing and reading alike.
template <class S, class V>
void Rows(S& s, V& v) {
  // This order is the wire format, so moving, adding or removing a row breaks exchange with a peer
  // that has the old list. A new field also needs its line in CaptureVehicleState and, unless it
  // is part of the pose, in ApplyVehicleState.
  v.F(s.gasInput);
  v.F(s.brakeInput);
  v.F(s.steerInput);
  v.F(s.handbrakeInput);
  v.F(s.boostInput);
  v.F(s.clutchInput);
  v.F(s.idleInput);
  v.I(s.currentGear);
  v.I(s.direction);
  v.B(s.changingGear);
  v.B(s.semiAutomaticGear);
  v.F(s.fuelInput);
  v.B(s.engineRunning);
  v.B(s.lowBeamHeadlightsOn);
  v.B(s.highBeamHeadlightsOn);
  v.I(s.indicatorsOn);
  // The one row of variable length: a count, then one float per wheel.
  v.Cambers(s.cambers);
  v.B(s.extraRearWheelsDriven);
  v.I(s.drivenWheels);
  v.F(s.biasedWheelTorque);
  v.B(s.canGoReverseNow);
  v.F(s.engineTorque);
  v.F(s.brakeTorque);
  v.F(s.minEngineRPM);
  v.F(s.maxEngineRPM);
  v.F(s.engineInertia);
  v.B(s.useRevLimiter);
  v.B(s.useExhaustFlame);
  v.B(s.useClutchMarginAtFirstGear);
  v.F(s.highSpeedSteerAngle);
  v.F(s.highSpeedSteerAngleAtSpeed);
  v.F(s.antiRollFrontHorizontal);
  v.F(s.antiRollRearHorizontal);
  v.F(s.antiRollVertical);
  v.F(s.maxSpeed);
  v.F(s.engineHeat);
  v.F(s.engineHeatRate);
  v.I(s.totalGears);
  v.F(s.gearShiftingDelay);
  v.F(s.gearShiftingThreshold);
  v.F(s.clutchInertia);
  v.B(s.neutralGear);
  v.F(s.launchAmount);
  v.B(s.ABS);
  v.B(s.TCS);
  v.B(s.ESP);
  v.B(s.steeringHelper);
  v.B(s.tractionHelper);
  v.B(s.counterSteering);
  v.B(s.useNitrous);
  v.B(s.useTurbo);
  v.F(s.position.x);
  v.F(s.position.y);
  v.F(s.position.z);
  v.F(s.rotation.x);
  v.F(s.rotation.y);
  v.F(s.rotation.z);
  v.F(s.rotation.w);
  v.F(s.velocity.x);
  v.F(s.velocity.y);
  v.F(s.velocity.z);
}

struct Writer {
  rooms::WireWriter w;
  void F(float v) { w.F32(v); }
  void I(std::int32_t v) { w.I32(v); }
  void B(bool v) { w.U8(v ? 1 : 0); }
  void Cambers(const std::vector<float>& c) {
    w.U32(static_cast<std::uint32_t>(c.size()));
    for (float v : c) w.F32(v);
  }
};

// Reads in the order Writer wrote. A bad value does not stop the pass; it clears `ok`, which is
// never set again, and ReadVehicleState drops the whole state at the end.
struct Reader {
  rooms::WireReader r;
  std::size_t wheels;
  bool ok = true;
  void F(float& v) {
    v = r.F32();
    // NaN or infinity would spread through the physics and the glide, so one such float spoils the
    // state.
    if (!std::isfinite(v)) ok = false;
  }
  void I(std::int32_t& v) { v = r.I32(); }
  void B(bool& v) {
    const std::uint8_t b = r.U8();
    // Writer sends 0 or 1, so any other byte means the data is not what it claims to be.
    if (b > 1) ok = false;
    v = b == 1;
  }
  void Cambers(std::vector<float>& c) {
    // The count must equal the receiver's own number of wheels. It is compared before the resize,
    // so a number from the network never decides how much memory is taken.
    if (r.U32() != wheels) {
      ok = false;
      r.Fail();
      return;
    }
    c.resize(wheels);
    for (float& v : c) F(v);
  }
};

// Adds up sizes without writing. The camber vector it is handed is ignored in favour of `wheels`,
// because Bytes passes a default state whose vector says nothing about the car.
struct Counter {
  std::size_t bytes = 0;
  std::size_t wheels = 0;
  void F(float) { bytes += 4; }
  void I(std::int32_t) { bytes += 4; }
  void B(bool) { bytes += 1; }
  void Cambers(const std::vector<float>&) { bytes += 4 + 4 * wheels; }
};

}  // namespace

// 36 floats and 5 integers take 164 bytes, 19 flags take 19, and the camber count takes 4, which
// makes 187 plus 4 per wheel. A car with four wheels needs 203.
std::size_t VehicleStreamState::Bytes(std::size_t wheels) {
  Counter c{0, wheels};
  const VehicleStreamState s{};
  Rows(s, c);
  return c.bytes;
}

rooms::Bytes WriteVehicleState(const VehicleStreamState& state) {
  Writer w;
  Rows(state, w);
  return std::move(w.w.Data());
}

std::optional<VehicleStreamState> ReadVehicleState(const rooms::Bytes& bytes, std::size_t wheels) {
  // For a given number of wheels there is exactly one valid length, so short, long or mismatched
  // data is refused before any field is read.
  if (bytes.size() != VehicleStreamState::Bytes(wheels)) return std::nullopt;
  VehicleStreamState s;
  Reader r{rooms::WireReader(bytes), wheels};
  Rows(s, r);
  if (!r.ok || !r.r.Done()) return std::nullopt;
  // ApplyVehicleState casts these two straight to enums, so their range has to be settled here.
  if (s.indicatorsOn < 0 || s.indicatorsOn > 3 || s.drivenWheels < 0 || s.drivenWheels > 3) return std::nullopt;
  // 0 is park: a parked car's state goes out like any other.
  if (s.direction < -1 || s.direction > 1) return std::nullopt;
  // Finite is not enough: a car far outside any map, faster than any car or turned by no
  // rotation would carry its copy away.
  const engine::Vector3& p = s.position;
  if (std::abs(p.x) > kStreamWorldExtent || std::abs(p.y) > kStreamWorldExtent || std::abs(p.z) > kStreamWorldExtent) {
    return std::nullopt;
  }
  const engine::Vector3& v = s.velocity;
  // Compares squares, which saves the root. Large finite values whose squares overflow become
  // infinity and are refused as well.
  if (v.x * v.x + v.y * v.y + v.z * v.z > kStreamMaxSpeed * kStreamMaxSpeed) return std::nullopt;
  const engine::Quaternion& q = s.rotation;
  const float norm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  // `norm` is the squared length, 1 for a true rotation. The band leaves room for rounding, while
  // an all-zero quaternion gives 0 and is refused.
  if (!(norm > 0.5f && norm < 1.5f)) return std::nullopt;
  return s;
}

VehicleStreamState CaptureVehicleState(const vehicle::VehicleController& c, const physics::Rigidbody* body) {
  VehicleStreamState s;
  s.gasInput = c.gasInput;
  s.brakeInput = c.brakeInput;
  s.steerInput = c.steerInput;
  s.handbrakeInput = c.handbrakeInput;
  s.boostInput = c.boostInput;
  s.clutchInput = c.clutchInput;
  s.idleInput = c.idleInput;
  s.currentGear = c.currentGear;
  s.direction = c.direction;
  s.changingGear = c.changingGear;
  s.semiAutomaticGear = c.semiAutomaticGear;
  s.fuelInput = c.fuelInput;
  s.engineRunning = c.engineRunning;
  s.lowBeamHeadlightsOn = c.lowBeamHeadlightsOn;
  s.highBeamHeadlightsOn = c.highBeamHeadlightsOn;
  s.indicatorsOn = static_cast<std::int32_t>(c.indicatorsOn);
  // Taken in the order of Wheels(); ApplyVehicleState assigns them by index, so both cars must
  // list their wheels alike.
  for (vehicle::VehicleWheel* wheel : c.Wheels()) s.cambers.push_back(wheel->camber);
  s.extraRearWheelsDriven = c.extraRearWheelsDriven;
  s.drivenWheels = static_cast<std::int32_t>(c.drivenWheels);
  s.biasedWheelTorque = c.biasedWheelTorque;
  s.canGoReverseNow = c.canGoReverseNow;
  s.engineTorque = c.engineTorque;
  s.brakeTorque = c.brakeTorque;
  s.minEngineRPM = c.minEngineRPM;
  s.maxEngineRPM = c.maxEngineRPM;
  s.engineInertia = c.engineInertia;
  s.useRevLimiter = c.useRevLimiter;
  s.useExhaustFlame = c.useExhaustFlame;
  s.useClutchMarginAtFirstGear = c.useClutchMarginAtFirstGear;
  s.highSpeedSteerAngle = c.highSpeedSteerAngle;
  s.highSpeedSteerAngleAtSpeed = c.highSpeedSteerAngleAtSpeed;
  s.antiRollFrontHorizontal = c.antiRollFrontHorizontal;
  s.antiRollRearHorizontal = c.antiRollRearHorizontal;
  s.antiRollVertical = c.antiRollVertical;
  s.maxSpeed = c.maxSpeed;
  s.engineHeat = c.engineHeat;
  s.engineHeatRate = c.engineHeatRate;
  s.totalGears = c.totalGears;
  s.gearShiftingDelay = c.gearShiftingDelay;
  s.gearShiftingThreshold = c.gearShiftingThreshold;
  s.clutchInertia = c.clutchInertia;
  s.neutralGear = c.neutralGear;
  s.launchAmount = c.launchAmount;
  s.ABS = c.ABS;
  s.TCS = c.TCS;
  s.ESP = c.ESP;
  s.steeringHelper = c.steeringHelper;
  s.tractionHelper = c.tractionHelper;
  s.counterSteering = c.counterSteering;
  s.useNitrous = c.useNitrous;
  s.useTurbo = c.useTurbo;
  s.position = c.transform().position();
  s.rotation = c.transform().rotation();
  // Without a body the velocity keeps the struct's default.
  if (body) s.velocity = body->velocity();
  return s;
}

// Position, rotation and velocity are left out on purpose of this copy: they are the input of
// GlideToward, which approaches them step by step.
void ApplyVehicleState(const VehicleStreamState& s, vehicle::VehicleController& c) {
  c.gasInput = s.gasInput;
  c.brakeInput = s.brakeInput;
  c.steerInput = s.steerInput;
  c.handbrakeInput = s.handbrakeInput;
  c.boostInput = s.boostInput;
  c.clutchInput = s.clutchInput;
  c.idleInput = s.idleInput;
  c.currentGear = s.currentGear;
  c.direction = s.direction;
  c.changingGear = s.changingGear;
  c.semiAutomaticGear = s.semiAutomaticGear;
  c.fuelInput = s.fuelInput;
  c.engineRunning = s.engineRunning;
  c.lowBeamHeadlightsOn = s.lowBeamHeadlightsOn;
  c.highBeamHeadlightsOn = s.highBeamHeadlightsOn;
  // No range check happens here; the casts count on a state that came through ReadVehicleState or
  // from a real controller.
  c.indicatorsOn = static_cast<vehicle::IndicatorsOn>(s.indicatorsOn);
  const auto wheels = c.Wheels();
  // Stops at the shorter of the two lists, so a different wheel count leaves the extra wheels as
  // they are.
  for (std::size_t i = 0; i < wheels.size() && i < s.cambers.size(); ++i) wheels[i]->camber = s.cambers[i];
  c.extraRearWheelsDriven = s.extraRearWheelsDriven;
  c.drivenWheels = static_cast<vehicle::DrivenWheels>(s.drivenWheels);
  c.biasedWheelTorque = s.biasedWheelTorque;
  c.canGoReverseNow = s.canGoReverseNow;
  c.engineTorque = s.engineTorque;
  c.brakeTorque = s.brakeTorque;
  c.minEngineRPM = s.minEngineRPM;
  c.maxEngineRPM = s.maxEngineRPM;
  c.engineInertia = s.engineInertia;
  c.useRevLimiter = s.useRevLimiter;
  c.useExhaustFlame = s.useExhaustFlame;
  c.useClutchMarginAtFirstGear = s.useClutchMarginAtFirstGear;
  c.highSpeedSteerAngle = s.highSpeedSteerAngle;
  c.highSpeedSteerAngleAtSpeed = s.highSpeedSteerAngleAtSpeed;
  c.antiRollFrontHorizontal = s.antiRollFrontHorizontal;
  c.antiRollRearHorizontal = s.antiRollRearHorizontal;
  c.antiRollVertical = s.antiRollVertical;
  c.maxSpeed = s.maxSpeed;
  c.engineHeat = s.engineHeat;
  c.engineHeatRate = s.engineHeatRate;
  c.totalGears = s.totalGears;
  c.gearShiftingDelay = s.gearShiftingDelay;
  c.gearShiftingThreshold = s.gearShiftingThreshold;
  c.clutchInertia = s.clutchInertia;
  c.neutralGear = s.neutralGear;
  c.launchAmount = s.launchAmount;
  c.ABS = s.ABS;
  c.TCS = s.TCS;
  c.ESP = s.ESP;
  c.steeringHelper = s.steeringHelper;
  c.tractionHelper = s.tractionHelper;
  c.counterSteering = s.counterSteering;
  c.useNitrous = s.useNitrous;
  c.useTurbo = s.useTurbo;
}

namespace {
// q and -q are the same rotation. A negative dot product means the blend would go the long way
// round, so `b` is negated first. Blending component by component shortens the result, hence the
// division by its length.
engine::Quaternion Toward(const engine::Quaternion& a, engine::Quaternion b, float t) {
  // The shorter way round, then a normalised blend.
  if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
  engine::Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (n <= 0) return b;
  return {q.x / n, q.y / n, q.z / n, q.w / n};
}
}  // namespace

VehiclePose GlideToward(const VehiclePose& now, const VehicleStreamState& received, double age, float step) {
  // Too far off to glide: the copy is set on the received pose at once, without carrying it on by
  // the velocity.
  if (engine::Vector3::Distance(now.position, received.position) >= kGlideJumpDistance) {
    return {received.position, received.rotation};
  }
  // A negative age counts as 0, and an old state is carried on for kGlideMaxAge at most, so a car
  // whose updates stop does not drive on forever.
  const float ahead = static_cast<float>(std::clamp(age, 0.0, kGlideMaxAge));
  // What the velocity carries the copy on is never more than a jump's distance.
  engine::Vector3 carried = received.velocity * ahead;
  const float length = engine::Vector3::Distance({}, carried);
  // Written as a negated comparison so that NaN lands here too. A carry of twice the limit is
  // scaled by one half and keeps its direction; one without a finite length is dropped.
  if (!(length <= kGlideJumpDistance)) carried = length > 0 && std::isfinite(length) ? carried * (kGlideJumpDistance / length) : engine::Vector3{};
  const engine::Vector3 target = received.position + carried;
  // The share of the remaining way covered in this step: 0.02 seconds gives 0.1, a tenth of it,
  // and 0.2 seconds or more gives 1, right on the target. The clamp prevents overshooting after a
  // long frame.
  const float t = std::clamp(step * 5.0f, 0.0f, 1.0f);
  return {now.position + (target - now.position) * t, Toward(now.rotation, received.rotation, t)};
}
