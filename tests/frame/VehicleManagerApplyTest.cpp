// Applying a saved record to a car object.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/files/Files.h"
#include "platform/paint/Texture.h"
#include "platform/physics/WheelCollider.h"
#include "tests/frame/VehicleManagerFixture.h"

namespace {

using engine::Color;

// These tests put a saved record on a spawned car and then look at the car itself: body material,
// mounted parts, fitted wheels, shadow and wheel colliders. ModificationMain applies a whole
// record, while the other Modification methods apply one part of it, and the Fake ones take the
// values as arguments. Customized() gives a record with every part set, which the tests then
// change where they need to. Several tests also watch the collection's version, because showing a
// record must not store it unless the player's own old record had its paint flags resolved.
class VehicleManagerApplyTest : public VehicleManagerFixture {
 protected:
  // A painted car with every part fitted.
  VehicleData Customized() {
    VehicleData r = Record();
    Modification& m = r.modification;
    m.ColorPaintActive = true;
    // The values are unusual on purpose, so that finding them on the car shows that they came from
    // this record.
    m.currentColorMainColor = {0.2f, 0.3f, 0.4f, 1};
    m.currentColorOuterColor = {0.9f, 0.1f, 0.1f, 1};
    m.currentColorReflectionValue = 0.65f;
    m.CurrentSpoilerName = "Spoiler_3";
    // This is the slot in the part's renderer that takes the body paint, slot 1 for this spoiler
    // and slot 0 for the roof below.
    m.CurrentSpoilerMatIndex = 1;
    m.CurrentRoofName = "Roof_2";
    m.CurrentRoofMatIndex = 0;
    m.CurrentWheelName = "Wheel_ALVESSA_PICO_2012";  // colour set 1
    // Index 2 in colour set 1 is the blue material that the first test loads by name.
    m.wheelColorMaterialIndex = 2;
    m.StaticWheelScale = 1.1f;
    m.CurrentNeonName = "Neon_2";
    m.CurrentNeonColor = {0, 1, 0.5f, 1};
    m.CamberFrontValue = -3;
    m.CamberRearValue = -1.5f;
    m.FrontHeightValue = 0.2f;
    m.RearHeightValue = 0.15f;
    return r;
  }
};

TEST_F(VehicleManagerApplyTest, ARecordGivesTheCarItsPaintPartsWheelsNeonAndTuning) {
  Scene(kCity);
  VehicleManager& car = Spawn();
  // Taken after the spawn, so the comparison at the end covers the applying alone.
  const int version = Version();
  const VehicleData record = Customized();
  car.ModificationMain(record);

  // Paint: the car's own copy of the solid paint material, with the record's values.
  auto body = Body(car);
  ASSERT_TRUE(body);
  EXPECT_EQ(body, car.currentMat);
  // The car must paint a copy. Setting colours on the loaded material would change it for whatever
  // else uses it.
  EXPECT_NE(body, Load("Coating/CarPaintSolid"));
  EXPECT_EQ(body->name, "CarPaintSolid");
  EXPECT_EQ(body->GetColor("_Color"), record.modification.currentColorMainColor);
  EXPECT_EQ(body->GetColor("_OuterColor"), record.modification.currentColorOuterColor);
  EXPECT_FLOAT_EQ(body->GetFloat("_Reflection"), 0.65f);
  // The working values follow the record shown. A paint save copies them into the record, so stale
  // ones would overwrite the car's colours.
  EXPECT_EQ(Working().ShaderMainColor, record.modification.currentColorMainColor);
  EXPECT_FLOAT_EQ(Working().ShaderReflectionValue, 0.65f);

  // Parts take the body copy in their paint slot.
  auto spoilers = Mounted(car.SpoilerParent);
  ASSERT_EQ(spoilers.size(), 1u);
  EXPECT_EQ(spoilers[0]->name, "Spoiler_3(Clone)");
  // The spoiler holds the same material object as the body, not a second copy, so a later colour
  // change on the body shows on it as well.
  EXPECT_EQ(Renderer(*spoilers[0]).GetSharedMaterial(1), car.currentMat);
  EXPECT_EQ(spoilers[0]->transform().localScale, (engine::Vector3{1, 1, 1}));
  auto roofs = Mounted(car.RoofParent);
  ASSERT_EQ(roofs.size(), 1u);
  EXPECT_EQ(Renderer(*roofs[0]).GetSharedMaterial(0), car.currentMat);
  EXPECT_TRUE(Mounted(car.RoofLDoubleParent).empty());

  // Wheels: one fitted copy per wheel, scaled, in the set's colour, the right side turned.
  const auto wheels = Wheels(car);
  ASSERT_EQ(wheels.size(), 4u);
  const auto colour = Load("ModificationWheels/WHEELS_SET_1_BLUE");
  // The fitted wheels use the loaded material itself, as the check in the loop shows, so its tint
  // is shared by the wheels that use it. In the city it has to be white.
  EXPECT_EQ(colour->GetColor("_Color"), Color::White());
  for (size_t i = 0; i < wheels.size(); ++i) {
    SCOPED_TRACE(i);
    // Only the renderer of the car's own wheel is switched off. The fitted wheel hangs below that
    // object and would vanish with it if the object were made inactive.
    EXPECT_FALSE(wheels[i]->wheelModel->GetComponent<paint::MeshRenderer>()->enabled());
    auto fitted = ShownFitted(*wheels[i]);
    ASSERT_EQ(fitted.size(), 1u);
    EXPECT_EQ(fitted[0]->name, "Wheel_ALVESSA_PICO_2012(Clone)");
    EXPECT_EQ(fitted[0]->transform().localScale, (engine::Vector3{1.1f, 1.1f, 1.1f}));
    EXPECT_EQ(Renderer(*fitted[0]).GetSharedMaterial(0), colour);
    // Wheels 1 and 3 are on the right. The same model is used on both sides, so there it is turned
    // half round about the upright axis.
    const auto turned = engine::Quaternion::Euler(0, 180, 0);
    EXPECT_EQ(fitted[0]->transform().localRotation, (i == 1 || i == 3) ? turned : engine::Quaternion::Identity());
  }

  // Neon glow instead of the plain shadow.
  EXPECT_FALSE(ShadowChild(car, 0).activeSelf());
  EXPECT_TRUE(ShadowChild(car, 1).activeSelf());
  EXPECT_EQ(ShadowTint(car, 1), (Color{0, 1, 0.5f, 1}));

  // Camber and ride height, front and rear.
  for (size_t i = 0; i < wheels.size(); ++i) {
    // The wheels come front pair first, so indices 0 and 1 take the front values and 2 and 3 the
    // rear ones.
    const bool front = i < 2;
    EXPECT_FLOAT_EQ(wheels[i]->camber, front ? -3.0f : -1.5f);
    EXPECT_FLOAT_EQ(wheels[i]->wheelCollider()->suspensionDistance, front ? 0.2f : 0.15f);
  }

  EXPECT_EQ(car.MyVehicleData.modification.CurrentSpoilerName, "Spoiler_3");
  EXPECT_EQ(Version(), version);  // a flagged record is never stored
}

TEST_F(VehicleManagerApplyTest, InTheGarageWheelsAreTintedGreyAndAnEarlierFitStaysHidden) {
  Scene(kMenu, true);
  VehicleManager& car = Spawn();
  VehicleData record = Customized();
  car.ModificationMain(record);
  record.modification.CurrentWheelName = "Wheel_SCHWARZPFEIL";
  record.modification.wheelColorMaterialIndex = 0;
  // A second wheel is fitted over the first, this time through the wheel method alone.
  car.ModificationWheel(record);

  EXPECT_EQ(Load("ModificationWheels/WHEELS_SET_1")->GetColor("_Color"), (Color{0.58f, 0.58f, 0.58f, 1}));
  for (vehicle::VehicleWheel* wheel : Wheels(car)) {
    // Both fits are still there: the earlier wheel is made inactive and not destroyed, so code
    // that goes through the children must skip the hidden ones.
    ASSERT_EQ(wheel->wheelModel->transform().childCount(), 2);
    EXPECT_FALSE(wheel->wheelModel->transform().GetChild(0)->gameObject().activeSelf());
    auto fitted = ShownFitted(*wheel);
    ASSERT_EQ(fitted.size(), 1u);
    EXPECT_EQ(fitted[0]->name, "Wheel_SCHWARZPFEIL(Clone)");
  }
}

TEST_F(VehicleManagerApplyTest, ASkinRecordShowsItsTextureInWhiteAndThePartsTakeIt) {
  Scene(kCity);
  VehicleManager& car = Spawn();
  VehicleData record = Customized();
  // The paint colours stay in the record while its flag is off, so the white expected below cannot
  // have come from them.
  record.modification.ColorPaintActive = false;
  record.modification.ColorSkinActive = true;
  record.modification.CurrentColorName = "GoldColor6Paint";
  car.ModificationMain(record);

  auto body = Body(car);
  ASSERT_TRUE(body);
  EXPECT_EQ(body->name, "CarPaintSkin");
  ASSERT_TRUE(body->GetTexture("_MainTex"));
  EXPECT_EQ(body->GetTexture("_MainTex")->name, "GoldColor6Paint");
  EXPECT_EQ(body->GetColor("_Color"), Color::White());
  EXPECT_EQ(body->GetColor("_OuterColor"), Color::White());
  // The record carries 0.65, but a skin that is found is shown with 0.97. The record's own value
  // returns below, when no texture is found.
  EXPECT_FLOAT_EQ(body->GetFloat("_Reflection"), 0.97f);
  // The body has another material now, and the parts must have been given that one and not the
  // solid paint.
  EXPECT_EQ(Renderer(*Mounted(car.SpoilerParent)[0]).GetSharedMaterial(1), car.currentMat);
  EXPECT_EQ(Renderer(*Mounted(car.RoofParent)[0]).GetSharedMaterial(0), car.currentMat);

  // A skin name the catalogue lacks: no texture, and the record's own reflection.
  record.modification.CurrentColorName = "GoldColor99Paint";
  car.ModificationColorAdvanced(record);
  // The texture of the skin shown before must not stay on the car when the new name finds nothing.
  EXPECT_EQ(Body(car)->GetTexture("_MainTex"), nullptr);
  EXPECT_FLOAT_EQ(Body(car)->GetFloat("_Reflection"), 0.65f);
  EXPECT_TRUE(h.log().Contains("no skin texture \"GoldColor99Paint\""));
}

TEST_F(VehicleManagerApplyTest, ADecalRecordShowsTheImageFileWhenItExists) {
  Scene(kCity);
  VehicleManager& car = Spawn();
  VehicleData record = Record();
  record.modification.ColorPaintActive = false;
  record.modification.ColorDecalActive = true;

  car.ModificationColorAdvanced(record);
  EXPECT_TRUE(h.log().Contains("FakeModificationColorAdvance->3"));
  EXPECT_TRUE(h.log().Contains("PATHFILE->" + (h.dataFolder() / "DecalSavedOutput").string() + "/"));
  EXPECT_TRUE(h.log().Contains("DECAL PATH TANIMSIZ"));
  // Applying a decal record creates the folder even when there is no image in it yet.
  EXPECT_TRUE(std::filesystem::is_directory(h.dataFolder() / "DecalSavedOutput"));
  // A missing image does not stop the change of material: the car gets the decal material without
  // a texture.
  EXPECT_EQ(Body(car)->name, "CarPaintSkinDecal");
  EXPECT_EQ(Body(car)->GetTexture("_MainTex"), nullptr);

  // The image is looked for under "Decal_" and the car's name, and that name without its ending
  // becomes the texture's name.
  ASSERT_EQ(files::WriteFileAtomic("DecalSavedOutput/Decal_DORVEN_TILLO_2015.jpg", "\xFF\xD8\xFF\xD9"),
            files::Status::Ok);
  car.ModificationColorAdvanced(record);
  EXPECT_TRUE(h.log().Contains("DECAL PATH TANIMLI"));
  auto texture = Body(car)->GetTexture("_MainTex");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->name, "Decal_DORVEN_TILLO_2015");
  EXPECT_EQ(texture->width, 1024);
  EXPECT_EQ(texture->height, 1024);
  EXPECT_EQ(Body(car)->GetColor("_Color"), Color::White());

