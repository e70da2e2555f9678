// The collection store: wake-up build, versions, uploads, catalogue and backend merges,
// selection and test drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "garage/GarageManager.h"
#include "platform/prefs/UnreadableBackups.h"
#include "tests/frame/VehicleDatasetFixture.h"

namespace {

using prefs::PlayerPrefs;

class VehicleDatasetManagerTest : public VehicleDatasetFixture {};

// The catalogue gives this car as owned. kSportCar starts unowned, so wherever a test finds it
// bought, that came from the test's own data.
constexpr VehicleID kFirstCar = VehicleID::ALVESSA_PICO_2012;
constexpr VehicleID kSportCar = VehicleID::GRUNTHAL_TX9_2020;

TEST_F(VehicleDatasetManagerTest, FirstRunStoresTheCatalogueThenTheMergeWithoutUploading) {
  // The login comes first so that the missing upload checked below cannot be explained by a
  // missing login.
  Login();
  auto& m = Make();
  h.RunFrames(3);
  // The catalogue was the stored and current collection when the merge ran.
  EXPECT_TRUE(h.log().Contains("currentVehicleDataset->VehicleCatalogue"));
  const VehicleDataset stored = Stored();
  // The wake-up stores the merged collection before the sort relabels the one in memory, so the
  // two labels differ until the next save.
  EXPECT_EQ(stored.VehicleDatasetName, "CheakingVehicleDataSet");
  EXPECT_EQ(stored.VehicleDatasetVersion, 0);
  EXPECT_EQ(stored.VehicleData.size(), 58u);
  EXPECT_TRUE(Uploads().empty());
  EXPECT_EQ(m.currentVehicleDataset.VehicleDatasetName, "SortedVehicles");
  // A first run stays at version 0, whereas a start from a stored collection raises the version by
  // one, as the next test shows.
  EXPECT_EQ(m.currentVehicleDataset.VehicleDatasetVersion, 0);
  ASSERT_EQ(m.currentVehicleDataset.VehicleData.size(), m.VehicleSort.size());
  for (size_t i = 0; i < m.VehicleSort.size(); ++i) {
    EXPECT_EQ(m.currentVehicleDataset.VehicleData[i].vehicleID, m.VehicleSort[i]);
  }
  EXPECT_FALSE(h.log().Contains("isHaveNewCar"));
}

TEST_F(VehicleDatasetManagerTest, StartWithVersionSevenStoresAndUploadsEightThenNineAtTheNextSave) {
  Store(StoredAt(7, "SortedVehicles"));
  Login();
  auto& m = Make();
  h.RunFrames(3);  // uploads leave after the frame that stored them
  ASSERT_EQ(UploadedVersions(), std::vector<int>{8});
  // The upload carries the label of the sorted collection although the text stored during the
  // wake-up still has the earlier one; both are version 8.
  EXPECT_EQ(Uploads()[0].VehicleDatasetName, "SortedVehicles");
  EXPECT_EQ(Stored().VehicleDatasetVersion, 8);
  EXPECT_EQ(Stored().VehicleDatasetName, "CheakingVehicleDataSet");
  EXPECT_EQ(m.currentVehicleDataset.VehicleDatasetName, "SortedVehicles");
  EXPECT_EQ(m.currentVehicleDataset.VehicleDatasetVersion, 8);

  // A later save raises the version from 8 to 9 and writes the collection in its sorted form, so
  // the stored label and the record order change with it.
  m.SaveModificationTuning(Name(kFirstCar), 2, 3, 0.2f, 0.3f);
  h.RunFrames(2);
  EXPECT_EQ(UploadedVersions(), (std::vector<int>{8, 9}));
  EXPECT_EQ(Stored().VehicleDatasetVersion, 9);
  EXPECT_EQ(Stored().VehicleDatasetName, "SortedVehicles");
  EXPECT_EQ(Stored().VehicleData.front().vehicleID, m.VehicleSort.front());
}

TEST_F(VehicleDatasetManagerTest, UploadWaitsForTheLogin) {
  Store(StoredAt(2));
  Make();
  h.RunFrames(5);
  EXPECT_TRUE(Uploads().empty());
  // The waiting upload is held, not dropped: version 3, made from the stored 2 at the wake-up,
  // goes out once the login arrives.
  Login();
  h.RunFrames(2);
  EXPECT_EQ(UploadedVersions(), std::vector<int>{3});
}

TEST_F(VehicleDatasetManagerTest, ACatalogueCarMissingFromTheStoredCollectionIsAppendedAndLogged) {
  VehicleDataset stored = StoredAt(4);
  // Removing the record imitates a collection that was stored before the catalogue gained this
  // car.
  std::erase_if(stored.VehicleData, [](const VehicleData& c) { return c.vehicleID == kSportCar; });
  stored.VehicleData[0].isBuy = true;
  Store(stored);
  auto& m = Make();
  EXPECT_EQ(h.log().Count("currentVehicleDataset->isHaveNewCar->"), 1);
  EXPECT_TRUE(h.log().Contains("currentVehicleDataset->isHaveNewCar->GRUNTHAL_TX9_2020"));
  ASSERT_EQ(m.currentVehicleDataset.VehicleData.size(), 58u);
  const VehicleData* added = Find(m.currentVehicleDataset, kSportCar);
  ASSERT_NE(added, nullptr);
  const VehicleData* source = Find(Catalogue(), kSportCar);
  // Comparing the written text covers all members that are saved, without needing an equality
  // operator on the record.
  EXPECT_EQ(json::Write(*added), json::Write(*source));
  EXPECT_EQ(Find(Stored(), kSportCar)->VehiclePrice, source->VehiclePrice);
}

TEST_F(VehicleDatasetManagerTest, RecordOlderThanPaintTakesTheFactoryLookAndWheel) {
  VehicleDataset stored = StoredAt(1);
  // StoredAt copies the catalogue, where a record sits at its enumeration value, so the cast is a
  // valid position. The manager's own collection follows VehicleSort after the wake-up, so records
  // are looked up there with Find.
  Modification& old = stored.VehicleData[static_cast<size_t>(kSportCar)].modification;
  old = Modification{};  // as written before paint existed
  old.BuyedColorList = {"FreeColorRedPaint"};
  old.CurrentColorName = "FreeColorRedPaint";
  old.CamberFrontValue = 4;
  Store(stored);
  auto& m = Make();
  const Modification& merged = ModOf(m.currentVehicleDataset, kSportCar);
  const Modification& factory = ModOf(Catalogue(), kSportCar);
  // What the old record lacked, such as paint, heights and wheel, is filled in, while the colour
  // name and camber it did hold are kept.
  EXPECT_EQ(merged.currentColorMainColor, factory.defaultColorMainColor);
  EXPECT_EQ(merged.currentColorReflectionValue, factory.defaultColorReflectionValue);
  EXPECT_EQ(merged.defaultColorOuterColor, factory.defaultColorOuterColor);
  EXPECT_EQ(merged.FrontHeightValue, 0.1f);
  EXPECT_EQ(merged.RearHeightValue, 0.1f);
  EXPECT_EQ(merged.CurrentWheelName, "Wheel_GRUNTHAL_TX9");
  EXPECT_EQ(merged.BuyedWheelList, std::vector<std::string>{"Wheel_GRUNTHAL_TX9"});
  EXPECT_EQ(merged.CurrentColorName, "FreeColorRedPaint");
  EXPECT_EQ(merged.CamberFrontValue, 4.0f);
  // Others untouched.
  EXPECT_EQ(json::Write(ModOf(m.currentVehicleDataset, kFirstCar)), json::Write(ModOf(Catalogue(), kFirstCar)));
}

TEST_F(VehicleDatasetManagerTest, PaintSavedAtReflectionZeroSurvivesARestart) {
  auto& first = Make();
  auto& working = first.defaultModifications.colorSystem.currentColorShaderProperties;
  working.ShaderMainColor = {0.2f, 0.4f, 0.6f, 1};
  working.ShaderOuterColor = {0.9f, 0.1f, 0.1f, 1};
  // Zero is a legal choice for the player but also the mark of a record older than paint. The
  // store therefore writes a tiny positive value, at most 0.001; with a plain 0 the next start
  // would replace the paint and wheel with the factory ones.
  working.ShaderReflectionValue = 0;
  first.SaveModificationColorAdvanced(Name(kSportCar), true, false, false, "", {}, "");
  first.SaveModificationWheel(Name(kSportCar), "Wheel_SCHWARZPFEIL", 2);
  first.SaveModificationTuning(Name(kSportCar), 1, 2, 0.25f, 0.3f);
  EXPECT_EQ(working.ShaderReflectionValue, 0.0f);  // the working value is left alone
  Quit(first);

  // The first manager is gone, so this one wakes from the stored text and the checks below see
  // what was really written.
  auto& again = Make();
  const Modification& m = ModOf(again.currentVehicleDataset, kSportCar);
  EXPECT_TRUE(m.ColorPaintActive);
  EXPECT_EQ(m.currentColorMainColor, (engine::Color{0.2f, 0.4f, 0.6f, 1}));
  EXPECT_EQ(m.currentColorOuterColor, (engine::Color{0.9f, 0.1f, 0.1f, 1}));
  EXPECT_GT(m.currentColorReflectionValue, 0.0f);
  EXPECT_LE(m.currentColorReflectionValue, 0.001f);
  EXPECT_EQ(m.CurrentWheelName, "Wheel_SCHWARZPFEIL");
  EXPECT_EQ(m.wheelColorMaterialIndex, 2);
  EXPECT_EQ(m.FrontHeightValue, 0.25f);
  EXPECT_EQ(m.RearHeightValue, 0.3f);
}

TEST_F(VehicleDatasetManagerTest, BackendCopyAddsItsOwnershipAndTheLooksOnlyItChanged) {
  struct Case {
    int remoteVersion;
    int storedVersion;  // the higher of both plus one, so another device's copy never outranks it
  };
  Login();
  // The local collection wakes at 6, so the three remote versions lie below, level with and above
  // it: max(5, 6) + 1 = 7, max(6, 6) + 1 = 7 and max(9, 6) + 1 = 10.
  for (const Case c : {Case{5, 7}, Case{6, 7}, Case{9, 10}}) {
    SCOPED_TRACE(c.remoteVersion);
    // Fresh asserts that no manager is alive, which is why each round ends with Quit. It leaves
    // the login in place.
    Fresh();
    Store(StoredAt(5));  // wakes at 6
    auto& m = Make();
    h.RunFrame();
    ASSERT_EQ(m.currentVehicleDataset.VehicleDatasetVersion, 6);
    // Whatever the start itself sent is dropped here, so the list checked below holds just the
    // upload of the merge.
    playfab->sentUserData.clear();

    VehicleDataset remote = StoredAt(c.remoteVersion);
    VehicleData& car = remote.VehicleData[static_cast<size_t>(kSportCar)];
    car.isBuy = true;
    car.VehiclePrice = 1;  // not taken: only ownership and customization come over
    car.modification.CurrentSpoilerName = "Spoiler_4";
    car.modification.BuyedSpoilerList = {"Spoiler_4"};
    // Erasing moves the records behind position 3, so the reference `car` must not be used after
    // this line and positions no longer match the enumeration.
    remote.VehicleData.erase(remote.VehicleData.begin() + 3);  // a car the remote copy lacks
    m.PlayfabGetData(json::Write(remote));
    h.RunFrames(2);  // the upload leaves after the frame that stored it

    EXPECT_EQ(UploadedVersions(), std::vector<int>{c.storedVersion});
    EXPECT_EQ(Stored().VehicleDatasetVersion, c.storedVersion);
    EXPECT_EQ(m.currentVehicleDataset.VehicleDatasetVersion, c.storedVersion);
    const VehicleData* mine = Find(m.currentVehicleDataset, kSportCar);
    ASSERT_NE(mine, nullptr);
    // A car or part bought on either side stays bought, whichever copy is newer.
    EXPECT_TRUE(mine->isBuy);
    // Only the backend's copy changed the spoiler since the catalogue: its choice, whichever
    // copy is newer.
    EXPECT_EQ(mine->modification.CurrentSpoilerName, "Spoiler_4");
    EXPECT_NE(mine->VehiclePrice, 1);
    EXPECT_TRUE(Find(Stored(), kSportCar)->isBuy);
    EXPECT_TRUE(m.CheckModificationSpoilerBuyed(Name(kSportCar), "Spoiler_4"));
    // A car that the remote copy lacks is not removed from the local collection.
    EXPECT_EQ(m.currentVehicleDataset.VehicleData.size(), 58u);
    Quit(m);
  }
}

TEST_F(VehicleDatasetManagerTest, MergedPurchasesSurviveTheNextMenuLoad) {
  Store(StoredAt(5));
  Login();
  auto& live = Make();
  VehicleDataset remote = StoredAt(9);
  remote.VehicleData[static_cast<size_t>(kSportCar)].isBuy = true;
  live.PlayfabGetData(json::Write(remote));
  h.RunFrame();

  // The menu scene loads again: the start-up makes another copy, which stores what is stored.
  Make();
  h.RunFrames(2);
  // Fails if the merge changed just the collection in memory: the second copy wakes from the
  // stored text and would store and upload it without the purchase.
  EXPECT_TRUE(Find(Stored(), kSportCar)->isBuy);
  EXPECT_TRUE(Find(Uploads().back(), kSportCar)->isBuy);
}

TEST_F(VehicleDatasetManagerTest, ARentalFromTheBackendComesBackAsARentalWithItsStamp) {
  Store(StoredAt(3));
  auto& m = Make();
  VehicleDataset remote = StoredAt(4);
  VehicleData& rented = remote.VehicleData[static_cast<size_t>(kSportCar)];
  rented.isBuy = true;
  rented.RentDriveAdsActive = true;
  rented.RentDriveAdsDayTime = "2024-03-01";
  VehicleData& bought = remote.VehicleData[static_cast<size_t>(kFirstCar)];
  // A stamp without the active flag is not a rental, so neither the stamp nor a preference key for
  // this car may come over.
  bought.RentDriveAdsDayTime = "ignored";
  m.PlayfabGetData(json::Write(remote));

  const VehicleData* car = Find(m.currentVehicleDataset, kSportCar);
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->isBuy);
  EXPECT_TRUE(car->RentDriveAdsActive);
  EXPECT_EQ(car->RentDriveAdsDayTime, "2024-03-01");
  // The stamp is kept twice, in the record and under its own key made of RentDriveActive_ and the
  // car name, and the merge has to write both.
  EXPECT_EQ(PlayerPrefs::GetString("RentDriveActive_GRUNTHAL_TX9_2020"), "2024-03-01");
  EXPECT_TRUE(Find(Stored(), kSportCar)->RentDriveAdsActive);
  EXPECT_EQ(Find(m.currentVehicleDataset, kFirstCar)->RentDriveAdsDayTime, "");
  EXPECT_FALSE(PlayerPrefs::HasKey("RentDriveActive_ALVESSA_PICO_2012"));
}

