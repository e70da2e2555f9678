#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PoseMath.h"
#include "platform/vehicle/TyreRaycastVehicle.h"
#include "platform/vehicle/VehicleControllerSettings.h"

namespace vehicle {
namespace {

// Every live controller, in the order they were enabled.
std::vector<VehicleController*>& Live() {
  static std::vector<VehicleController*> live;
  return live;
}

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }
engine::Vector3 MassCenter(const physics::Rigidbody& body) {
  return physics::IsFinite(body.centerOfMass) ? body.centerOfMass : engine::Vector3{};
}
float Unit(float v) { return std::clamp(Finite(v), 0.0f, 1.0f); }

// The spring's rest length: the suspension distance at the usual target of 0.5; a higher
// target rests the wheel further out by that share of the distance (1: half the travel out,
// the car riding higher and stiffer), a lower one further in.
float SpringRestLength(const physics::WheelCollider& collider) {
  const float distance = std::max(0.0f, Finite(collider.suspensionDistance));
  return std::max(0.02f, distance * (0.5f + Unit(collider.suspensionSpring.targetPosition)));
}

// Bullet scales the spring by the chassis mass, so every car sags alike under its own weight:
// g / (wheels * stiffness), about 7 cm on four wheels.
constexpr float kSpringStiffness = 35;
float StaticSag(size_t wheels) { return 9.81f / (static_cast<float>(std::max<size_t>(1, wheels)) * kSpringStiffness); }

// How far the spring may compress from its rest length: the rest length itself, the sag and as
// much again for bumps. A short suspension (a low ride height) thus still carries the car above
// the road instead of bottoming out and sinking onto the body, where no wheel reaches the road.
float SuspensionTravelCm(float rest, size_t wheels) { return (rest + 2 * StaticSag(wheels)) * 100; }

// Wheel rays that skip the car's own colliders and every trigger.
class WheelRays final : public btVehicleRaycaster {
 public:
  WheelRays(physics::PhysicsScene& scene, const engine::Transform& car) : scene_(scene), car_(car) {}
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    const engine::Vector3 origin = physics::FromBt(from);
    const engine::Vector3 span = physics::FromBt(to - from);
    const float length = span.Magnitude();
    if (!(length > 0)) return nullptr;
    physics::RaycastHit hit;
    if (!scene_.RayNoSync(origin, span * (1.0f / length), length, &hit, {physics::kAllLayers, &car_})) return nullptr;
    result.m_hitPointInWorld = physics::ToBt(hit.point);
    result.m_hitNormalInWorld = physics::ToBt(hit.normal);
    result.m_distFraction = hit.distance / length;
    return hit.collider;
  }

 private:
  physics::PhysicsScene& scene_;
  const engine::Transform& car_;
};

// Shares of the tyres' grip. The drift set-up has a little less at the rear, and less again on
// the gas in a turn, as its rear wheels spin up, so the tail steps out even though the gas loads
// the rear; on a straight it still puts its power down. The handbrake lets the rear slide on
// either.
struct Grip {
  float front, rear, handbrakeRear, rearUnderPower;
  float Rear(float gas, float steer) const {
    return rear + (rearUnderPower - rear) * gas * std::min(1.0f, 2 * std::fabs(steer));
  }
};
constexpr Grip kNormal{1.0f, 1.0f, 0.45f, 1.0f};
constexpr Grip kDrift{1.0f, 0.85f, 0.12f, 0.7f};
// The slide (radians) past which counter-steering starts, and how much of the rest it steers.
constexpr float kCounterSteerFrom = 0.07f;
constexpr float kCounterSteerShare = 0.8f;

constexpr float kRadPerSecToRPM = 60.0f / (2 * 3.14159265f);
constexpr float kGravity = 9.81f;
// After a shift the box holds its gear this long, so one shift never follows another at once.
constexpr double kShiftSettle = 0.6;

}  // namespace