  // The decal editor's preview of a car without a decal reads no file.
  h.log().Clear();
  record.modification.ColorDecalActive = false;
  // The three flags are paint, skin and decal. The decal is asked for by argument while the record
  // has its own flag off, and in that case no file is looked up.
  car.FakeModificationColorAdvanced(record, Working(), false, false, true, "");
  EXPECT_FALSE(h.log().Contains("DECAL PATH"));
  EXPECT_EQ(Body(car)->GetTexture("_MainTex"), nullptr);
}

// A record older than the paint flags is resolved by its colour name; the player's own
// record of the car is stored with the resolved flags.
TEST_F(VehicleManagerApplyTest, ARecordWithoutPaintFlagIsResolvedByItsColourName) {
  struct Case {
    const char* colour;
    // Tells whether the name could be resolved, in which case the flags are stored and the version
    // goes up by one.
    bool stored;
    bool paint;
    bool skin;
  };
  // The beginning of the name decides: a FreeColor name takes the default colours, an AdColor name
  // the colour of the material so called, and a GoldColor name becomes a skin. The last two rows
  // resolve to nothing.
  const Case cases[] = {
      {"FreeColorRedPaint", true, true, false},
      {"AdColorBlueGreenPaint", true, true, false},
      {"GoldColor9Paint", true, false, true},
      {"", false, true, false},             // shown in its current colours, nothing stored
      {"NoSuchColourPaint", false, true, false},
  };
  Scene(kCity);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    // Make the player's stored record an old one.
    for (VehicleData& r : manager->currentVehicleDataset.VehicleData) {
      if (r.vehicleID != kCar) continue;
      // A record with all three flags off is what counts as an old one.
      r.modification.ColorPaintActive = r.modification.ColorSkinActive = r.modification.ColorDecalActive = false;
      r.modification.CurrentColorName = c.colour;
      // A grey that the resolved paints do not use. It must be replaced where the name gives a
      // paint, and be what the car shows where the name gives nothing.
      r.modification.currentColorMainColor = {0.5f, 0.5f, 0.5f, 1};
    }
    VehicleManager& car = Spawn();
    const int version = Version();
    car.ModificationMain(Record());

    const Modification& shown = car.MyVehicleData.modification;
    // In the last two rows the car is shown in solid paint but its paint flag stays off, so paint
    // alone is not enough here. For the empty name, paint is true and stored is false, which
    // expects false.
    EXPECT_EQ(shown.ColorPaintActive, c.paint && c.stored);
    EXPECT_EQ(shown.ColorSkinActive, c.skin);
    EXPECT_EQ(Body(car)->name, c.skin ? "CarPaintSkin" : "CarPaintSolid");
    EXPECT_EQ(Version(), c.stored ? version + 1 : version);
    const Modification& saved = ModOf(manager->currentVehicleDataset, kCar);
    EXPECT_EQ(saved.ColorPaintActive, c.paint && c.stored);
    EXPECT_EQ(saved.ColorSkinActive, c.skin);
    const Modification& defaults = ModOf(Catalogue(), kCar);
    if (std::string(c.colour) == "FreeColorRedPaint") {
      EXPECT_EQ(Body(car)->GetColor("_Color"), defaults.defaultColorMainColor);
      EXPECT_EQ(saved.currentColorMainColor, defaults.defaultColorMainColor);
    } else if (std::string(c.colour) == "AdColorBlueGreenPaint") {
      const Color video = Load("Coating/AdColorBlueGreenPaint")->GetColor("_Color");
      EXPECT_EQ(Body(car)->GetColor("_Color"), video);
      EXPECT_EQ(saved.currentColorMainColor, video);
    } else if (c.skin) {
      EXPECT_EQ(saved.CurrentColorName, "GoldColor9Paint");
      EXPECT_EQ(Body(car)->GetTexture("_MainTex")->name, "GoldColor9Paint");
    } else {
      EXPECT_EQ(Body(car)->GetColor("_Color"), (Color{0.5f, 0.5f, 0.5f, 1}));
    }
    // The car is destroyed and a frame is run to let that happen, so the next row starts with a
    // newly spawned one.
    h.world().Destroy(&car.gameObject());
    h.RunFrame();
  }
}

