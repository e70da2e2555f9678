// Customization saves and the ownership tests they go with.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "frame/VehicleDatasetText.h"
#include "tests/frame/VehicleDatasetFixture.h"

namespace {

// These tests save a car's customization through the manager and compare three places: the
// collection in memory, the stored text and the uploads. Car() looks into the live collection,
// while StoredCar() reads the store again, so a test can tell a change that reached memory from
// one that was also stored. Ownership is asked through the manager's Check methods, which look at
// the worn part as well as the bought list. SetUp logs in, makes the manager and runs one frame
// before a test starts. The last test covers the rule beneath the others: after a save, memory
// equals what the stored text reads back as.
class VehicleDatasetSavesTest : public VehicleDatasetFixture {
 protected:
  VehicleDatasetManager* m = nullptr;
  void SetUp() override {
    VehicleDatasetFixture::SetUp();
    Login();
    m = &Make();
    h.RunFrame();
    // Anything sent during login and the first frame is forgotten here, so the upload checks count
    // only what a test's own saves send.
    playfab->sentUserData.clear();
  }
  // The reference points into the live collection, and a save may change or replace its records.
  // Call Car() again after a save instead of keeping the reference.
  const Modification& Car() const { return ModOf(m->currentVehicleDataset, kCar); }
  const Modification& StoredCar() {
    // The collection is kept in a member because the returned reference must outlive this call.
    // The next call overwrites it, so a reference from an earlier call then shows the newer
    // values.
    stored_ = Stored();
    return ModOf(stored_, kCar);
  }
  static constexpr VehicleID kCar = VehicleID::DORVEN_TILLO_2015;
  // The save and check methods take the car as text, so the id is turned into its name once here.
  const std::string car = Name(kCar);