TEST_F(VehicleDatasetManagerTest, ACarBoughtElsewhereEndsTheLocalRentalSoTheRentalCheckKeepsIt) {
  VehicleDataset local = StoredAt(3);
  VehicleData& rentedHere = local.VehicleData[static_cast<size_t>(kSportCar)];
  rentedHere.isBuy = true;
  rentedHere.RentDriveAdsActive = true;
  rentedHere.RentDriveAdsDayTime = "2024-03-01";
  Store(local);
  // The local rental is set up in both places, record and key. A permanent purchase has to clear
  // both, or a leftover stamp would still mark the car as rented.
  PlayerPrefs::SetString("RentDriveActive_GRUNTHAL_TX9_2020", "2024-03-01");
  auto& m = Make();
  VehicleDataset remote = StoredAt(4);
  remote.VehicleData[static_cast<size_t>(kSportCar)].isBuy = true;  // bought for good on another device
  m.PlayfabGetData(json::Write(remote));

  const VehicleData* car = Find(m.currentVehicleDataset, kSportCar);
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->isBuy);
  EXPECT_FALSE(car->RentDriveAdsActive);
  EXPECT_EQ(car->RentDriveAdsDayTime, "");
  EXPECT_FALSE(PlayerPrefs::HasKey("RentDriveActive_GRUNTHAL_TX9_2020"));
  EXPECT_FALSE(Find(Stored(), kSportCar)->RentDriveAdsActive);
}

