/*
 * Exercises the spark burst directly, by writing the controller's speed and calling Activated with
 * a contact point instead of colliding. The tests follow a burst from its start above a speed of
 * 5, through contacts ignored while it runs, to its end or interruption. They also check that the
 * pieces go back to their starting state and can be used again.
 */
#include <gtest/gtest.h>

#include "driving/ContactSparkle.h"
#include "platform/paint/Material.h"
#include "tests/driving/CarExtrasFixture.h"

namespace {

struct SparkleTest : CarExtrasFixture {
  ContactSparkle* sparks = nullptr;
  void SetUp() override {
    CarExtrasFixture::SetUp();
    sparks = In<ContactSparkle>(car);
    ASSERT_NE(sparks, nullptr);
    game.RunFrame();
  }
  // Glow and particles have separate flags; a burst is over only when both are down.
  bool Bursting() const { return sparks->GlowActive || sparks->ParticleActive; }
};

TEST_F(SparkleTest, OnlyAContactAboveFiveStartsABurstAtTheContactPoint) {
  ASSERT_FALSE(sparks->ParentGlow->activeSelf());
  // The limit itself is excluded: 5 starts nothing and 5.01 does. No frame runs in between, so the
  // flags must change within the call.
  controller->speed = 5;
  sparks->Activated({1, 0.5f, 2});
  EXPECT_FALSE(Bursting());
  controller->speed = 5.01f;
  sparks->Activated({1, 0.5f, 2});
  EXPECT_TRUE(sparks->GlowActive);
  EXPECT_TRUE(sparks->ParticleActive);
  EXPECT_TRUE(sparks->ParentParticle->activeSelf());
  EXPECT_EQ(sparks->ParentGlow->transform().position(), (engine::Vector3{1, 0.5f, 2}));
}

TEST_F(SparkleTest, AContactDuringABurstIsIgnoredAndSlowingToFiveEndsItAFrameLater) {
  controller->speed = 30;
  sparks->Activated({0, 0, 0});
  game.RunFrame();
  // A faster contact at another point: had it restarted the burst, the glow would have moved to
  // (5, 0, 5).
  controller->speed = 200;
  sparks->Activated({5, 0, 5});
  game.RunFrame();
  EXPECT_EQ(sparks->ParentGlow->transform().position(), (engine::Vector3{0, 0, 0}));

  controller->speed = 5;
  game.RunFrame();
  EXPECT_TRUE(Bursting());
  game.RunFrame();
  EXPECT_FALSE(Bursting());
  EXPECT_FALSE(sparks->ParentGlow->activeSelf());
  EXPECT_FALSE(sparks->ParentParticle->activeSelf());
  // The end of a burst has to restore each piece's scale and clear its mark, or the next burst
  // would start from leftovers.
  for (const ContactSparkle::Contacs& c : sparks->ParticleList) {
    EXPECT_FALSE(c.Finish);
    EXPECT_EQ(c.item->transform().localScale, c.StartScale);
  }
}

TEST_F(SparkleTest, EachPieceKeepsItsOwnMaterialAcrossBurstsAndAnInterruptedBurstLeavesNothingBusy) {
  ASSERT_FALSE(sparks->GlowList.empty());
  const auto first = sparks->GlowList[0].Material;
  ASSERT_NE(first, nullptr);
  // With a single glow piece this compares with null, which the line above has already ruled out.
  EXPECT_NE(first, sparks->GlowList.size() > 1 ? sparks->GlowList[1].Material : nullptr);
  controller->speed = 40;
  sparks->Activated({0, 0, 0});
  // Three frames in, the burst is still under way when the car is switched off.
  game.RunFrames(3);
  car->SetActive(false);
  game.RunFrame();
  car->SetActive(true);
  controller->SetEnabled(false);
  EXPECT_FALSE(Bursting());
  controller->speed = 40;
  sparks->Activated({0, 0, 0});
  EXPECT_TRUE(Bursting());
  EXPECT_EQ(sparks->GlowList[0].Material, first);
  game.RunFrame();
  // The same material object has changed colour, so the second burst really animates it.
  EXPECT_NE(first->GetColor("_Color"), sparks->GlowList[0].ColorStart);
}

// A contact reported for a car switched off or on its way out (swapped out at a mission's end)
// shows nothing and starts nothing.
TEST_F(SparkleTest, AContactOnACarSwitchedOffOrGoingShowsNoBurst) {
  controller->speed = 40;
  // Destroying comes last because, unlike switching off, it cannot be undone for another round.
  for (const bool going : {false, true}) {
    if (going) {
      game.world().Destroy(car);
    } else {
      car->SetActive(false);
    }
    sparks->Activated({0, 0, 0});
    EXPECT_FALSE(Bursting()) << (going ? "going" : "switched off");
    if (!going) car->SetActive(true);
  }
  // The flags alone would not reveal a start that was tried, refused and logged.
  EXPECT_EQ(game.log().Count("couldn't be started"), 0);
}

}  // namespace
