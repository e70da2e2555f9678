// The customization hub opens one panel at a time and shows its captions.
#include <gtest/gtest.h>

#include <string>

#include "garage/CameraRotate.h"
#include "garage/UIModificationMain.h"
#include "garage/UIModificationParts.h"
#include "garage/UIModificationTuning.h"
#include "tests/garage/ModificationFixture.h"
#include "texts/LanguageManager.h"

namespace {

using modification_test::ModificationFixture;

struct HubTest : ModificationFixture {};

TEST_F(HubTest, EachButtonReplacesTheHubByItsPanelAndBackReturnsToANewHub) {
  StartGarage();
  Open(UIPrefabNames::UIModificationMain);
  auto* hub = ScreenComponent<UIModificationMain>();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(hub->PartsText->text, LanguageManager::Instance->PartsText);
  EXPECT_EQ(hub->TuningText->text, LanguageManager::Instance->TuningText);
  EXPECT_EQ(hub->PaintText->text, LanguageManager::Instance->PaintText);

  ASSERT_TRUE(Press("PartsButton"));
  game.RunFor(1);
  ASSERT_NE(ScreenComponent<UIModificationParts>(), nullptr);
  EXPECT_EQ(UIManager::Instance->UIPrefabCreateTransform->transform().childCount(), 1);
  ASSERT_TRUE(Press("BackButton"));
  game.RunFor(1);
  ASSERT_NE(ScreenComponent<UIModificationMain>(), nullptr);

  ASSERT_TRUE(Press("TuningButton"));
  game.RunFor(1);
  ASSERT_NE(ScreenComponent<UIModificationTuning>(), nullptr);
}

TEST_F(HubTest, BackFromThePartsPanelTheCameraReturnsToTheMenuPreset) {
  StartGarage();
  Open(UIPrefabNames::UIModificationMain);
  ASSERT_TRUE(Press("PartsButton"));
  game.RunFor(1);
  CameraRotate* orbit = GarageManager::Instance->Orbit();
  ASSERT_NE(orbit, nullptr);
  // The parts panel opens on the spoilers and aims at the car's spoiler mount.
  EXPECT_FLOAT_EQ(orbit->targetMaxDistance, 5);
  // The car rests on its springs, so the mount may have moved a hair since the camera aimed.
  const engine::Vector3 mount = Car().SpoilerParent->transform().position();
  EXPECT_NEAR(orbit->targetPos.x, mount.x, 0.01f);
  EXPECT_NEAR(orbit->targetPos.y, mount.y, 0.01f);
  EXPECT_NEAR(orbit->targetPos.z, mount.z, 0.01f);
  ASSERT_TRUE(Press("BackButton"));
  game.RunFor(1);
  EXPECT_FLOAT_EQ(orbit->targetMaxDistance, 14);
  EXPECT_FLOAT_EQ(orbit->targetMinDistance, 14);
  EXPECT_EQ(orbit->targetPos, orbit->targetObjectStartPos);
}

}  // namespace