TEST_F(VehicleDatasetManagerTest, BrokenDownloadIsIgnoredWithALogLine) {
  Store(StoredAt(3));
  Login();
  auto& m = Make();
  const std::string before = StoredText();
  playfab->sentUserData.clear();
  // The texts fail in different ways: empty, malformed, an array instead of an object, no car
  // list, and a car list that is a number. The fourth also names version 99, which must not be
  // taken over.
  for (const char* text : {"", "{broken", "[]", R"({"VehicleDatasetVersion": 99})", R"({"VehicleData": 3})"}) {
    h.log().Clear();
    m.PlayfabGetData(text);
    EXPECT_TRUE(h.log().Contains("PlayfabGetData -> VehicleDatasetManager -> downloaded collection ignored")) << text;
  }
  EXPECT_EQ(StoredText(), before);
  EXPECT_TRUE(playfab->sentUserData.empty());
  // The stored 3 became 4 at the wake-up, and the refused downloads add nothing to it.
  EXPECT_EQ(m.currentVehicleDataset.VehicleDatasetVersion, 4);
}

TEST_F(VehicleDatasetManagerTest, DownloadWithABadRecordMergesTheRest) {
  Store(StoredAt(3));
  auto& m = Make();
  const std::string good = json::Write(StoredAt(9).VehicleData[static_cast<size_t>(kSportCar)]);
  std::string sport = good;
  // The 13 characters are the length of the text searched for, in the compact form the JSON writer
  // produces. If that text were absent, replace would throw on the npos position.
  sport.replace(sport.find("\"isBuy\":false"), 13, "\"isBuy\":true");
  // Id 77 lies beyond the 58 cars. The bad record stands first, so the merge has to carry on past
  // it to reach the sport car.
  m.PlayfabGetData(R"({"VehicleDatasetVersion": 9, "VehicleData": [{"vehicleID": 77, "isBuy": true}, )" + sport + "]}");
  EXPECT_TRUE(h.log().Contains("PlayfabGetData -> VehicleDatasetManager -> downloaded record left out (VehicleData[0]"));
  EXPECT_TRUE(Find(m.currentVehicleDataset, kSportCar)->isBuy);
  EXPECT_EQ(m.currentVehicleDataset.VehicleData.size(), 58u);
}