struct RaycastVehicleState {
  std::shared_ptr<physics::PhysicsScene> scene;
  std::unique_ptr<WheelRays> rays;
  std::unique_ptr<TyreRaycastVehicle> vehicle;
  btRaycastVehicle::btVehicleTuning tuning;
  btRigidBody* chassis = nullptr;
  engine::Ref<physics::Rigidbody> body;
  // The body's mass centre the wheels were placed from.
  engine::Vector3 center{};
  std::vector<engine::Ref<VehicleWheel>> wheels;  // in Bullet's wheel order
  std::vector<bool> front;
  int listener = 0;
};

VehicleController::VehicleController() = default;

VehicleController::~VehicleController() {
  ReleaseVehicle();
  std::erase(Live(), this);
}

std::vector<VehicleWheel*> VehicleController::Wheels() const {
  std::vector<VehicleWheel*> out;
  for (const engine::Ref<VehicleWheel>* w : {&FrontLeftWheel, &FrontRightWheel, &RearLeftWheel, &RearRightWheel}) {
    if (VehicleWheel* wheel = w->get()) out.push_back(wheel);
  }
  for (const engine::Ref<VehicleWheel>& w : ExtraRearWheels) {
    if (VehicleWheel* wheel = w.get()) out.push_back(wheel);
  }
  return out;
}

bool VehicleController::IsGrounded(const VehicleWheel& wheel) const {
  if (vehicle_ && vehicle_->vehicle) {
    for (size_t i = 0; i < vehicle_->wheels.size(); ++i) {
      if (vehicle_->wheels[i] == &wheel) return vehicle_->vehicle->getWheelInfo(static_cast<int>(i)).m_raycastInfo.m_isInContact;
    }
  }
  const physics::WheelCollider* collider = wheel.wheelCollider();
  return collider && collider->isGrounded();
}

VehicleController* VehicleController::ActivePlayerVehicle() {
  const engine::World* current = engine::World::CurrentOrNull();
  const auto& live = Live();
  for (auto it = live.rbegin(); it != live.rend(); ++it) {
    VehicleController* c = *it;
    if (&c->world() == current && c->canControl && !c->externalController) return c;
  }
  return nullptr;
}

engine::GameObject& VehicleController::AllAudioSources() {
  if (engine::Transform* t = transform().Find("All Audio Sources")) return t->gameObject();
  return world().CreateObject("All Audio Sources", &transform());
}

void VehicleController::OnEnable() {
  std::erase(Live(), this);
  Live().push_back(this);
}

void VehicleController::OnDisable() {
  std::erase(Live(), this);
  ReleaseVehicle();
  changingGear = false;
}

void VehicleController::StartShiftGear(int gear) {
  if (!isActiveAndEnabled()) return;
  if (shift_.valid()) StopCoroutine(shift_);
  shift_ = StartCoroutine(ChangeGear(gear));
}

engine::Routine VehicleController::ChangeGear(int gear) {
  changingGear = true;
  co_await engine::WaitForSeconds{std::max(0.0f, Finite(gearShiftingDelay))};
  currentGear = std::clamp(gear, -1, std::max(0, totalGears - 1));
  changingGear = false;
  shiftedAt_ = world().time().time;
}

void VehicleController::GearShiftUp() {
  if (changingGear || currentGear >= totalGears - 1) return;
  StartShiftGear(currentGear + 1);
}

void VehicleController::GearShiftDown() {
  if (changingGear || currentGear <= -1) return;
  StartShiftGear(currentGear - 1);
}

void VehicleController::OnCollisionEnter(const physics::Collision& collision) {
  if (const auto& handler = VehicleControllerSettings::CollisionEnterHandler()) handler(*this, collision);
}

void VehicleController::OnCollisionStay(const physics::Collision& collision) {
  if (const auto& handler = VehicleControllerSettings::CollisionStayHandler()) handler(*this, collision);
}