 private:
  VehicleDataset stored_;
};

// The four part kinds that own by whole id.
struct PartKind {
  const char* name;
  // A plain function pointer: the lambdas in the table capture nothing, so they convert to it, and
  // each hides the extra arguments of its own save method behind one signature.
  void (*save)(VehicleDatasetManager&, const std::string&, const std::string&);
  // Member pointers let one loop body work for the four kinds: the check is called as
  // (m->*k.owned)(...), and the fields are read as Car().*k.bought and Car().*k.current.
  bool (VehicleDatasetManager::*owned)(std::string_view, std::string_view) const;
  std::vector<std::string> Modification::*bought;
  std::string Modification::*current;
  // The short id must be contained in the long one, as Spoiler_1 is in Spoiler_15. Otherwise a
  // check that merely searched for the text would pass these tests too.
  const char* shortId;
  const char* longId;
};

// A new row needs two ids of which one contains the other. The index, flag and colour arguments
// are fixed because the tests that use the table look only at names and lists.
const PartKind kKinds[] = {
    {"spoiler", [](VehicleDatasetManager& m, const std::string& c, const std::string& id) { m.SaveModificationSpoiler(c, id, 1); },
     &VehicleDatasetManager::CheckModificationSpoilerBuyed, &Modification::BuyedSpoilerList,
     &Modification::CurrentSpoilerName, "Spoiler_1", "Spoiler_15"},
    {"roof", [](VehicleDatasetManager& m, const std::string& c, const std::string& id) { m.SaveModificationRoof(c, id, 1, false); },
     &VehicleDatasetManager::CheckModificationRoofBuyed, &Modification::BuyedRoofList, &Modification::CurrentRoofName,
     "Roof_6", "Roof_6_Double"},
    {"wheel", [](VehicleDatasetManager& m, const std::string& c, const std::string& id) { m.SaveModificationWheel(c, id, 1); },
     &VehicleDatasetManager::CheckModificationWheelBuyed, &Modification::BuyedWheelList, &Modification::CurrentWheelName,
     "Wheel_GRUNTHAL_TX9", "Wheel_GRUNTHAL_TX9_2020"},
    {"neon", [](VehicleDatasetManager& m, const std::string& c, const std::string& id) { m.SaveModificationNeon(c, id, {1, 0, 0, 1}); },
     &VehicleDatasetManager::CheckModificationNeonBuyed, &Modification::BuyedNeonList, &Modification::CurrentNeonName,
     "Neon_1", "Neon_11"},
};

TEST_F(VehicleDatasetSavesTest, PartsAreOwnedByWholeIdAndAppendedOnce) {
  for (const PartKind& k : kKinds) {
    SCOPED_TRACE(k.name);
    // Growth is measured from the list's present size, since the car's starting record may already
    // list parts of this kind.
    const size_t before = (Car().*k.bought).size();
    k.save(*m, car, k.longId);
    // The same id is saved a second time to show that the list grows by one and not by two.
    k.save(*m, car, k.longId);
    EXPECT_TRUE((m->*k.owned)(car, k.longId));
    // Buying the longer id owns nothing whose id it merely contains.
    EXPECT_FALSE((m->*k.owned)(car, k.shortId));
    EXPECT_EQ((Car().*k.bought).size(), before + 1);
    // Now the short id is bought as well. It has to be appended although the list already holds a
    // longer id containing it, which makes before + 2 entries.
    k.save(*m, car, k.shortId);
    EXPECT_TRUE((m->*k.owned)(car, k.shortId));
    EXPECT_EQ(Car().*k.current, k.shortId);
    EXPECT_EQ((StoredCar().*k.bought).size(), before + 2);
    EXPECT_EQ(StoredCar().*k.current, k.shortId);
    // Another car owns none of it.
    EXPECT_FALSE((m->*k.owned)(Name(VehicleID::ALVESSA_PICO_2012), k.longId));
  }
}

// A record written while the lists were kept by containment: the part the car wears is missing
// from its list when a longer id that contains it was bought first.
TEST_F(VehicleDatasetSavesTest, AFittedPartMissingFromItsBoughtListIsOwned) {
  for (const PartKind& k : kKinds) {
    SCOPED_TRACE(k.name);
    for (VehicleData& record : m->currentVehicleDataset.VehicleData) {
      if (record.vehicleID != kCar) continue;
      // The old state is written straight into the live record without a save, because a save
      // would put the list in order. For spoilers the car wears Spoiler_1 and its list holds just
      // Spoiler_15.
      record.modification.*k.current = k.shortId;
      record.modification.*k.bought = {k.longId};
    }
    // The list cannot answer this one, so the check must also accept the part the car wears.
    EXPECT_TRUE((m->*k.owned)(car, k.shortId));
    EXPECT_TRUE((m->*k.owned)(car, k.longId));
    // Worn by this car only.
    EXPECT_FALSE((m->*k.owned)(Name(VehicleID::ALVESSA_PICO_2012), k.shortId));
    // Another part fitted over it: it stays owned, and is stored in the list now.
    k.save(*m, car, k.longId);
    EXPECT_TRUE((m->*k.owned)(car, k.shortId));
    // The order shows what the save did: the long id was listed already and is not repeated, and
    // the short id, about to lose its place as the worn part, was appended behind it.
    EXPECT_EQ(StoredCar().*k.bought, (std::vector<std::string>{k.longId, k.shortId}));
  }
}

TEST_F(VehicleDatasetSavesTest, ColoursOwnByContainment) {
  m->SaveModificationColor(car, "GoldColor13Paint");
  m->SaveModificationColor(car, "GoldColor13Paint");
  EXPECT_EQ(Car().BuyedColorList, std::vector<std::string>{"GoldColor13Paint"});
  EXPECT_EQ(Car().CurrentColorName, "GoldColor13Paint");
  EXPECT_TRUE(m->CheckModificationColorBuyed(car, "GoldColor13Paint"));
  // The ending keeps the numbers apart: after "GoldColor1" one name goes on with "3" and the other
  // with "P", so GoldColor1Paint is not contained in GoldColor13Paint.
  EXPECT_FALSE(m->CheckModificationColorBuyed(car, "GoldColor1Paint"));
  // An empty text is contained in every text, so a search by containment would call it owned
  // unless it is turned away first.
  EXPECT_FALSE(m->CheckModificationColorBuyed(car, ""));
  // The paint flags are not a colour save's business.
  EXPECT_TRUE(Car().ColorPaintActive);
}

TEST_F(VehicleDatasetSavesTest, EmptyPartIdTakesThePartOff) {
  m->SaveModificationSpoiler(car, "Spoiler_3", 2);
  m->SaveModificationRoof(car, "Roof_2", 1, true);
  m->SaveModificationNeon(car, "Neon_2", {0, 1, 0, 1});
  // The index 0 passed here is not stored: with an empty id the save clears the name and leaves
  // the material index at 2. Roof and neon below behave alike, keeping index 1, the double-sided
  // flag and the green.
  m->SaveModificationSpoiler(car, "", 0);
  m->SaveModificationRoof(car, "", 0, false);
  m->SaveModificationNeon(car, "", {1, 1, 1, 1});
  EXPECT_EQ(Car().CurrentSpoilerName, "");
  EXPECT_EQ(Car().CurrentSpoilerMatIndex, 2);
  EXPECT_EQ(Car().CurrentRoofName, "");
  EXPECT_EQ(Car().CurrentRoofMatIndex, 1);
  EXPECT_TRUE(Car().CurrentRoofDoubleSidedActive);
  EXPECT_EQ(Car().CurrentNeonName, "");
  EXPECT_EQ(Car().CurrentNeonColor, (engine::Color{0, 1, 0, 1}));
  // Taking a part off does not give it up; it stays bought and can be fitted again.
  EXPECT_EQ(Car().BuyedSpoilerList, std::vector<std::string>{"Spoiler_3"});
}

TEST_F(VehicleDatasetSavesTest, EmptyWheelIdFitsTheCarsOwnWheel) {
  m->SaveModificationWheel(car, "Wheel_SCHWARZPFEIL", 3);
  // This is a copy, not a reference, so the next save cannot change the list it is compared with.
  const auto bought = Car().BuyedWheelList;
  // Unlike the other parts, a wheel cannot be taken off. The empty id becomes "Wheel_" followed by
  // the car's name, is not added to the bought list, and leaves colour index 3 in place of the 0
  // passed.
  m->SaveModificationWheel(car, "", 0);
  EXPECT_EQ(Car().CurrentWheelName, "Wheel_DORVEN_TILLO_2015");
  EXPECT_EQ(Car().BuyedWheelList, bought);
  EXPECT_EQ(Car().wheelColorMaterialIndex, 3);
}

TEST_F(VehicleDatasetSavesTest, PaintCopiesTheWorkingValues) {
  auto& working = m->defaultModifications.colorSystem.currentColorShaderProperties;
  working.ShaderMainColor = {0.1f, 0.2f, 0.3f, 1};
  working.ShaderOuterColor = {0.4f, 0.5f, 0.6f, 1};
  working.ShaderReflectionValue = 0.8f;
  // The skin save comes first to give the record a skin flag, a name and a bought entry, so the
  // paint save after it has something to switch off and something to keep.
  m->SaveModificationColorAdvanced(car, false, true, false, "GoldColor20Paint", {}, "");
  m->SaveModificationColorAdvanced(car, true, false, false, "ignored", {}, "");
  EXPECT_TRUE(h.log().Contains("SaveModificationColorAdvanced->"));
  EXPECT_TRUE(Car().ColorPaintActive);
  EXPECT_FALSE(Car().ColorSkinActive);
  EXPECT_FALSE(Car().ColorDecalActive);
  EXPECT_EQ(Car().currentColorMainColor, working.ShaderMainColor);
  EXPECT_EQ(Car().currentColorOuterColor, working.ShaderOuterColor);
  EXPECT_EQ(Car().currentColorReflectionValue, 0.8f);
  EXPECT_EQ(Car().CurrentColorName, "GoldColor20Paint");  // a paint keeps the name and the list
  EXPECT_EQ(Car().BuyedColorList, std::vector<std::string>{"GoldColor20Paint"});
}

TEST_F(VehicleDatasetSavesTest, PaintSkinAndDecalExcludeEachOther) {
  struct Case {
    bool paint, skin, decal;
    bool expectPaint, expectSkin, expectDecal;
  };
  // Paint goes before skin and skin before decal: with all three asked for, just paint is set, and
  // skin with decal gives skin.
  const Case cases[] = {
      {false, false, true, false, false, true},  {false, true, false, false, true, false},
      {true, false, false, true, false, false},  {true, true, true, true, false, false},
      {false, true, true, false, true, false},
  };
  // The rows share one car, so each starts from the flags the row before left. The second row, for
  // example, must also clear the decal flag set by the first.
  for (const Case& c : cases) {
    m->SaveModificationColorAdvanced(car, c.paint, c.skin, c.decal, "GoldColor5Paint", {}, "GoldColor9Paint");
    EXPECT_EQ(Car().ColorPaintActive, c.expectPaint);
    EXPECT_EQ(Car().ColorSkinActive, c.expectSkin);
    EXPECT_EQ(Car().ColorDecalActive, c.expectDecal);
    EXPECT_EQ(Car().OldSkinName, "GoldColor9Paint");
  }
}

TEST_F(VehicleDatasetSavesTest, SkinSaveOverADecalClearsTheDecalAndTheOldSkin) {
  m->SaveModificationColorAdvanced(car, false, false, true, "", {}, "GoldColor7Paint");
  ASSERT_TRUE(Car().ColorDecalActive);
  m->SaveModificationColorAdvanced(car, false, true, false, "GoldColor7Paint", {}, "");
  EXPECT_FALSE(Car().ColorDecalActive);
  EXPECT_TRUE(Car().ColorSkinActive);
  EXPECT_EQ(Car().CurrentColorName, "GoldColor7Paint");
  // One entry shows that the decal save, whose skin name was empty, put nothing in the list.
  EXPECT_EQ(Car().BuyedColorList, std::vector<std::string>{"GoldColor7Paint"});
  EXPECT_EQ(Car().OldSkinName, "");
}

TEST_F(VehicleDatasetSavesTest, NoFlagLeavesTheRecordButStillStores) {
  const std::string before = json::Write(Car());
  // With no flag set the other arguments are ignored, yet the save still goes through to the store
  // and the upload.
  m->SaveModificationColorAdvanced(car, false, false, false, "GoldColor7Paint", {1, 2}, "x");
  EXPECT_EQ(json::Write(Car()), before);
  h.RunFrames(2);  // uploads leave after the frame that stored them
  EXPECT_EQ(UploadedVersions().size(), 1u);
}

TEST_F(VehicleDatasetSavesTest, ReflectionIsClampedOnlyWhereThePaintIsSaved) {
  auto& working = m->defaultModifications.colorSystem.currentColorShaderProperties;
  for (const float reflection : {0.0f, -0.5f}) {
    working.ShaderReflectionValue = reflection;
    m->SaveModificationColorAdvanced(car, true, false, false, "", {}, "");
    // Both 0 and -0.5 are saved as 0.001. The working value keeps what was set, so the clamp
    // belongs to the saved copy alone.
    EXPECT_EQ(Car().currentColorReflectionValue, 0.001f);
    EXPECT_EQ(working.ShaderReflectionValue, reflection);
  }
  // A skin save leaves the stored reflection as it is.
  m->currentVehicleDataset.VehicleData[0].modification.currentColorReflectionValue = 0;
  const VehicleID first = m->currentVehicleDataset.VehicleData[0].vehicleID;
  m->SaveModificationColorAdvanced(Name(first), false, true, false, "GoldColor3Paint", {}, "");
  EXPECT_EQ(ModOf(Stored(), first).currentColorReflectionValue, 0.0f);
}

TEST_F(VehicleDatasetSavesTest, TuningTakesTheFourValuesUnchecked) {
  // The order is front camber, rear camber, front height, rear height. A height of 0 is stored as
  // it is; the lowest distance comes in when the record is applied to a car.
  m->SaveModificationTuning(car, -12, 15, 0, 2);
  EXPECT_EQ(StoredCar().CamberFrontValue, -12.0f);
  EXPECT_EQ(StoredCar().CamberRearValue, 15.0f);
  EXPECT_EQ(StoredCar().FrontHeightValue, 0.0f);
  EXPECT_EQ(StoredCar().RearHeightValue, 2.0f);
}

TEST_F(VehicleDatasetSavesTest, EverySaveStepsTheVersionAndUploadsEvenForAnUnknownCar) {
  const int start = m->currentVehicleDataset.VehicleDatasetVersion;
  const std::string before = json::Write(m->currentVehicleDataset.VehicleData);
  m->SaveModificationSpoiler("NO_SUCH_CAR", "Spoiler_2", 0);
  m->SaveModificationColor("", "FreeColorRedPaint");
  // Neither an unknown name nor an empty one may touch a record, though both saves count towards
  // the version.
  EXPECT_EQ(json::Write(m->currentVehicleDataset.VehicleData), before);
  h.RunFrames(2);
  // Two saves in one frame: only the newest collection waits to be sent.
  EXPECT_EQ(UploadedVersions(), (std::vector<int>{start + 2}));
  EXPECT_EQ(Stored().VehicleDatasetVersion, start + 2);
  EXPECT_TRUE(h.log().Contains("SaveModificationSpoiler -> VehicleDatasetManager -> unknown car \"NO_SUCH_CAR\""));
  EXPECT_FALSE(m->CheckModificationSpoilerBuyed("NO_SUCH_CAR", "Spoiler_2"));
}

TEST_F(VehicleDatasetSavesTest, ANameNotInTheCatalogueIsStoredUnchanged) {
  // A save does not look the id up. An id that names nothing is dealt with when the record is
  // applied, where the part is left off.
  m->SaveModificationSpoiler(car, "Spoiler_99", 0);
  EXPECT_EQ(StoredCar().CurrentSpoilerName, "Spoiler_99");
  EXPECT_TRUE(m->CheckModificationSpoilerBuyed(car, "Spoiler_99"));
}

// The records are kept through a save only when the stored text reads back as them.
TEST_F(VehicleDatasetSavesTest, AfterASaveTheCollectionIsWhatTheStoredTextReadsBackAs) {
  struct Case {
    const char* what;
    std::function<void(VehicleDataset&)> change;
    size_t cars;  // in the collection after the save
  };
  const size_t all = m->currentVehicleDataset.VehicleData.size();
  const Case cases[] = {
      {"records that read back", [](VehicleDataset&) {}, all},
      {"a float that is not finite", [](VehicleDataset& d) { d.VehicleData[0].modification.CamberFrontValue = NAN; }, all},
      {"a text that is not UTF-8", [](VehicleDataset& d) { d.VehicleData[1].modification.OldSkinName = "Skin\xff"; }, all},
      {"a repeated car", [](VehicleDataset& d) { d.VehicleData.push_back(d.VehicleData[2]); }, all},
  };
  // The cases build on each other, as the collection is not reset between them. When the repeated
  // car is added, the two damaged fields have already been put right by the saves before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(m->currentVehicleDataset);
    m->SaveVehicleDataset(true);
    const VehicleDatasetText read = VehicleDatasetText::Read(StoredText());
    ASSERT_TRUE(read.dataset);
    const VehicleDataset& mine = m->currentVehicleDataset;
    EXPECT_EQ(json::Write(mine), json::Write(*read.dataset));
    EXPECT_EQ(mine.VehicleData.size(), c.cars);
    // The fields are compared directly too, as writing both sides could hide a difference. A NaN
    // left in memory would fail here, because NaN equals nothing, not even itself.
    EXPECT_EQ(mine.VehicleData[0].modification.CamberFrontValue, read.dataset->VehicleData[0].modification.CamberFrontValue);
    EXPECT_EQ(mine.VehicleData[1].modification.OldSkinName, read.dataset->VehicleData[1].modification.OldSkinName);
  }
  // The byte 0xff cannot occur in UTF-8, so it comes back as the replacement character U+FFFD,
  // whose three bytes are EF BF BD.
  EXPECT_EQ(m->currentVehicleDataset.VehicleData[1].modification.OldSkinName, "Skin\xef\xbf\xbd");
  EXPECT_EQ(m->currentVehicleDataset.VehicleData[0].modification.CamberFrontValue, 0.0f);
}

}  // namespace