TEST_F(VehicleDatasetManagerTest, BrokenStoredTextIsKeptAsideAndTheCollectionStartsFromTheCatalogue) {
  Login();
  // The last text is valid JSON but has no car list, and it counts as unreadable as well; its
  // version 12 is not carried over.
  for (const char* text : {"{not json", "[1,2]", R"({"VehicleDatasetVersion": 12})"}) {
    SCOPED_TRACE(text);
    Fresh();
    ASSERT_EQ(PlayerPrefs::SetString("VehicleDataset", text), prefs::WriteStatus::Ok);
    auto& m = Make();
    h.RunFrames(2);
    // The text must be put aside before the fresh collection is stored under the same key, since
    // that store overwrites it.
    EXPECT_EQ(PlayerPrefs::GetString(VehicleDatasetManager::kVehicleDatasetBackupKey), text);
    EXPECT_TRUE(h.log().Contains("GetParkSystem -> VehicleDatasetManager -> stored collection unreadable"));
    EXPECT_EQ(m.currentVehicleDataset.VehicleData.size(), 58u);
    EXPECT_EQ(m.currentVehicleDataset.VehicleDatasetVersion, 0);
    EXPECT_TRUE(Find(m.currentVehicleDataset, kFirstCar)->isBuy);
    // Nothing of it reaches the backend, whose copy may still hold the player's cars.
    EXPECT_TRUE(Uploads().empty());
    Quit(m);
  }
}