void VehicleController::ReleaseVehicle() {
  if (!vehicle_) return;
  if (vehicle_->scene) vehicle_->scene->RemoveStepListener(vehicle_->listener);
  if (vehicle_->vehicle && vehicle_->scene) vehicle_->scene->RemovePreStepAction(*vehicle_->vehicle);
  vehicle_.reset();
  appliedBehavior_ = -1;
}

void VehicleController::BuildVehicle(physics::Rigidbody& body) {
  ReleaseVehicle();
  auto state = std::make_unique<RaycastVehicleState>();
  state->scene = physics::PhysicsScene::Acquire(world());
  state->body = &body;
  state->chassis = body.bulletBody();
  state->rays = std::make_unique<WheelRays>(*state->scene, transform());
  state->vehicle = std::make_unique<TyreRaycastVehicle>(state->tuning, state->chassis, state->rays.get());
  state->vehicle->setCoordinateSystem(0, 1, 2);
  const engine::Transform& car = body.transform();
  const engine::Quaternion toCar = engine::Inverse(physics::Usable(car.rotation()));
  // Bullet's chassis frame sits on the mass centre.
  state->center = MassCenter(body);
  const float mass = std::max(body.mass, 1.0f);
  for (VehicleWheel* wheel : Wheels()) {
    physics::WheelCollider* collider = wheel->wheelCollider();
    if (!collider) continue;
    const engine::Vector3 at = toCar * (wheel->transform().position() - car.position()) - state->center;
    const float rest = SpringRestLength(*collider);
    btWheelInfo& info = state->vehicle->addWheel(physics::ToBt(at), btVector3(0, -1, 0), btVector3(-1, 0, 0), rest,
                                                 std::max(0.05f, collider->radius), state->tuning, IsFrontWheel(*wheel));
    info.m_suspensionStiffness = kSpringStiffness;
    info.m_wheelsDampingRelaxation = 3.5f;
    info.m_wheelsDampingCompression = 4.5f;
    info.m_maxSuspensionForce = mass * 9.81f * 3;
    state->wheels.emplace_back(wheel);
    state->front.push_back(IsFrontWheel(*wheel));
  }
  for (int i = 0; i < state->vehicle->getNumWheels(); ++i) {
    btWheelInfo& info = state->vehicle->getWheelInfo(i);
    info.m_maxSuspensionTravelCm = SuspensionTravelCm(info.m_suspensionRestLength1, state->wheels.size());
  }
  state->scene->AddPreStepAction(*state->vehicle);
  state->listener = state->scene->AddStepListener([this](float) { PlaceWheelModels(); });
  vehicle_ = std::move(state);
  appliedBehavior_ = -1;
}

void VehicleController::PlaceWheelModels() {
  if (!vehicle_) return;
  for (size_t i = 0; i < vehicle_->wheels.size(); ++i) {
    VehicleWheel* wheel = vehicle_->wheels[i].get();
    engine::GameObject* model = wheel ? wheel->wheelModel.get() : nullptr;
    if (!model) continue;
    // Placing the wheel clears Bullet's contact flag; the step's contact must still read true.
    btWheelInfo& info = vehicle_->vehicle->getWheelInfo(static_cast<int>(i));
    const bool contact = info.m_raycastInfo.m_isInContact;
    vehicle_->vehicle->updateWheelTransform(static_cast<int>(i), false);
    info.m_raycastInfo.m_isInContact = contact;
    const btTransform& pose = vehicle_->vehicle->getWheelInfo(static_cast<int>(i)).m_worldTransform;
    // Negative camber leans the top of the wheel towards the car.
    const bool left = vehicle_->vehicle->getWheelInfo(static_cast<int>(i)).m_chassisConnectionPointCS.x() < 0;
    const float camber = std::isfinite(wheel->camber) ? wheel->camber : 0.0f;
    const engine::Quaternion tilt = engine::Quaternion::Euler(0, 0, left ? camber : -camber);
    const engine::Vector3 at = physics::FromBt(pose.getOrigin());
    const engine::Quaternion turn = physics::FromBt(pose.getRotation());
    if (!physics::IsFinite(at) || !physics::IsFinite(turn)) continue;
    model->transform().SetPosition(at);
    model->transform().SetRotation(turn * tilt);
  }
}

