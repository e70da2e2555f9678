/*
 * Checks that the JSON field list of each record in a table names the record's members completely,
 * once and in declaration order. json::FieldListFault inspects one type and returns an empty
 * string for a sound list or a text saying what is wrong. The first test runs it over the game's
 * records. The second runs it over small structs, some with one deliberate fault, so that an empty
 * answer in the first test is known to mean something.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/AppValuePlayerRecord.h"
#include "frame/DefaultModifications.h"
#include "frame/Info.h"
#include "frame/Modification.h"
#include "frame/VehicleData.h"
#include "frame/VehicleDataset.h"
#include "garage/DecalStates.h"
#include "modes/ModeStoriesController.h"
#include "modes/ParkLevelController.h"
#include "multiplayer/PlayerData.h"
#include "platform/json/FieldListCheck.h"
#include "services/Achievements.h"

namespace {

// A member missing from its record's list is neither stored nor read back, without a word.
TEST(RecordFieldListTest, EveryRecordListsEachOfItsMembersOnceInOrder) {
  struct Case {
    // Printed on failure, since a fault text such as "2 members, 1 of them listed" does not say
    // which record it is about.
    const char* record;
    // Each row points at its own instantiation of the template, which lets one loop go through
    // unrelated types.
    std::string (*fault)();
  };
  // Nothing gathers the types by itself: a record without a row here is not checked by this test,
  // so a new record needs a row of its own.
  const Case cases[] = {
      {"AppValuePlayerRecord::PlayerData", json::FieldListFault<AppValuePlayerRecord::PlayerData>},
      {"Colors", json::FieldListFault<Colors>},
      {"Decals", json::FieldListFault<Decals>},
      {"ColorShaderProperties", json::FieldListFault<ColorShaderProperties>},
      {"ColorSystem", json::FieldListFault<ColorSystem>},
      {"Wheels", json::FieldListFault<Wheels>},
      {"WheelsColors", json::FieldListFault<WheelsColors>},
      {"WheelsSetMaterials", json::FieldListFault<WheelsSetMaterials>},
      {"WheelColorSets", json::FieldListFault<WheelColorSets>},
      {"WheelSystem", json::FieldListFault<WheelSystem>},
      {"Spoilers", json::FieldListFault<Spoilers>},
      {"SpoilerSystem", json::FieldListFault<SpoilerSystem>},
      {"Roofs", json::FieldListFault<Roofs>},
      {"RoofSystems", json::FieldListFault<RoofSystems>},
      {"Neons", json::FieldListFault<Neons>},
      {"NeonSystems", json::FieldListFault<NeonSystems>},
      {"DefaultModifications", json::FieldListFault<DefaultModifications>},
      {"Info", json::FieldListFault<Info>},
      {"Modification", json::FieldListFault<Modification>},
      {"VehicleData", json::FieldListFault<VehicleData>},
      {"VehicleDataset", json::FieldListFault<VehicleDataset>},
      {"DecalState", json::FieldListFault<DecalState>},
      {"DecalStates", json::FieldListFault<DecalStates>},
      {"ModeStoriesController::PoliceSpawner", json::FieldListFault<ModeStoriesController::PoliceSpawner>},
      {"ModeStoriesController::ModeMissions", json::FieldListFault<ModeStoriesController::ModeMissions>},
      {"ModeStoriesController::SaveLevelDatas", json::FieldListFault<ModeStoriesController::SaveLevelDatas>},
      {"ModeStoriesController::ModeRule", json::FieldListFault<ModeStoriesController::ModeRule>},
      {"ModeStoriesController::ModeStoriesCategory", json::FieldListFault<ModeStoriesController::ModeStoriesCategory>},
      {"ModeStoriesController::ModeStories", json::FieldListFault<ModeStoriesController::ModeStories>},
      {"ParkLevelController::Obstacles", json::FieldListFault<ParkLevelController::Obstacles>},
      {"ParkLevelController::SaveLevelDatas", json::FieldListFault<ParkLevelController::SaveLevelDatas>},
      {"ParkLevelController::ModeRule", json::FieldListFault<ParkLevelController::ModeRule>},
      {"ParkLevelController::GameModeCategory", json::FieldListFault<ParkLevelController::GameModeCategory>},
      {"ParkLevelController::ParkSystem", json::FieldListFault<ParkLevelController::ParkSystem>},
      {"PlayerData", json::FieldListFault<PlayerData>},
      {"Achievements", json::FieldListFault<Achievements>},
      {"AchievementDataset", json::FieldListFault<AchievementDataset>},
  };
  // EXPECT rather than ASSERT, so one faulty record does not hide the faults of those after it.
  for (const Case& c : cases) EXPECT_EQ(c.fault(), "") << c.record;
}

// The check itself: a member left out, one listed twice, two under one name; one said to be
// kept only while running is not missing.
struct Whole {
  int a = 0;
  std::string b;
  template <class V>
  void Fields(V& v) {
    v("a", a);
    v("b", b);
  }
};
// b is declared but never visited, which gives the count of two members with one listed.
struct LeftOut {
  int a = 0;
  std::string b;
  template <class V>
  void Fields(V& v) {
    v("a", a);
  }
};
// Two calls for two members, so the count alone looks right. The second call visits a again under
// the name "b", and only comparing which member is visited shows it.
struct Twice {
  int a = 0;
  std::string b;
  template <class V>
  void Fields(V& v) {
    v("a", a);
    v("b", a);
  }
};
// One member listed and one declared as not stored add up to the two members, so nothing counts as
// missing.
struct RunningOnly {
  int a = 0;
  std::string b;
  template <class V>
  void Fields(V& v) {
    v("a", a);
  }
  template <class V>
  void NotStored(V& v) {
    // Passed without a name, because a member that is not stored needs no key.
    v(b);
  }
};
// Both members are visited, in order, so count and order are right and only the repeated key is at
// fault.
struct OneName {
  int a = 0;
  std::string b;
  template <class V>
  void Fields(V& v) {
    v("a", a);
    v("a", b);
  }
};

// The texts are compared whole, so a change of wording in the check has to be made here too.
TEST(RecordFieldListTest, TheCheckFindsEachKindOfFault) {
  EXPECT_EQ(json::FieldListFault<Whole>(), "");
  EXPECT_EQ(json::FieldListFault<LeftOut>(), "2 members, 1 of them listed");
  EXPECT_EQ(json::FieldListFault<RunningOnly>(), "");
  EXPECT_EQ(json::FieldListFault<Twice>(), "\"b\" is listed out of declaration order, or twice");
  EXPECT_EQ(json::FieldListFault<OneName>(), "the name \"a\" is listed twice");
}

}  // namespace