TEST_F(VehicleDatasetManagerTest, EachBrokenStartKeepsItsTextBesideTheLastTwo) {
  // Traced with the newest first, the kept list grows from first to second, first; the repeat
  // changes nothing; then it is third, second, first, and finally fourth, third, second.
  const std::vector<std::string> broken = {"{first", "{second", "{second", "{third", "{fourth"};
  for (const std::string& text : broken) {
    ASSERT_EQ(PlayerPrefs::SetString("VehicleDataset", text), prefs::WriteStatus::Ok);
    // The start replaces the broken text with a readable collection, so each round has to write
    // its own text again. Quit clears the manager so that the next Make really wakes from the
    // store.
    Quit(Make());
  }
  // The newest first; a text seen twice is kept once; the oldest went when a fourth came.
  EXPECT_EQ(prefs::UnreadableBackups::Kept(VehicleDatasetManager::kVehicleDatasetBackupKey),
            (std::vector<std::string>{"{fourth", "{third", "{second"}));
}

TEST_F(VehicleDatasetManagerTest, ABadFieldInABoughtCarKeepsItOwned) {
  VehicleDataset stored = StoredAt(3);
  stored.VehicleData[static_cast<size_t>(kSportCar)].isBuy = true;
  stored.VehicleData[static_cast<size_t>(kSportCar)].modification.CurrentSpoilerName = "Spoiler_3";
  std::string text = json::Write(stored);
  const std::string sport = json::Write(stored.VehicleData[static_cast<size_t>(kSportCar)]);
  std::string damaged = sport;
  // The array, 27 characters with its member name, becomes a string, so this one field is
  // unreadable while the JSON around it stays valid.
  damaged.replace(damaged.find("\"ColorDecalTextureBytes\":[]"), 27, "\"ColorDecalTextureBytes\":\"??\"");
  // The record is found by its own written text, so the damage lands in the sport car and in no
  // other record.
  text.replace(text.find(sport), sport.size(), damaged);
  ASSERT_EQ(PlayerPrefs::SetString("VehicleDataset", text), prefs::WriteStatus::Ok);
  auto& m = Make();
  const VehicleData* car = Find(m.currentVehicleDataset, kSportCar);
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->isBuy);
  EXPECT_EQ(car->modification.CurrentSpoilerName, "Spoiler_3");
  EXPECT_TRUE(h.log().Contains("stored field read as the catalogue's (VehicleData["));
  // The whole original text is backed up even though a single field was replaced.
  EXPECT_EQ(PlayerPrefs::GetString(VehicleDatasetManager::kVehicleDatasetBackupKey), text);
}

