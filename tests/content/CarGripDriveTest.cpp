#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>

#include "frame/VehicleCatalogue.h"
#include "frame/VehicleManager.h"
#include "platform/engine/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "tests/support/GameFixture.h"

namespace {

constexpr float kG = 9.81f;
constexpr float kDegrees = 180.0f / 3.14159265f;

const VehicleData& Card(const std::string& name) {
  for (const VehicleData& record : content::BuiltInVehicleCatalogue().saveVehicleDataset.VehicleData) {
    if (record.VehicleResourcesName == name) return record;
  }
  throw std::runtime_error("no car " + name);
}

// One car from the shop alone on a wide flat pad, engine running, its pedals set directly.
class Pad {
 public:
  explicit Pad(const VehicleData& record) {
    engine::World& world = game_.world();
    auto& ground = world.CreateObject("Pad");
    ground.transform().localPosition = {0, -0.5f, 0};
    ground.AddComponent<physics::BoxCollider>().size = {3000, 1, 3000};
    engine::GameObject* car =
        world.Instantiate(world.resources().LoadTemplate("Vehicles/" + record.VehicleResourcesName), {0, 0.1f, -1200}, {});
    car->GetComponent<VehicleManager>()->ModificationMain(record);
    car_ = car->GetComponent<vehicle::VehicleController>();
    body_ = car->GetComponent<physics::Rigidbody>();
    car_->canControl = true;
    car_->StartEngine();
    game_.RunFor(1);
    last_ = game_.Now();
  }

  vehicle::VehicleController& car() { return *car_; }

  // Full gas straight on up to the speed.
  void RunUpTo(float kmh) {
    car_->steerInput = 0;
    car_->handbrakeInput = 0;
    for (int i = 0; i < 60 * 20 && car_->speed < kmh; ++i) Frame(1);
  }

  // One frame with the gas set to hold a speed (km/h) or, with a negative one, as given.
  void Frame(float gas, float holdKmh = -1) {
    if (holdKmh > 0) gas = std::clamp((holdKmh - car_->speed) * 0.15f + 0.1f, 0.0f, 1.0f);
    car_->gasInput = gas;
    const engine::Vector3 before = Horizontal(body_->velocity());
    game_.RunFrame();
    const engine::Vector3 after = Horizontal(body_->velocity());
    const double dt = game_.Now() - last_;
    last_ = game_.Now();
    // The turn of the car's path: speed times the rate its heading turns.
    const float turned = std::atan2(before.x * after.z - before.z * after.x, before.x * after.x + before.z * after.z);
    const float a = dt > 0 ? std::fabs(turned) / static_cast<float>(dt) * after.Magnitude() : 0.0f;
    recent_.push_back({a, dt});
    while (recent_.size() > 30) recent_.pop_front();
  }

  // Sideways acceleration over the last half second, in g.
  float LateralG() const {
    double sum = 0, time = 0;
    for (const auto& [a, dt] : recent_) {
      sum += a * dt;
      time += dt;
    }
    return time > 0.45 ? static_cast<float>(sum / time) / kG : 0.0f;
  }

  // The angle between where the car points and where it goes, degrees.
  float SlipAngle() const {
    const engine::Vector3 v = Horizontal(body_->velocity());
    if (v.Magnitude() < 2) return 0;
    const engine::Vector3 f = car_->transform().rotation() * engine::Vector3{0, 0, 1};
    return std::fabs(std::atan2(f.x * v.z - f.z * v.x, f.x * v.x + f.z * v.z)) * kDegrees;
  }

  // How far the body leans sideways, degrees: positive with its left side down.
  float Roll() const {
    const engine::Vector3 right = car_->transform().rotation() * engine::Vector3{1, 0, 0};
    return std::asin(std::clamp(right.y, -1.0f, 1.0f)) * kDegrees;
  }

  // How far the body leans from upright, degrees.
  float Tilt() const {
    const engine::Vector3 up = car_->transform().rotation() * engine::Vector3{0, 1, 0};
    return std::acos(std::clamp(up.y, -1.0f, 1.0f)) * kDegrees;
  }

 private:
  static engine::Vector3 Horizontal(engine::Vector3 v) { return {v.x, 0, v.z}; }