TEST_F(VehicleManagerApplyTest, AnotherPlayersOldRecordIsShownButNeverStoredOverThePlayersOwn) {
  Scene(kCity);
  VehicleManager& car = Spawn();
  const std::string before = json::Write(ModOf(manager->currentVehicleDataset, kCar));
  const int version = Version();
  // A copy, so the changes below reach neither the player's collection nor the text taken from it
  // above.
  VehicleData peer = Record();
  peer.modification.ColorPaintActive = false;
  peer.modification.CurrentColorName = "FreeColorBluePaint";
  // Changed so that the two sources can be told apart: the colour shown must come from the record
  // handed in, not from the player's own record or the catalogue.
  peer.modification.defaultColorMainColor = {0.9f, 0.8f, 0.7f, 1};
  car.ModificationMain(peer);

  EXPECT_EQ(Body(car)->GetColor("_Color"), (Color{0.9f, 0.8f, 0.7f, 1}));
  EXPECT_EQ(Version(), version);
  // The whole record is compared as text, so a change to any field that is written would show, not
  // just one to the colours.
  EXPECT_EQ(json::Write(ModOf(manager->currentVehicleDataset, kCar)), before);
  EXPECT_TRUE(playfab->sentUserData.empty());
}

TEST_F(VehicleManagerApplyTest, ADoubleSidedRoofIsFittedLeftAndRightOnly) {
  Scene(kCity);
  VehicleManager& car = Spawn();
  VehicleData record = Customized();
  // A single roof is fitted first, so that the double-sided one has something to replace.
  car.ModificationMain(record);
  record.modification.CurrentRoofName = "Roof_6_Double";
  record.modification.CurrentRoofDoubleSidedActive = true;
  car.ModificationRoof(record);
  EXPECT_TRUE(Mounted(car.RoofParent).empty());
  ASSERT_EQ(Mounted(car.RoofLDoubleParent).size(), 1u);
  ASSERT_EQ(Mounted(car.RoofRDoubleParent).size(), 1u);
  EXPECT_EQ(Mounted(car.RoofLDoubleParent)[0]->name, "Roof_6_Double(Clone)");
  // The mount must count as empty at once, which is checked before this frame. The old roof's
  // object need only be gone from the children after it.
  h.RunFrame();
  EXPECT_EQ(car.RoofParent->transform().childCount(), 0);  // the single roof is gone
}