void VehicleController::ApplyBehavior(int index) {
  appliedBehavior_ = index;
  if (!vehicle_) return;
  const Grip& grip = index == 2 ? kDrift : kNormal;
  const float mu = std::max(0.05f, Finite(tyreGrip));
  for (size_t i = 0; i < vehicle_->wheels.size(); ++i) {
    vehicle_->vehicle->getWheelInfo(static_cast<int>(i)).m_frictionSlip = mu * (vehicle_->front[i] ? grip.front : grip.rear);
  }
}

void VehicleController::FixedUpdate() {
  physics::Rigidbody* body = gameObject().GetComponent<physics::Rigidbody>();
  if (!body || !body->isActiveAndEnabled()) {
    ReleaseVehicle();
    speed = 0;
  } else {
    if (!body->bulletBody()) physics::PhysicsScene::Acquire(world())->Sync();
    btRigidBody* chassis = body->bulletBody();
    if (chassis && (!vehicle_ || vehicle_->chassis != chassis || vehicle_->body != body ||
                    !(vehicle_->center == MassCenter(*body)))) {
      BuildVehicle(*body);
    }
    if (!chassis) ReleaseVehicle();
  }
  Drive(static_cast<float>(world().time().fixedDeltaTime));
}

float VehicleController::GearRatio(int gear) const {
  if (gear < 0) return std::max(0.1f, Finite(reverseGearRatio));
  if (gearRatios.empty()) return 1.0f;
  return std::max(0.1f, Finite(gearRatios[static_cast<size_t>(std::min<int>(gear, static_cast<int>(gearRatios.size()) - 1))]));
}

float VehicleController::TorqueAt(float rpm) const {
  // 60 % at idle rising to the peak, 75 % at the top of the range.
  const float idle = std::max(1.0f, minEngineRPM);
  const float top = std::max(idle + 1, maxEngineRPM);
  const float peak = std::clamp(Finite(peakTorqueRPM), idle, top);
  float share = 0.6f;
  if (rpm >= peak) {
    share = 1.0f - 0.25f * std::clamp((rpm - peak) / std::max(1.0f, top - peak), 0.0f, 1.0f);
  } else if (rpm > idle) {
    share = 0.6f + 0.4f * (rpm - idle) / std::max(1.0f, peak - idle);
  }
  return std::max(0.0f, Finite(engineTorque)) * share;
}

float VehicleController::WheelRadius() const {
  float sum = 0;
  int count = 0;
  if (vehicle_) {
    for (int i = 0; i < vehicle_->vehicle->getNumWheels(); ++i) {
      sum += vehicle_->vehicle->getWheelInfo(i).m_wheelsRadius;
      ++count;
    }
  }
  return count > 0 ? sum / static_cast<float>(count) : 0.35f;
}

