/*
 * Checks when the parking sensor beeps and how loudly, with a wall placed at exact distances
 * behind the rear corner rays instead of a driven car. The fixture finds the sensor and its audio
 * source, and the tests move the wall, set the speed and let the game run before reading the
 * source. They cover the distance and speed limits, the held nearest reading, the sound setting,
 * switching the sensor off and on, and a corner object that is gone.
 */
#include <gtest/gtest.h>

#include "driving/VehicleSensorSystem.h"
#include "frame/VehicleManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "tests/driving/CarExtrasFixture.h"

namespace {

struct ParkingSensorTest : CarExtrasFixture {
  VehicleSensorSystem* sensor = nullptr;
  audio::AudioSource* beeper = nullptr;
  engine::GameObject* wall = nullptr;

  void SetUp() override {
    CarExtrasFixture::SetUp();
    sensor = In<VehicleSensorSystem>(car);
    ASSERT_NE(sensor, nullptr);
    beeper = sensor->gameObject().GetComponent<audio::AudioSource>();
    ASSERT_NE(beeper, nullptr);
    // The first frame leaves the sensor's object inactive, so a test hears nothing until it calls
    // SwitchOn.
    game.RunFrame();
    ASSERT_FALSE(sensor->gameObject().activeSelf());
  }

  // A wall whose face is that far behind the back corners.
  void WallBehind(float distance) {
    if (!wall) {
      wall = &world().CreateObject("Wall");
      wall->AddComponent<physics::BoxCollider>().size = {6, 2, 1};
    }
    const float cornerZ = car->transform().Find("ParkingSensor/VehicleRayControllerBackLeft")->position().z;
    // The wall is 1 m deep and centred on its position, so the extra 0.5 m puts its near face at
    // the asked distance. For 0.4 m the centre lies 0.9 m behind the corner.
    wall->transform().localPosition = {0, 0.5f, cornerZ - distance - 0.5f};
  }
  void SwitchOn() { car->GetComponent<VehicleManager>()->SetSensor(true); }
  bool Beeping() const { return beeper->enabled(); }
};

TEST_F(ParkingSensorTest, BeepsLouderNearerAtTenOrSlowerOnly) {
  struct Case {
    float distance, speed;
    bool beeps;
    float volume;
  } const cases[] = {{0.4f, 10, true, 0.3f}, {0.4f, 10.01f, false, 0}, {0.8f, 0, true, 0.1f}, {1.001f, 0, false, 0}};
  SwitchOn();
  // The cases sit on both sides of the limits: speed 10 still beeps and 10.01 does not, and 1.001
  // m is just too far. Halving the distance from 0.8 m to 0.4 m raises the volume from 0.1 to 0.3.
  for (const Case c : cases) {
    // Each case begins with the way clear, since a blocked first ray holds its nearest reading.
    WallBehind(3);
    game.RunFrame();
    WallBehind(c.distance);
    controller->speed = c.speed;
    game.RunFor(0.7);
    EXPECT_EQ(Beeping(), c.beeps) << c.distance << " m at " << c.speed;
    if (c.beeps) {
      EXPECT_NEAR(beeper->volume, c.volume, 0.01f) << c.distance << " m";
    }
  }
  // Backing away while the first ray is still blocked keeps the nearest reading.
  WallBehind(3);
  game.RunFrame();
  WallBehind(0.4f);
  game.RunFor(0.7);
  WallBehind(0.8f);
  game.RunFor(0.7);
  EXPECT_NEAR(beeper->volume, 0.3f, 0.01f);
}

TEST_F(ParkingSensorTest, SoundOffSilencesWithinAFrameAndSwitchingTheSensorOffAndOnKeepsItWorking) {
  WallBehind(0.4f);
  SwitchOn();
  game.RunFor(0.5);
  ASSERT_TRUE(Beeping());
  prefs::PlayerPrefs::SetString("SoundIndex", "0");
  game.RunFrame();
  EXPECT_FALSE(Beeping());
  game.RunFor(1);
  EXPECT_FALSE(Beeping());
  prefs::PlayerPrefs::SetString("SoundIndex", "1");
  game.RunFor(0.1);
  EXPECT_TRUE(Beeping());

  car->GetComponent<VehicleManager>()->SetSensor(false);
  game.RunFor(0.5);
  SwitchOn();
  game.RunFor(0.5);
  EXPECT_TRUE(Beeping());
  WallBehind(3);
  game.RunFor(0.7);
  EXPECT_FALSE(Beeping());
}

TEST_F(ParkingSensorTest, AMissingCornerReadsAsNothingNear) {
  world().Destroy(&car->transform().Find("ParkingSensor/VehicleRayControllerBackLeft")->gameObject());
  game.RunFrame();
  SwitchOn();
  // Looking again every 0.3 s catches a beep that starts late.
  for (int pass = 0; pass < 4; ++pass) {
    EXPECT_FALSE(Beeping()) << "pass " << pass;
    game.RunFor(0.3);
  }
  EXPECT_FLOAT_EQ(sensor->VehicleRayControllerBackLeft, 1);
}

}  // namespace
