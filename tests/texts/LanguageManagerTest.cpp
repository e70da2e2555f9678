/*
 * Checks how LanguageManager picks a language at start-up, stores its name in the preferences and
 * fills its texts from the matching column. Most tests set the device language first, then create
 * a holder and run a frame, because the choice is made by the time that frame ends; a language set
 * later does not reach the holder. The device language, the preferences and
 * LanguageManager::Instance are reached through static members, so each test, and each case of the
 * language table, begins with its own HeadlessWorld.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/AppValueController.h"
#include "platform/device/Device.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/HeadlessWorld.h"
#include "texts/LanguageManager.h"
#include "texts/TextTable.h"

namespace {

using device::SystemLanguage;

// Gives each test one world and a single way to start a holder in it. Preferences and the device
// language must be set before StartHolder, which returns only after the holder's first frame.
class LanguageManagerTest : public ::testing::Test {
 protected:
  // Creates a holder the way the start-up does and lets it start.
  LanguageManager* StartHolder() {
    // Goes through a prefab, not a plain AddComponent, so the holder passes through the same
    // creation steps as in the application.
    engine::GameObject* object = h.world().Instantiate(
        engine::MakePrefab("LanguageManager", [](engine::GameObject& root) { root.AddComponent<LanguageManager>(); }));
    LanguageManager* holder = object->GetComponent<LanguageManager>();
    h.RunFrame();
    return holder;
  }

  testing_support::HeadlessWorld h;
};

TEST(LanguageChoiceTest, TheDeviceLanguageChoosesTheColumnAndIsStored) {
  struct Case {
    SystemLanguage device;
    const char* stored;
    const char* play;
  };
  // The last three rows are languages without a column of their own, and they fall back to
  // English. The expected words are those of the text table as it stands, so a change there has to
  // be made here too.
  const Case cases[] = {
      {SystemLanguage::Turkish, "TR", "OYNA"},    {SystemLanguage::English, "EN", "PLAY"},
      {SystemLanguage::Portuguese, "PT", "JOGAR"}, {SystemLanguage::Spanish, "ES", "JUGAR"},
      {SystemLanguage::German, "DE", "SPIELEN"},  {SystemLanguage::Russian, "RU", "ИГРАТЬ"},
      {SystemLanguage::French, "FR", "JAUER"},    {SystemLanguage::Italian, "EN", "PLAY"},
      {SystemLanguage::Japanese, "EN", "PLAY"},   {SystemLanguage::Unknown, "EN", "PLAY"},
  };
  for (const Case& c : cases) {
    // Built anew in each round: a holder left from the round before would still be the Instance,
    // and the new one would give way to it.
    testing_support::HeadlessWorld world;  // a fresh start of the application
    device::Device::SetLanguage(c.device);
    engine::GameObject* object = world.world().Instantiate(
        engine::MakePrefab("LanguageManager", [](engine::GameObject& root) { root.AddComponent<LanguageManager>(); }));
    world.RunFrame();
    LanguageManager* holder = object->GetComponent<LanguageManager>();
    EXPECT_EQ(prefs::PlayerPrefs::GetString("Language"), c.stored) << c.stored;
    EXPECT_EQ(LanguageManager::Instance.get(), holder);
    EXPECT_EQ(holder->PlayText, c.play) << c.stored;
    // The title is expected to be the same in every language. Its two halves carry no space where
    // they meet, so Join has to supply it.
    EXPECT_EQ(LanguageManager::Join(holder->CityParkingText, holder->SimulatorText),
              "Kvt: ONLINE MULTIPLAYER CAR DRIVING & PARKING GAME")
        << c.stored;
  }
}

// The stored name and the device disagree on purpose: with DE stored and a French device, FR in
// the store and a French text show that the device alone decides.
TEST_F(LanguageManagerTest, TheStoredNameIsRewrittenAtEveryStartAndNeverRead) {
  prefs::PlayerPrefs::SetString("Language", "DE");
  device::Device::SetLanguage(SystemLanguage::French);
  LanguageManager* holder = StartHolder();
  EXPECT_EQ(prefs::PlayerPrefs::GetString("Language"), "FR");
  EXPECT_EQ(holder->NextText, "SUIVANT");

}

// Puts an integer under the key first, then checks both type and value, since the write at start
// has to replace an entry of another type and not be refused by it.
TEST_F(LanguageManagerTest, AValueOfAnotherTypeUnderTheKeyIsReplacedByTheName) {
  ASSERT_EQ(prefs::PlayerPrefs::SetInt("Language", 3), prefs::WriteStatus::Ok);
  StartHolder();
  EXPECT_EQ(h.store().TypeOf("Language"), prefs::ValueType::String);
  EXPECT_EQ(prefs::PlayerPrefs::GetString("Language"), "EN");
}

TEST_F(LanguageManagerTest, TheKeyNameComesFromTheConfigurationHolder) {
  // Has to exist before StartHolder, as the key has already been written when that returns.
  AppValueController& config = h.world().CreateObject("AppValueController").AddComponent<AppValueController>();
  config.LanguageSettingName = "LanguageChoice";
  device::Device::SetLanguage(SystemLanguage::Russian);
  LanguageManager* holder = StartHolder();
  EXPECT_EQ(prefs::PlayerPrefs::GetString("LanguageChoice"), "RU");
  EXPECT_EQ(holder->PlayText, "ИГРАТЬ");
}

TEST_F(LanguageManagerTest, EveryTextIsFilledFromTheChosenColumn) {
  device::Device::SetLanguage(SystemLanguage::German);
  LanguageManager* holder = StartHolder();
  const TextTable& table = TextTable::Game();
  // Fields pairs each name with a pointer to the member, so a text added to that list is checked
  // here without a change to the test. Text(name) must agree with the member read directly.
  for (const auto& [name, member] : LanguageManager::Fields()) {
    // The title halves are left out here; the device language test and the last test check them
    // against fixed words.
    if (name == "CityParkingText" || name == "SimulatorText") continue;
    EXPECT_EQ(holder->*member, table.Named(name, LanguageList::DE)) << name;
    EXPECT_EQ(holder->Text(name), holder->*member) << name;
  }
  EXPECT_EQ(holder->RentDriveText, "");
  EXPECT_EQ(holder->PlayerListText, "SPIELER LİST");
  EXPECT_EQ(holder->CareerTipText.size(), 1u);
  EXPECT_EQ(holder->DriftTipText.size(), 2u);
  EXPECT_EQ(holder->FreeTipText.size(), 2u);
  // Names and descriptions have the same length, so one achievement index can serve both lists.
  EXPECT_EQ(holder->AchievementsNameText.size(), 31u);
  EXPECT_EQ(holder->AchievementsDescText.size(), 31u);
  EXPECT_EQ(holder->LoadingTipsText.size(), 13u);
  EXPECT_EQ(holder->LoadingTipsText[0], "Vergiss nicht, die täglichen Belohnungen zu bekommen!");
  EXPECT_EQ(holder->AchievementsNameText[0], "ONLINE");
  EXPECT_EQ(holder->ModeDescriptionTexts[0][0], "Komme innerhalb der angegebenen Zeit am Ziel an");
  // rfind with start 0 can match only at the front, so this tests a prefix. Indexes count from 0
  // and the shown parts from 1, hence [1] is "Teil 2".
  EXPECT_EQ(holder->ModeStoryTexts[0][1].rfind("Teil 2: ", 0), 0u);
}

TEST_F(LanguageManagerTest, ReadersByIndexAndCell) {
  device::Device::SetLanguage(SystemLanguage::English);
  LanguageManager* holder = StartHolder();
  EXPECT_EQ(LanguageManager::At(holder->DriftTipText, 0), "WATCH ADS TO UNLOCK DRIFT MODE");
  EXPECT_EQ(LanguageManager::At(holder->DriftTipText, 1), "DRIFT FREELY AND PUSH YOUR LIMITS");
  // The leading space belongs to the stored text and shows that it is handed out untrimmed.
  EXPECT_EQ(LanguageManager::At(holder->AchievementsDescText, 12), " Win first time in crown mode");
  EXPECT_EQ(LanguageManager::At(holder->ModeDescriptionTexts, 0, 12),
            "Obey the traffic rules. Stop at the red light. Signal before make turns.");
  EXPECT_EQ(LanguageManager::At(holder->ModeDescriptionTexts, 3, 10), "Lose of the cars on your tail!");
  // A season is counted from 0 and shown from 1, so season 0 reads "SEASON 1". Join separates its
  // parts, while the player name below is plain concatenation with no gap.
  EXPECT_EQ(LanguageManager::Join(holder->SeasonText, std::to_string(0 + 1)), "SEASON 1");
  EXPECT_EQ(holder->DriverText + std::to_string(1234), "Player1234");
  // Out of range: badge ids, stories and levels come from stored and downloaded records.
  EXPECT_EQ(LanguageManager::At(holder->AchievementsNameText, -1), "");
  // Valid indexes run from 0 to 30 in a list of 31 entries, as counted in the German test, so 31
  // is the first one past the end.
  EXPECT_EQ(LanguageManager::At(holder->AchievementsNameText, 31), "");
  EXPECT_EQ(LanguageManager::At(holder->AchievementsNameText, 27), "");
  EXPECT_EQ(LanguageManager::At(holder->AchievementsDescText, 28), "");
  EXPECT_EQ(LanguageManager::At(holder->ModeStoryTexts, 0, 20), "");
  EXPECT_EQ(LanguageManager::At(holder->ModeStoryTexts, 4, 0), "");
  EXPECT_EQ(LanguageManager::At(holder->ModeStoryTexts, -1, 0), "");
  EXPECT_EQ(holder->Text("NoSuchText"), "");
}

TEST_F(LanguageManagerTest, ACopyFromALaterMenuLoadDestroysItselfAndIsNeverRead) {
  device::Device::SetLanguage(SystemLanguage::Turkish);
  LanguageManager* first = StartHolder();
  ASSERT_EQ(first->PlayText, "OYNA");
  // The first holder has to outlive a change of scene; that is why a later menu load can meet it
  // with a second copy.
  EXPECT_TRUE(first->gameObject().IsPersistent());

  // Changed between the two holders so that a copy which did choose a language would show itself,
  // by ES in the store or by a Spanish text.
  device::Device::SetLanguage(SystemLanguage::Spanish);
  engine::GameObject* object = h.world().Instantiate(
      engine::MakePrefab("LanguageManager", [](engine::GameObject& root) { root.AddComponent<LanguageManager>(); }));
  // Held by Ref, which turns false once the object is destroyed; a raw pointer could not be tested
  // after that.
  engine::Ref<LanguageManager> copy = object->GetComponent<LanguageManager>();
  EXPECT_EQ(LanguageManager::Instance.get(), first);
  // The copy's removal is checked only after these frames, while the Instance must already be
  // right before them.
  h.RunFrames(2);
  EXPECT_FALSE(copy);
  EXPECT_EQ(LanguageManager::Instance.get(), first);
  EXPECT_EQ(first->PlayText, "OYNA");
  EXPECT_EQ(prefs::PlayerPrefs::GetString("Language"), "TR");
}

// Calls CheckLanguage by hand on a holder that has not had a frame. Running one first would let
// the start-up write a proper language name over "xx", and the unknown name would never be met.
TEST_F(LanguageManagerTest, AStoredTextWithNoLanguageNameFillsOnlyTheTitle) {
  engine::GameObject& object = h.world().CreateObject("holder");
  LanguageManager& holder = object.AddComponent<LanguageManager>();
  prefs::PlayerPrefs::SetString("Language", "xx");
  holder.CheckLanguage();
  EXPECT_EQ(holder.PlayText, "");
  EXPECT_EQ(holder.CityParkingText, "Kvt: ONLINE MULTIPLAYER CAR DRIVING");
  EXPECT_EQ(holder.SimulatorText, "& PARKING GAME");
}

}  // namespace