// One shift at a time: up near the top of the range (earlier on light gas), down when the revs
// fall low, each only when the other gear's revs land inside the range with room to spare, and
// never again until the last shift has settled.
void VehicleController::ShiftAutomatically(float gas, float brake, float wheelRPM) {
  const int gears = std::max(1, totalGears);
  if (changingGear || currentGear < 0 || !engineRunning || neutralGear) return;
  const double now = world().time().time;
  const float top = std::max(minEngineRPM + 1, maxEngineRPM);
  const float up = top * (0.5f + (std::clamp(Finite(gearShiftingThreshold), 0.5f, 0.98f) - 0.5f) * std::clamp(gas, 0.0f, 1.0f));
  const float down = std::max(minEngineRPM * 1.3f, top * 0.3f);
  const float rpm = wheelRPM * GearRatio(currentGear);
  // Standing or crawling: back to first at once, ready to move off.
  if (currentGear > 0 && wheelRPM * GearRatio(0) < down) {
    StartShiftGear(0);
    return;
  }
  const bool settled = now - shiftedAt_ >= (brake > 0 || gas <= 0 ? kShiftSettle * 0.5 : kShiftSettle);
  if (!settled) return;
  if (currentGear < gears - 1 && rpm >= up && gas > 0.05f) {
    if (wheelRPM * GearRatio(currentGear + 1) > down * 1.15f) GearShiftUp();
  } else if (currentGear > 0 && rpm < down) {
    if (wheelRPM * GearRatio(currentGear - 1) < up * 0.9f) GearShiftDown();
  }
}

