/*
 * Tests two extras that follow a car's state: the exhaust flames, driven by rpm and gas, and the
 * shadow, placed by the ground below and the car's tilt. Both fixtures hold the car still, so each
 * test writes the readouts or the pose itself, runs a frame or two and looks at the result. The
 * exhaust tests also capture audio to tie the pops to the sound setting.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "driving/CarShadowBalance.h"
#include "driving/ExhaustFlashController.h"
#include "frame/VehicleManager.h"
#include "platform/audio/AudioCapture.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "tests/driving/CarExtrasFixture.h"

namespace {

struct ExhaustTest : CarExtrasFixture {
  ExhaustFlashController* exhaust = nullptr;
  void SetUp() override {
    CarExtrasFixture::SetUp();
    exhaust = In<ExhaustFlashController>(car);
    ASSERT_NE(exhaust, nullptr);
    ASSERT_FALSE(exhaust->meshRenderers.empty());
    game.RunFrame();
  }
  bool Flames() const { return exhaust->meshRenderers.front()->enabled(); }
};

TEST_F(ExhaustTest, FlamesOnlyBetween5000And5500RpmWithTheGasAtMostAQuarter) {
  // Both ends of the rpm range are included, and so is a gas of exactly 0.25.
  struct Case {
    float rpm, gas;
    bool flames;
  } const cases[] = {{4999, 0, false}, {5000, 0, true}, {5500, 0, true}, {5501, 0, false},
                     {5200, 0.25f, true}, {5200, 0.26f, false}};
  for (const Case c : cases) {
    // Half a second into the window: not yet run out, so the flames depend on rpm and gas alone,
    // yet far enough from zero for a reset to show.
    exhaust->flameTime = 0.5f;
    controller->engineRPM = c.rpm;
    controller->gasInput = c.gas;
    game.RunFrame();
    EXPECT_EQ(Flames(), c.flames) << c.rpm << " rpm, gas " << c.gas;
    if (c.gas == 0.25f) {
      EXPECT_LT(exhaust->flameTime, 0.1f) << "a quarter of gas also resets the window";
    }
  }
}

TEST_F(ExhaustTest, TheFlamesLastASecondAfterTheGasIsLiftedAndPopOnlyWithSound) {
  audio::AudioCapture capture;
  controller->engineRPM = 5200;
  controller->gasInput = 0;
  game.RunFrame();
  EXPECT_TRUE(Flames());
  EXPECT_GT(capture.Plays().size(), 0u);
  game.RunFor(1.1);
  EXPECT_FALSE(Flames());

  // The exhaust has been running with sound on, so this passes only if the setting is read again
  // later.
  prefs::PlayerPrefs::SetString("SoundIndex", "0");
  // A frame of gas resets the time used up above; without it, lifting the gas would bring no new
  // flames.
  controller->gasInput = 1;
  game.RunFrame();
  controller->gasInput = 0;
  // Cleared just before the frame that lights the flames, so the count covers that frame alone.
  capture.Clear();
  game.RunFrame();
  EXPECT_TRUE(Flames());
  EXPECT_EQ(capture.Plays().size(), 0u);
}

struct ShadowTest : CarExtrasFixture {
  engine::GameObject* shadow = nullptr;
  engine::GameObject& Ground(float top) {
    engine::GameObject& ground = world().CreateObject("Ground");
    // The box is 1 high, so its centre lies half a unit below the wanted top.
    ground.transform().localPosition = {0, top - 0.5f, 0};
    ground.AddComponent<physics::BoxCollider>().size = {50, 1, 50};
    return ground;
  }
  void SetUp() override {
    CarExtrasFixture::SetUp();
    shadow = car->GetComponent<VehicleManager>()->CarShadowPrefab.get();
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(shadow->GetComponent<CarShadowBalance>(), nullptr);
    // The car's own airborne check would hide the shadow of this car held in the air.
    car->GetComponent<VehicleManager>()->SetEnabled(false);
  }
};

TEST_F(ShadowTest, LiesOnLowGroundOnlyAndTiltsFromFiveDegrees) {
  engine::GameObject& ground = Ground(0.5f);
  car->transform().localPosition = {3, 1.5f, 4};
  game.RunFrames(2);
  // The ground's top at 0.5 plus a gap of 0.02 that keeps the shadow just above the surface.
  EXPECT_NEAR(shadow->transform().position().y, 0.52f, 1e-4);
  EXPECT_NEAR(shadow->transform().position().x, 3, 1e-4);

  const float offset = shadow->transform().position().y - car->transform().position().y;
  // Raises the top to 0.69. The offset is 0.52 - 1.5 = -0.98, so with the car at 2.5 the shadow
  // should be at 1.52, not down on the ground near 0.71.
  ground.transform().localPosition = {0, 0.69f - 0.5f, 0};
  car->transform().localPosition = {3, 2.5f, 4};
  game.RunFrames(2);
  EXPECT_NEAR(shadow->transform().position().y - 2.5f, offset, 1e-3) << "rides with the car above high ground";

  struct Case {
    float pitch;
    bool tilted;
  } const cases[] = {{-4, false}, {-5.5f, true}, {4, false}, {6, true}};
  for (const Case c : cases) {
    car->transform().localRotation = engine::Quaternion::Euler(c.pitch, 30, 0);
    game.RunFrame();
    const engine::Quaternion level = engine::Quaternion::Euler(0, 30, 0);
    const engine::Quaternion got = shadow->transform().rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot is
    // the cosine of half the angle between them: 1 when level, about 0.9988 for a tilt of 5.5
    // degrees.
    const float dot = std::abs(got.x * level.x + got.y * level.y + got.z * level.z + got.w * level.w);
    EXPECT_EQ(dot < 0.9999f, c.tilted) << "pitch " << c.pitch;
  }
  // Turns an angle from 0 to 360 into a signed one with the sign reversed: 356 stands for -4 and
  // gives 4.
  EXPECT_FLOAT_EQ(CarShadowBalance::AngleTurn(356), 4);
  EXPECT_FLOAT_EQ(CarShadowBalance::AngleTurn(4), -4);
}

}  // namespace