TEST_F(VehicleDatasetManagerTest, StoredRecordsWithBadOrRepeatedIdsAreLeftOutAlone) {
  VehicleDataset stored = StoredAt(3);
  stored.VehicleData[static_cast<size_t>(kSportCar)].isBuy = true;
  std::string text = json::Write(stored);
  // Car 5 gets an id beyond the enumeration, and car 0 appears twice.
  const std::string car0 = json::Write(stored.VehicleData[0]);
  // 58 is the first value past the enumeration, which runs from 0 to 57. The comma in the search
  // text keeps 5 from matching ids such as 50; both literals are 14 and 15 characters long, of
  // which the first is the count given.
  text.replace(text.find("\"vehicleID\":5,"), 14, "\"vehicleID\":58,");
  // The last closing bracket ends the car list, so the copy of car 0 is appended as a 59th record.
  text.insert(text.rfind(']'), "," + car0);
  ASSERT_EQ(PlayerPrefs::SetString("VehicleDataset", text), prefs::WriteStatus::Ok);
  auto& m = Make();
  // One line for the id out of range and one for the second appearance of car 0.
  EXPECT_EQ(h.log().Count("GetParkSystem -> VehicleDatasetManager -> stored record left out"), 2);
  EXPECT_EQ(PlayerPrefs::GetString(VehicleDatasetManager::kVehicleDatasetBackupKey), text);
  ASSERT_EQ(m.currentVehicleDataset.VehicleData.size(), 58u);
  EXPECT_TRUE(Find(m.currentVehicleDataset, kSportCar)->isBuy);  // the good records kept
  EXPECT_NE(Find(m.currentVehicleDataset, VehicleID{5}), nullptr);  // back from the catalogue
  EXPECT_EQ(m.currentVehicleDataset.VehicleDatasetVersion, 4);
}

TEST_F(VehicleDatasetManagerTest, SortNeverLeavesAHole) {
  // The edit runs before the manager wakes, so the wake-up sort already works with the faulty
  // order.
  auto& m = Make([](VehicleDatasetManager& edit) {
    // A display order that repeats one car and forgets another.
    edit.VehicleSort[1] = edit.VehicleSort[0];
  });
  ASSERT_EQ(m.currentVehicleDataset.VehicleData.size(), 58u);
  std::set<VehicleID> ids;
  for (const auto& car : m.currentVehicleDataset.VehicleData) ids.insert(car.vehicleID);
  EXPECT_EQ(ids.size(), 58u);
  // The forgotten car goes to the end instead of being dropped, and the repeated one appears once,
  // so the count stays at 58.
  EXPECT_EQ(m.currentVehicleDataset.VehicleData.back().vehicleID, content::BuiltInVehicleCatalogue().VehicleSort[1]);
}

