#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "multiplayer/PhotonOnJoined.h"
#include "multiplayer/UIPhotonGamePlay.h"
#include "multiplayer/VehicleStateStream.h"
#include "platform/engine/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rooms/NetworkObjects.h"
#include "platform/ui/ScreenReader.h"
#include "platform/vehicle/MyRCC_UIController.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/ui/Slider.h"
#include "tests/support/MatchFixture.h"

namespace {

using engine::Vector3;
using vehicle::VehicleController;

// A started race of the game and Ann; Ann's car is a copy driven by the states she streams.
class CarContactTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m.StartRace({"Ann"}));
    ASSERT_TRUE(m.Until([&] { return Screen() != nullptr; }, 3.0));
    m.For(1.0);
    ann = &m.peer(0);
    // Ann's car well away until she streams where it is.
    const Vector3 away = Own().transform().position() + Vector3{0, 0, 400};
    const engine::Quaternion q = Own().transform().rotation();
    ann->Instantiate("VehiclesPhoton/" + PhotonOnJoined::Instance->currentVehicleData.vehicleData.VehiclePhotonResourcesName,
                     {away.x, away.y, away.z, q.x, q.y, q.z, q.w});
    ASSERT_TRUE(m.Until([&] { return AnnCar() != nullptr; }, 1.0));
    m.For(0.5);
    start = Own().transform().position();
  }

  UIPhotonGamePlay* Screen() { return m.game.world().FindObjectOfType<UIPhotonGamePlay>(); }
  static VehicleController& Own() {
    return *PhotonOnJoined::Instance->currentVehicleData.VehiclePrefab->GetComponent<VehicleController>();
  }
  engine::GameObject* AnnCar() {
    auto* objects = rooms::NetworkObjects::Instance.get();
    return objects && ann->LastObjectView() ? objects->ObjectOf(ann->LastObjectView()) : nullptr;
  }
  Vector3 Ahead(float metres) const { return start + Own().transform().rotation() * Vector3{0, 0, metres}; }
  // How far along the own car's start heading a point lies from its start.
  float Along(const Vector3& p) const {
    const Vector3 nose = Own().transform().rotation() * Vector3{0, 0, 1};
    const Vector3 d = p - start;
    return d.x * nose.x + d.z * nose.z;
  }
  // Ann's car at `at`, parked or moving, as her game would stream it.
  void Stream(const Vector3& at, const Vector3& velocity, bool engine) {
    VehicleStreamState s = CaptureVehicleState(*AnnCar()->GetComponent<VehicleController>(), nullptr);
    s.position = at;
    s.rotation = Own().transform().rotation();
    s.velocity = velocity;
    s.engineRunning = engine;
    s.neutralGear = !engine;
    s.direction = engine ? 1 : 0;  // 0 in park
    s.gasInput = engine ? 1.0f : 0.0f;
    ann->Stream(ann->LastObjectView(), WriteVehicleState(s));
  }
  float OwnKmh() {
    const Vector3 v = Own().gameObject().GetComponent<physics::Rigidbody>()->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z) * 3.6f;
  }
  void Press(const char* button) {
    ui::Button* b = ui::FindButton(Screen()->gameObject(), button);
    ASSERT_NE(b, nullptr) << button;
    b->Press();
    m.Frame();
  }

  testing_support::MatchFixture m;
  testing_rooms::ScriptedRoomPeer* ann = nullptr;
  Vector3 start;
};

// Ann's car parked 10 m ahead stops the own car driven into it at full gas: it never gets
// through, and Ann's car stays where she parked it.
TEST_F(CarContactTest, AParkedCopyStopsTheOwnCarDrivenIntoIt) {
  const Vector3 parked = Ahead(10);
  for (int i = 0; i < 30; ++i) {
    Stream(parked, {}, false);
    m.For(0.1);
  }
  ASSERT_NEAR(Along(AnnCar()->transform().position()), 10, 0.2);
  Press("SafetyBeltButton");
  Press("StartEngineButton");
  Screen()->GearScrollbar->SetValue(0);
  m.For(0.5);
  // Full gas: the pedal takes its slider's value while pressed.
  Screen()->GasGradualButton->OnPointerDown();
  Screen()->GasGradualButton->gameObject().GetComponent<ui::Slider>()->SetValue(1);
  float nearest = 1e9f;
  for (int i = 0; i < 40; ++i) {
    Stream(parked, {}, false);
    m.For(0.1);
    nearest = std::min(nearest, Along(AnnCar()->transform().position()) - Along(Own().transform().position()));
  }
  Screen()->GasGradualButton->OnPointerUp();
  EXPECT_GT(Along(Own().transform().position()), 3.0f) << "the own car drove off";
  EXPECT_GT(nearest, 2.0f) << "the own car went into or through the parked one";
  EXPECT_NEAR(Along(AnnCar()->transform().position()), 10, 0.2);
}

// Ann drives into the own car, parked in P with its engine off: her copy comes on past where
// her own game stopped her (the stream's lag) and stops. The own car is pushed out of the way,
// never thrown, and its brakes hold it.
TEST_F(CarContactTest, ACopyDrivenIntoTheParkedOwnCarNeverThrowsIt) {
  ASSERT_TRUE(Own().neutralGear);
  ASSERT_FALSE(Own().engineRunning);
  const Vector3 nose = Own().transform().rotation() * Vector3{0, 0, 1};
  const float speed = 12;  // m/s
  // From 14 m behind to 2 m into the own car's place, 0.1 s a state, then standing.
  float fastest = 0;
  for (float back = -14; back < -2.0f; back += speed * 0.1f) {
    Stream(Ahead(back), nose * speed, true);
    for (int f = 0; f < 6; ++f) {
      m.Frame();
      fastest = std::max(fastest, OwnKmh());
    }
  }
  for (int i = 0; i < 50; ++i) {
    Stream(Ahead(-2.0f), {}, true);
    for (int f = 0; f < 6; ++f) {
      m.Frame();
      fastest = std::max(fastest, OwnKmh());
    }
  }
  EXPECT_LT(fastest, 6.0f) << "km/h of the parked own car";
  EXPECT_LT(OwnKmh(), 0.5f);
  EXPECT_LT(std::abs(Along(Own().transform().position())), 4.0f);
}

}  // namespace