void VehicleController::Drive(float dt) {
  physics::Rigidbody* body = vehicle_ ? vehicle_->body.get() : nullptr;
  const engine::Vector3 velocity = body ? body->velocity() : engine::Vector3{};
  // Along the road only: a car dropping onto its start or bouncing on its springs is not moving.
  const engine::Quaternion pose = physics::Usable(transform().rotation());
  const engine::Vector3 up = pose * engine::Vector3{0, 1, 0};
  speed = (velocity - up * physics::Dot(velocity, up)).Magnitude() * 3.6f;
  const engine::Vector3 forward = pose * engine::Vector3{0, 0, 1};
  const float forwardSpeed = physics::Dot(velocity, forward) * 3.6f;

  const bool driving = canControl || externalController;
  const float gas = driving ? Unit(gasInput) * Unit(fuelInput) : 0.0f;
  const float brake = driving ? Unit(brakeInput) : 0.0f;
  const float handbrake = driving ? Unit(handbrakeInput) : 0.0f;
  const float steer = driving ? std::clamp(Finite(steerInput), -1.0f, 1.0f) : 0.0f;

  totalGears = std::clamp(totalGears, 1, std::max(1, static_cast<int>(gearRatios.size())));
  const int gears = totalGears;
  currentGear = std::clamp(currentGear, -1, gears - 1);
  direction = neutralGear ? 0 : currentGear < 0 ? -1 : 1;

  // Engine revs per wheel rev through the final drive: the wheels' revs as the engine would see
  // them in a gear of ratio 1.
  const float radius = std::max(0.05f, WheelRadius());
  const float wheelRPM = std::fabs(forwardSpeed) / 3.6f / radius * kRadPerSecToRPM * std::max(0.1f, Finite(finalDriveRatio));
  if (VehicleControllerSettings::AutomaticGear()) ShiftAutomatically(gas, brake, wheelRPM);

  // Revs: free in park, else tied to the wheels; at a crawl the clutch slips and the engine
  // holds the revs the gas asks for.
  const float idle = engineRunning ? minEngineRPM : 0.0f;
  const float top = std::max(minEngineRPM + 1, maxEngineRPM);
  const float coupled = wheelRPM * GearRatio(currentGear);
  const float launch = idle + (std::min(top, Finite(peakTorqueRPM)) * 0.6f - idle) * gas;
  float wanted = 0;
  if (engineRunning) {
    if (neutralGear) {
      wanted = idle + (top - idle) * gas;
    } else if (changingGear) {
      wanted = std::max(idle, std::min(engineRPM, coupled));
    } else {
      wanted = std::max({idle, coupled, launch});
    }
  }
  const bool tied = engineRunning && !neutralGear && !changingGear && coupled >= std::max(idle, launch);
  if (tied) {
    engineRPM = wanted;
  } else {
    const float follow = std::clamp(dt / std::max(0.02f, Finite(engineInertia)), 0.0f, 1.0f);
    engineRPM = std::max(0.0f, engineRPM + (wanted - engineRPM) * follow);
  }

  if (!vehicle_) return;
  const int behavior = VehicleControllerSettings::BehaviorIndex();
  if (behavior != appliedBehavior_) ApplyBehavior(behavior);

  // The engine's pull at the wheels: its torque through the gear, none past the rev limiter or
  // the car's top speed; off the gas in gear it brakes.
  const float ratio = GearRatio(currentGear) * std::max(0.1f, Finite(finalDriveRatio)) *
                      std::clamp(Finite(drivetrainEfficiency), 0.05f, 1.0f);
  const bool reverse = currentGear < 0;
  float force = 0;
  if (engineRunning && !neutralGear && !changingGear) {
    const float rpm = std::max(engineRPM, idle);
    if (gas > 0) {
      const bool limited = (useRevLimiter && coupled >= top) || (!reverse && forwardSpeed >= std::max(1.0f, Finite(maxSpeed)));
      if (!(reverse && !canGoReverseNow) && !limited) force = TorqueAt(rpm) * gas * ratio / radius;
    } else if (coupled > idle * 1.1f && std::fabs(forwardSpeed) > 3) {
      // Opposes the way the wheels roll.
      const float braking = std::max(0.0f, Finite(engineBrakeTorque)) * std::min(1.0f, coupled / top) * ratio / radius;
      force = (forwardSpeed > 0) == reverse ? braking : -braking;
    }
    if (reverse) force = -force;
  }
  btRigidBody& chassis = *vehicle_->chassis;
  const float mass = chassis.getInvMass() > 0 ? 1.0f / chassis.getInvMass() : 1.0f;

  // Rolling resistance and air drag against the way the car moves, fading out at a standstill.
  {
    const btVector3 v = chassis.getLinearVelocity();
    const float ms = v.length();
    int grounded = 0;
    for (int i = 0; i < vehicle_->vehicle->getNumWheels(); ++i) grounded += vehicle_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
    if (ms > 0.01f && std::isfinite(ms)) {
      const float rolling = grounded > 0 ? std::max(0.0f, Finite(rollingResistance)) * mass * kGravity * std::min(1.0f, ms / 1.0f) : 0.0f;
      const float drag = std::max(0.0f, Finite(dragCoefficient)) * ms * ms;
      chassis.applyCentralForce(v * (-(rolling + drag) / ms));
    }
  }

  const int count = std::max<int>(1, static_cast<int>(vehicle_->wheels.size()));
  // The brake caps each wheel's rolling impulse per step: full brake stops at about 9 m/s².
  const float brakeImpulse = mass * 9.0f * dt / static_cast<float>(count) * (Finite(brakeTorque) / 2000.0f);
  const float kmh = std::fabs(forwardSpeed);
  const float steerLimit = kmh >= highSpeedSteerAngleAtSpeed
                               ? highSpeedSteerAngle
                               : steerAngle + (highSpeedSteerAngle - steerAngle) * kmh / std::max(1.0f, highSpeedSteerAngleAtSpeed);
  float steerRad = steer * steerLimit * 3.14159265f / 180.0f;
  // Counter-steering: once the car slides, the front wheels turn towards where it goes, so a
  // slide is caught instead of spinning the car round.
  if (counterSteering && forwardSpeed > 10) {
    const engine::Vector3 right = pose * engine::Vector3{1, 0, 0};
    const float slide = std::atan2(physics::Dot(velocity, right), physics::Dot(velocity, forward));
    const float beyond = std::max(0.0f, std::fabs(slide) - kCounterSteerFrom);
    const float most = std::max(steerAngle, 1.0f) * 3.14159265f / 180.0f;
    steerRad = std::clamp(steerRad + std::copysign(beyond * kCounterSteerShare, slide), -most, most);
  }
  const Grip& grip = appliedBehavior_ == 2 ? kDrift : kNormal;
  const float mu = std::max(0.05f, Finite(tyreGrip));

  int driven = 0;
  for (size_t i = 0; i < vehicle_->wheels.size(); ++i) {
    const bool isFront = vehicle_->front[i];
    const bool extra = i >= 4;
    const bool drives = drivenWheels == DrivenWheels::All || drivenWheels == DrivenWheels::Biased ||
                        (drivenWheels == DrivenWheels::Front && isFront) ||
                        (drivenWheels == DrivenWheels::Rear && !isFront && (!extra || extraRearWheelsDriven));
    driven += drives ? 1 : 0;
  }
  for (size_t i = 0; i < vehicle_->wheels.size(); ++i) {
    const int w = static_cast<int>(i);
    const bool isFront = vehicle_->front[i];
    const bool extra = i >= 4;
    const bool drives = drivenWheels == DrivenWheels::All || drivenWheels == DrivenWheels::Biased ||
                        (drivenWheels == DrivenWheels::Front && isFront) ||
                        (drivenWheels == DrivenWheels::Rear && !isFront && (!extra || extraRearWheelsDriven));
    float share = driven > 0 && drives ? 1.0f / static_cast<float>(driven) : 0.0f;
    if (drivenWheels == DrivenWheels::Biased && driven > 0) {
      const float bias = std::clamp(Finite(biasedWheelTorque), 0.0f, 1.0f);
      share = (isFront ? 1.0f - bias : bias) * 2.0f / static_cast<float>(driven);
    }
    btWheelInfo& info = vehicle_->vehicle->getWheelInfo(w);
    float wheelForce = force * share;
    const float rearGrip = grip.Rear(gas, steer);
    // Traction control: no more pull than the tyre holds under its load, so a launch does not
    // spin the wheels and lose the car sideways. The drift set-up lets them spin.
    if (TCS && appliedBehavior_ != 2 && gas > 0) {
      const float hold = mu * (isFront ? grip.front : rearGrip) * info.m_wheelsSuspensionForce * 0.95f;
      wheelForce = std::clamp(wheelForce, -hold, hold);
    }
    vehicle_->vehicle->applyEngineForce(wheelForce, w);
    // Park locks the gearbox: a parked car knocked by another holds as under a full brake.
    float wheelBrake = std::max(brake, neutralGear ? 1.0f : 0.0f) * brakeImpulse;
    info.m_frictionSlip = mu * (isFront ? grip.front : rearGrip);
    if (!isFront && handbrake > 0) {
      wheelBrake = std::max(wheelBrake, handbrake * brakeImpulse);
      info.m_frictionSlip = mu * (rearGrip + (grip.handbrakeRear - rearGrip) * handbrake);
    }
    vehicle_->vehicle->setBrake(wheelBrake, w);
    // Traction control and ABS keep the tyre's sideways hold; the handbrake locks the rear into a
    // slide, and the drift set-up lets the wheels spin under power.
    const bool drift = appliedBehavior_ == 2;
    const bool slides = (!isFront && handbrake > 0) || (gas > 0 && (!TCS || drift)) || (brake > 0 && !ABS);
    vehicle_->vehicle->SetKeepsSidewaysGrip(w, !slides);
    vehicle_->vehicle->setSteeringValue(isFront ? steerRad : 0.0f, w);
    if (VehicleWheel* wheel = vehicle_->wheels[i].get()) {
      if (physics::WheelCollider* collider = wheel->wheelCollider()) {
        info.m_suspensionRestLength1 = SpringRestLength(*collider);
        info.m_maxSuspensionTravelCm = SuspensionTravelCm(info.m_suspensionRestLength1, vehicle_->wheels.size());
      }
    }
  }
  if (engine::GameObject* wheel = SteeringWheel.get()) {
    wheel->transform().localRotation = engine::Quaternion::Euler(0, 0, -steer * steerLimit * 6.0f);
  }
}

}  // namespace vehicle