TEST_F(VehicleDatasetManagerTest, SelectionByNameWithBadNamesGivingZero) {
  auto& m = Make();
  // The sorted collection follows VehicleSort, so the distance from its start is the car's
  // position in the collection as well.
  const int sportPosition = static_cast<int>(
      std::find(m.VehicleSort.begin(), m.VehicleSort.end(), kSportCar) - m.VehicleSort.begin());
  struct Case {
    const char* stored;
    int expected;
  };
  // Just the complete name finds the car; GRUNTHAL_TX9 is not accepted as a shortened form of
  // GRUNTHAL_TX9_2020.
  const Case cases[] = {
      {"", 0}, {"NO_SUCH_CAR", 0}, {"grunthal_rs9_2020", 0}, {"GRUNTHAL_TX9", 0}, {"GRUNTHAL_TX9_2020", sportPosition},
  };
  for (const Case& c : cases) {
    // 33 is a deliberately stale position: the getter has to go by the name and overwrite this
    // number with what it found.
    ASSERT_EQ(PlayerPrefs::SetInt("SelectedVehicleIndex", 33), prefs::WriteStatus::Ok);
    ASSERT_EQ(PlayerPrefs::SetString("SelectedVehicleName", c.stored), prefs::WriteStatus::Ok);
    EXPECT_EQ(m.GetSelectedVehicleIndex(), c.expected) << c.stored;
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedVehicleIndex"), c.expected) << c.stored;
  }
  EXPECT_TRUE(m.SetSelectedVehicleIndex(sportPosition));
  EXPECT_EQ(PlayerPrefs::GetString("SelectedVehicleName"), "GRUNTHAL_TX9_2020");
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedVehicleIndex"), sportPosition);
  EXPECT_EQ(m.GetSelectedVehicleIndex(), sportPosition);
}

TEST_F(VehicleDatasetManagerTest, PositionsOutsideTheCollectionAreRefused) {
  auto& m = Make();
  ASSERT_TRUE(m.SetSelectedVehicleIndex(2));
  // 58 is the first position past the end, since the valid ones run from 0 to 57.
  for (int bad : {-1, 58, 1000}) {
    EXPECT_FALSE(m.SetSelectedVehicleIndex(bad));
    EXPECT_FALSE(m.SetSelectRewardVideoVehicleIndex(bad));
  }
  // The earlier selection survives the refused calls, and the refused test drives leave their flag
  // unset.
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedVehicleIndex"), 2);
  EXPECT_FALSE(m.TestVehicleDriveActive);
  // Three bad positions give three lines, so the test drive setter does not log under this text.
  EXPECT_EQ(h.log().Count("SetSelectedVehicleIndex -> VehicleDatasetManager -> no car at position"), 3);
}

TEST_F(VehicleDatasetManagerTest, TestDriveMarksTheCarWithoutTouchingTheSelection) {
  auto& m = Make();
  ASSERT_TRUE(m.SetSelectedVehicleIndex(0));
  // 57 is the last valid position. The test drive is recorded in the manager's fields, while the
  // selected name in the preferences stays that of position 0.
  EXPECT_TRUE(m.SetSelectRewardVideoVehicleIndex(57));
  EXPECT_TRUE(m.TestVehicleDriveActive);
  EXPECT_EQ(m.TestVehicleIndex, 57);
  EXPECT_EQ(m.TestVehicleName, Name(m.currentVehicleDataset.VehicleData[57].vehicleID));
  EXPECT_EQ(m.TestVehicleDriveTime, 120.0f);
  EXPECT_EQ(PlayerPrefs::GetString("SelectedVehicleName"), Name(m.VehicleSort[0]));
}

TEST_F(VehicleDatasetManagerTest, ALaterCopyStoresOnceMoreAndUploadsOnlyAfterTheLogin) {
  for (const bool loggedIn : {true, false}) {
    SCOPED_TRACE(loggedIn);
    Fresh();
    // Fresh does not undo a login, so the id is cleared by hand to put the round back to the state
    // before it.
    playfab->MyPlayfabID.clear();
    Store(StoredAt(3));
    VehicleDatasetManager* live = &Make();
    ASSERT_EQ(live->currentVehicleDataset.VehicleDatasetVersion, 4);
    if (loggedIn) Login();
    h.RunFrames(2);
    playfab->sentUserData.clear();

    // The second copy reads version 4 from the store and writes 5 as it wakes. Instance keeps
    // pointing to the first manager, and after two frames the second is gone.
    Make();
    EXPECT_EQ(VehicleDatasetManager::Instance.get(), live);
    EXPECT_EQ(Stored().VehicleDatasetVersion, 5);
    h.RunFrames(2);
    EXPECT_EQ(h.world().FindObjectsOfType<VehicleDatasetManager>().size(), 1u);
    // In the second round the login comes after the copy has disappeared, so the waiting upload
    // must not depend on that copy being alive.
    if (!loggedIn) Login();
    h.RunFrames(3);
    // One upload per key waits, with the newest text: the copy's store (version 5), which is
    // also what the store now holds, goes once the login is there.
    EXPECT_EQ(UploadedVersions(), std::vector<int>{5});
    // The live collection is untouched; its next store writes its own version plus one.
    EXPECT_EQ(live->currentVehicleDataset.VehicleDatasetVersion, 4);
    live->SaveModificationTuning(Name(kFirstCar), 0, 0, 0.1f, 0.1f);
    EXPECT_EQ(Stored().VehicleDatasetVersion, 5);
    Quit(*live);
  }
}