  testing_support::GameFixture game_;
  vehicle::VehicleController* car_ = nullptr;
  physics::Rigidbody* body_ = nullptr;
  std::deque<std::pair<float, double>> recent_;
  double last_ = 0;
};

struct Turns {
  float peakG = 0;       // the most sideways pull held for half a second
  float slipAtPeak = 0;  // the car's slip angle then
  // The body's lean, out of the turn, while it pulls 0.8 g and more.
  float leastRoll = 90, mostRoll = -90;
  float mostTilt = 0;    // the most the body leaned, any way, in every run
  // The most slip angle in one turn at 60 km/h, steering held half way.
  float coasting = 0;       // off the pedals
  float handbrake = 0;      // the handbrake pulled for half a second
  float underPower = 0;     // full gas
  float driftCoasting = 0;  // the drift set-up, off the pedals
  float driftPower = 0;     // the drift set-up, full gas
};

Turns DriveTheTurns(const VehicleData& record) {
  Turns turns;
  {
    // Steering held, the speed rising slowly: the pull grows until the tyres let go.
    Pad pad(record);
    pad.RunUpTo(30);
    pad.car().steerInput = 0.3f;
    float target = 30;
    for (int i = 0; i < 60 * 25; ++i) {
      target += 2.5f / 60;
      pad.Frame(0, target);
      if (pad.LateralG() > turns.peakG) {
        turns.peakG = pad.LateralG();
        turns.slipAtPeak = pad.SlipAngle();
      }
      // A right-hand turn leans the body onto its left side.
      if (pad.LateralG() >= 0.8f) {
        turns.leastRoll = std::min(turns.leastRoll, pad.Roll());
        turns.mostRoll = std::max(turns.mostRoll, pad.Roll());
      }
      turns.mostTilt = std::max(turns.mostTilt, pad.Tilt());
    }
  }
  const auto turn = [&](int behavior, float handbrake, float gas) {
    Pad pad(record);
    vehicle::VehicleControllerSettings::SetBehavior(behavior);
    pad.RunUpTo(60);
    pad.car().steerInput = 0.5f;
    pad.car().handbrakeInput = handbrake;
    float most = 0;
    for (int i = 0; i < 60 * 3; ++i) {
      if (i == 30) pad.car().handbrakeInput = 0;
      pad.Frame(gas);
      most = std::max(most, pad.SlipAngle());
      turns.mostTilt = std::max(turns.mostTilt, pad.Tilt());
    }
    vehicle::VehicleControllerSettings::Reset();
    return most;
  };
  turns.coasting = turn(0, 0, 0);
  turns.handbrake = turn(0, 1, 0);
  turns.underPower = turn(0, 0, 1);
  turns.driftCoasting = turn(2, 0, 0);
  turns.driftPower = turn(2, 0, 1);
  return turns;
}

TEST(CarGripDriveTest, OneCarOfEachClassCornersAtItsTyresGripLeaningOutAndSlidesOnTheHandbrakeOrTheDriftSetUp) {
  const char* const cars[] = {"ALVESSA_PICO_2012",    "TREVASK_KORRAN_2017", "LOVRENZ_ARPEGGIO_1975",
                              "DORVEN_PALISTRO_2021", "GRUNTHAL_TX9_2020",   "MERIDOT_AURELION_2024"};
  for (const char* name : cars) {
    SCOPED_TRACE(name);
    const Turns t = DriveTheTurns(Card(name));
    // Road tyres: about one g, reached while the car still points where it goes.
    EXPECT_GE(t.peakG, 0.88f);
    EXPECT_LE(t.peakG, 1.12f);
    EXPECT_LT(t.slipAtPeak, 6.0f);
    // The body leans out of the turn on its springs, a few degrees.
    EXPECT_GE(t.leastRoll, 1.5f);
    EXPECT_LE(t.mostRoll, 8.0f);
    // An ordinary turn, coasting or on full gas, stays a turn; the handbrake and the drift
    // set-up under power swing the tail out.
    EXPECT_LT(t.coasting, 10.0f);
    EXPECT_LT(t.underPower, 10.0f);
    EXPECT_LT(t.driftCoasting, 10.0f);
    EXPECT_GT(t.handbrake, 20.0f);
    EXPECT_GT(t.handbrake, 3 * t.coasting);
    EXPECT_GT(t.driftPower, 20.0f);
    EXPECT_GT(t.driftPower, 3 * t.underPower);
    // Never on its side.
    EXPECT_LT(t.mostTilt, 20.0f);
  }
}

}  // namespace