TEST_F(VehicleManagerApplyTest, RideHeightsOfZeroOrBelowBecomeTheLowestDistance) {
  Scene(kCity);
  VehicleManager& car = Spawn();
  VehicleData record = Record();
  // Heights like these can be in a stored record, because the tuning save does not check them.
  // Both 0 and -0.3 end up as 0.05 on the wheel colliders.
  record.modification.FrontHeightValue = 0;
  record.modification.RearHeightValue = -0.3f;
  car.ModificationTuningSettings(record);
  for (vehicle::VehicleWheel* wheel : Wheels(car)) {
    EXPECT_FLOAT_EQ(wheel->wheelCollider()->suspensionDistance, 0.05f);
  }
}

TEST_F(VehicleManagerApplyTest, AnEmptyWheelNameFitsTheCataloguesWheelOfTheCar) {
  Scene(kCity);
  VehicleManager& car = Spawn();
  const int version = Version();
  VehicleData record = Record();
  record.modification.CurrentWheelName = "";
  car.ModificationMain(record);
  // The name is filled in on the car's own copy of the record. It is the same wheel that a save
  // with an empty id would store.
  EXPECT_EQ(car.MyVehicleData.modification.CurrentWheelName, "Wheel_DORVEN_TILLO_2015");
  ASSERT_EQ(ShownFitted(*Wheels(car)[0]).size(), 1u);
  EXPECT_EQ(ShownFitted(*Wheels(car)[0])[0]->name, "Wheel_DORVEN_TILLO_2015(Clone)");
  EXPECT_EQ(Version(), version);  // filled in for the showing only
}