TEST_F(VehicleDatasetManagerTest, AChangeWrittenIntoAStaleRecordIsNeverStored) {
  auto& m = Make();
  // Held by value, so it is a snapshot: later writes to it cannot reach the collection that gets
  // saved.
  VehicleData held = m.currentVehicleDataset.VehicleData[3];
  m.SaveModificationTuning(Name(held.vehicleID), 1, 1, 0.2f, 0.2f);
  held.isBuy = true;  // into the copy taken before the store
  m.SaveVehicleDataset(true);
  EXPECT_FALSE(Find(Stored(), held.vehicleID)->isBuy);
  // Fetched again by position, the change is stored.
  m.currentVehicleDataset.VehicleData[3].isBuy = true;
  m.SaveVehicleDataset(true);
  EXPECT_TRUE(Find(Stored(), held.vehicleID)->isBuy);
}

TEST_F(VehicleDatasetManagerTest, CurrentWheelComesFromTheCatalogue) {
  auto& m = Make();
  EXPECT_EQ(m.GetVehicleCurrentWheel("GRUNTHAL_TX9_2020"), "Wheel_GRUNTHAL_TX9");
  // A car's wheel may be named after another car, so the wheel name cannot be built from the car
  // name.
  EXPECT_EQ(m.GetVehicleCurrentWheel("ALVESSA_TARIN_2020"), "Wheel_ALVESSA_PICO_2012");
  // An unknown or empty car name gives an empty wheel name.
  EXPECT_EQ(m.GetVehicleCurrentWheel("NO_SUCH_CAR"), "");
  EXPECT_EQ(m.GetVehicleCurrentWheel(""), "");
  VehicleDataset remote = StoredAt(50);
  remote.VehicleData[static_cast<size_t>(kSportCar)].modification.CurrentWheelName = "Wheel_QUARNO_IGNEVA";
  // After the merge the getter answers with the wheel chosen in the backend copy, no longer with
  // the catalogue's.
  m.PlayfabGetData(json::Write(remote));
  EXPECT_EQ(m.GetVehicleCurrentWheel("GRUNTHAL_TX9_2020"), "Wheel_QUARNO_IGNEVA");
}

}  // namespace

namespace {

TEST_F(VehicleDatasetManagerTest, TheBackendMergeRelinksTheGarage) {
  auto& m = Make();
  auto& garage = h.world().CreateObject("Garage").AddComponent<GarageManager>();
  // The entries are added in the order of the collection, so entry and record share a position;
  // the garage is filled before the download and holds the old state.
  for (const VehicleData& record : m.currentVehicleDataset.VehicleData) {
    garage.VehicleDataList.push_back({record.VehicleName, nullptr, record});
  }
  // The lookup goes through VehicleSort because the garage follows the sorted order, while the
  // remote copy below is indexed by enumeration value.
  const size_t position = static_cast<size_t>(
      std::find(m.VehicleSort.begin(), m.VehicleSort.end(), kSportCar) - m.VehicleSort.begin());
  VehicleDataset remote = StoredAt(9);
  remote.VehicleData[static_cast<size_t>(kSportCar)].isBuy = true;
  remote.VehicleData[static_cast<size_t>(kSportCar)].modification.CurrentNeonName = "Neon_3";
  m.PlayfabGetData(json::Write(remote));
  const GarageManager::CurrentVehicleData& entry = garage.VehicleDataList[position];
  EXPECT_EQ(entry.vehicleData.vehicleID, kSportCar);
  // Without relinking, the entry would still show the car as unowned and without the downloaded
  // neon.
  EXPECT_TRUE(entry.vehicleData.isBuy);
  EXPECT_EQ(entry.vehicleData.modification.CurrentNeonName, "Neon_3");
  EXPECT_EQ(entry.vehicleName, entry.vehicleData.VehicleName);
}

}  // namespace