// Names and indices from stored or received records that name nothing: the part is left off
// (wheels: the car keeps what it shows), a line is logged, nothing breaks.
TEST_F(VehicleManagerApplyTest, UnknownPartNamesAndOutOfRangeIndicesLeaveThatPartOff) {
  Scene(kCity);
  VehicleManager& car = Spawn();
  VehicleData record = Customized();
  // A reference into the record, so the changes made to it further down are seen by the later
  // calls that take the record.
  Modification& m = record.modification;
  m.CurrentSpoilerName = "Spoiler_99";
  // A name with a path in it must be treated as an unknown roof. Joined to the roof folder as it
  // stands, it would point at a car.
  m.CurrentRoofName = "../Vehicles/DORVEN_TILLO_2015";
  m.CurrentWheelName = "Wheel_NOPE";
  car.ModificationMain(record);
  EXPECT_TRUE(Mounted(car.SpoilerParent).empty());
  EXPECT_TRUE(Mounted(car.RoofParent).empty());
  for (vehicle::VehicleWheel* wheel : Wheels(car)) {
    // The car's own wheels are hidden only once a replacement has been found; otherwise the car
    // would be left with no wheels to see.
    EXPECT_TRUE(wheel->wheelModel->GetComponent<paint::MeshRenderer>()->enabled());
    EXPECT_EQ(wheel->wheelModel->transform().childCount(), 0);
  }
  EXPECT_TRUE(h.log().Contains("ModificationSpoiler -> VehicleManager -> no spoiler \"Spoiler_99\""));
  EXPECT_TRUE(h.log().Contains("no wheel \"Wheel_NOPE\""));

  // A paint slot the part lacks, a colour index beyond the set, a wheel of no size.
  m.CurrentSpoilerName = "Spoiler_2";  // one slot
  m.CurrentSpoilerMatIndex = 4;
  m.CurrentWheelName = "Wheel_DORVEN_TILLO_2015";
  m.wheelColorMaterialIndex = 9;
  m.StaticWheelScale = 0;
  car.ModificationSpoiler(record);
  car.ModificationWheel(record);
  ASSERT_EQ(Mounted(car.SpoilerParent).size(), 1u);
  // The spoiler is still mounted, but its one slot keeps the material it came with, since slot 4
  // does not exist.
  EXPECT_NE(Renderer(*Mounted(car.SpoilerParent)[0]).GetSharedMaterial(0), car.currentMat);
  EXPECT_TRUE(h.log().Contains("has no paint slot 4"));
  // A scale of 0 would make the wheels disappear, so the wheel model must keep its normal size.
  EXPECT_EQ(Wheels(car)[0]->wheelModel->transform().localScale, (engine::Vector3{1, 1, 1}));
  // A colour index outside the set shows the set's first colour, not the wheel model's own.
  const auto firstColour = Load("ModificationWheels/WHEELS_SET_2");
  ASSERT_TRUE(firstColour);
  struct Case {
    int index;
    bool fake;
  };
  // Indices 9 and 4 lie above the set and -1 below it. The -1 is tried by both ways in, once as an
  // argument of the Fake method and once from the record.
  for (const Case c : {Case{9, false}, Case{4, false}, Case{-1, true}, Case{-1, false}}) {
    SCOPED_TRACE(c.index);
    m.wheelColorMaterialIndex = c.index;
    if (c.fake) {
      car.FakeModificationWheel(m.CurrentWheelName, 1, c.index);
    } else {
      car.ModificationWheel(record);
    }
    for (vehicle::VehicleWheel* wheel : Wheels(car)) {
      auto fitted = ShownFitted(*wheel);
      ASSERT_EQ(fitted.size(), 1u);
      EXPECT_EQ(Renderer(*fitted[0]).GetSharedMaterial(0), firstColour);
    }
    EXPECT_TRUE(h.log().Contains("wheel colour " + std::to_string(c.index) + " is not in set"));
  }
}

}  // namespace
