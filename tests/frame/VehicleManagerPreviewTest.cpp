// Previews and re-applying the saved look; the car's extras.
#include <gtest/gtest.h>

#include <memory>

#include "driving/DriverInVehicleController.h"
#include "platform/audio/AudioSource.h"
#include "platform/hud/NavigationElement.h"
#include "platform/hud/NavigationPlayer.h"
#include "platform/hud/NavigationPlayerCamera.h"
#include "platform/hud/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/MeshCollider.h"
#include "tests/frame/VehicleManagerFixture.h"

namespace {

using engine::Color;

// Drives one spawned car through its Fake... previews and its Modification... calls, and through
// what it does by itself as frames run: shadow, driver, colliders and chassis joint. A typical
// test picks a scene, spawns the car, applies a record with ModificationMain, previews something
// else, then applies the same record again and compares. The scene comes before the spawn because
// the car behaves differently in the garage and in a city. The manager's working colours outlive a
// single call: the paint preview is handed them, and re-applying the paint writes the record's
// values back into them.
class VehicleManagerPreviewTest : public VehicleManagerFixture {
 protected:
  // The player's record with a spoiler, a neon and tuning saved, as the customization screens
  // leave it.
  VehicleData Saved() {
    // The save calls name the car by its enum name, while Record looks it up by id; both have to
    // mean kCar for the returned copy to hold the saves.
    const std::string car(engine::EnumName(kCar));
    manager->SaveModificationSpoiler(car, "Spoiler_5", 1);
    manager->SaveModificationNeon(car, "Neon_3", {1, 0, 0, 1});
    // Front camber, rear camber, front suspension, rear suspension: the spoiler test later reads
    // -2 on wheel 0 and 0.18 on wheel 3.
    manager->SaveModificationTuning(car, -2, -1, 0.12f, 0.18f);
    return Record();
  }

  // A wide road under the car, its top at height 0.
  void Road() {
    auto& road = h.world().CreateObject("Road");
    auto& box = road.AddComponent<physics::BoxCollider>();
    // Half of the height of 1 lies below the centre, so the box runs from -1 to 0.
    box.center = {0, -0.5f, 0};
    box.size = {400, 1, 400};
  }
};

TEST_F(VehicleManagerPreviewTest, APartPreviewChangesOnlyTheCarAndTheSavedLookComesBack) {
  Scene(kMenu, true);
  VehicleManager& car = Spawn();
  const VehicleData record = Saved();
  car.ModificationMain(record);
  // Taken after Saved, whose own saves must not count as changes made by the previews.
  const int version = Version();
  ASSERT_EQ(Mounted(car.SpoilerParent).size(), 1u);

  // An empty name clears the mount, which is how a preview shows the car with no spoiler.
  car.FakeModificationSpoiler("", 0);
  EXPECT_TRUE(Mounted(car.SpoilerParent).empty());
  car.FakeModificationSpoiler("Spoiler_8", 0);
  ASSERT_EQ(Mounted(car.SpoilerParent).size(), 1u);
  EXPECT_EQ(Mounted(car.SpoilerParent)[0]->name, "Spoiler_8(Clone)");
  car.FakeModificationRoof("Roof_7_Double", 0, true);
  EXPECT_EQ(Mounted(car.RoofLDoubleParent).size(), 1u);
  // Without a colour the preview falls back to the plain shadow: child 0 in the default tint, with
  // the neon's child 1 off.
  car.FakeModificationNeon(true, {});
  EXPECT_TRUE(ShadowChild(car, 0).activeSelf());
  EXPECT_FALSE(ShadowChild(car, 1).activeSelf());
  EXPECT_EQ(ShadowTint(car, 0), car.CarShadowDefaultColor);
  car.SetFrontCamber(6);
  car.SetRearSuspensionsDistances(0.3f);

  // Each call restores just its own part, so all four previewed parts need one: camber goes from 6
  // back to -2, rear suspension from 0.3 to 0.18.
  car.ModificationSpoiler(record);
  car.ModificationRoof(record);
  car.ModificationNeon(record);
  car.ModificationTuningSettings(record);
  ASSERT_EQ(Mounted(car.SpoilerParent).size(), 1u);
  EXPECT_EQ(Mounted(car.SpoilerParent)[0]->name, "Spoiler_5(Clone)");
  // The spoiler's second slot shares the car's own paint material, so the part matches the body.
  EXPECT_EQ(Renderer(*Mounted(car.SpoilerParent)[0]).GetSharedMaterial(1), car.currentMat);
  EXPECT_TRUE(Mounted(car.RoofLDoubleParent).empty());
  EXPECT_TRUE(ShadowChild(car, 1).activeSelf());
  EXPECT_EQ(ShadowTint(car, 1), (Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(Wheels(car)[0]->camber, -2);
  EXPECT_FLOAT_EQ(Wheels(car)[3]->wheelCollider()->suspensionDistance, 0.18f);

  EXPECT_EQ(Version(), version);
  // Record is read afresh here, while record is the copy from before the previews; comparing the
  // JSON covers all the written fields at once.
  EXPECT_EQ(json::Write(Record()), json::Write(record));
}

TEST_F(VehicleManagerPreviewTest, AWheelPreviewOfAnUnknownWheelLeavesTheFittedOnes) {
  Scene(kCity);
  VehicleManager& car = Spawn();
  const VehicleData record = Record();
  car.ModificationMain(record);
  // An unknown name must be turned down before the fitted wheels are hidden, or the car would be
  // left with bare hubs.
  car.FakeModificationWheel("Wheel_DOES_NOT_EXIST", 1.2f, 1);
  for (vehicle::VehicleWheel* wheel : Wheels(car)) {
    ASSERT_EQ(ShownFitted(*wheel).size(), 1u);
    EXPECT_EQ(ShownFitted(*wheel)[0]->name, "Wheel_DORVEN_TILLO_2015(Clone)");
  }

  // The 0.9 becomes the scale on all three axes; wheel 1 is looked at as a sample of the four.
  car.FakeModificationWheel("Wheel_BRISCANO_64", 0.9f, 3);
  auto shown = ShownFitted(*Wheels(car)[1]);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->name, "Wheel_BRISCANO_64(Clone)");
  EXPECT_EQ(shown[0]->transform().localScale, (engine::Vector3{0.9f, 0.9f, 0.9f}));
  EXPECT_EQ(Renderer(*shown[0]).GetSharedMaterial(0)->name, "WHEELS_SET_1_RED");

  car.ModificationWheel(record);
  shown = ShownFitted(*Wheels(car)[1]);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->name, "Wheel_DORVEN_TILLO_2015(Clone)");
  EXPECT_EQ(Renderer(*shown[0]).GetSharedMaterial(0)->name, "WHEELS_SET_2");
}

TEST_F(VehicleManagerPreviewTest, APaintPreviewShowsTheWorkingValuesAndReapplyingRestoresTheRecord) {
  Scene(kMenu, true);
  VehicleManager& car = Spawn();
  const VehicleData record = Record();
  car.ModificationMain(record);
  // Kept for comparison: the preview is expected to put another material in currentMat.
  auto saved = car.currentMat;

  // Working returns a reference into the manager, so these writes change its shared colours and
  // not a copy.
  Working().ShaderMainColor = {0, 0, 1, 1};
  Working().ShaderReflectionValue = 0.2f;
  car.FakeModificationColorAdvanced(record, Working(), true, false, false, "");
  EXPECT_EQ(Body(car)->GetColor("_Color"), (Color{0, 0, 1, 1}));
  EXPECT_FLOAT_EQ(Body(car)->GetFloat("_Reflection"), 0.2f);
  EXPECT_NE(car.currentMat, saved);

  // The skin screen previews a skin, then re-applies the parts so they take the new paint.
  car.FakeModificationColorAdvanced(record, Working(), false, true, false, "GoldColor13Paint");
  EXPECT_EQ(Body(car)->GetTexture("_MainTex")->name, "GoldColor13Paint");
  car.ModificationSpoiler(record);

  car.ModificationColorAdvanced(record);
  EXPECT_EQ(Body(car)->GetColor("_Color"), record.modification.currentColorMainColor);
  // The skin's texture has to be cleared along with the colour change, or it would still show on
  // the body.
  EXPECT_EQ(Body(car)->GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(Working().ShaderMainColor, record.modification.currentColorMainColor);
  // Re-applying also resets the working values, here from the previewed 0.2, so a colour screen
  // starts from the saved look.
  EXPECT_FLOAT_EQ(Working().ShaderReflectionValue, record.modification.currentColorReflectionValue);
}

TEST_F(VehicleManagerPreviewTest, APaletteColourGoesOnBothPaintSlotsAndTheCarKeepsItsOwnMaterial) {
  Scene(kCity);
  VehicleManager& car = Spawn();
  car.ModificationMain(Record());
  auto& inside = car.gameObject().world().CreateObject("Interior", &car.transform());
  auto& interior = inside.AddComponent<paint::MeshRenderer>();
  // Three slots make index 2, set below, the last valid one.
  interior.sharedMaterials.resize(3);
  car.CarPaintMeshsInt = &interior;
  car.CarPaintMeshsIntIndex = 2;
  const auto own = car.currentMat;

  car.FakeShowColors("Coating/FreeColorGreenPaint");
  const auto green = Load("Coating/FreeColorGreenPaint");
  EXPECT_EQ(Body(car), green);
  EXPECT_EQ(interior.GetSharedMaterial(2), green);
  // The slots now hold the loaded palette material itself, shared with other users of that path,
  // while currentMat still refers to the car's own.
  EXPECT_EQ(car.currentMat, own);

  car.ModificationColor("Coating/NoSuchPaint");
  // Still green and not the car's own paint: a failed load leaves the slots as they were.
  EXPECT_EQ(Body(car), green);
  car.ModificationColor("Coating/GoldColor4Paint");  // a skin is a texture, not a material
  EXPECT_EQ(Body(car), green);
}

TEST_F(VehicleManagerPreviewTest, InACityTheShadowFollowsGroundContactEveryHalfSecond) {
  Scene(kCity);
  Road();
  VehicleManager& car = Spawn();
  car.ModificationMain(Record());
  h.RunFrames(2);
  EXPECT_TRUE(car.CarShadowPrefab->activeSelf());
  ASSERT_EQ(car.wheelColliders.size(), 4u);

  // Held up in the air, as the set-up holds a car it moves.
  car.gameObject().GetComponent<physics::Rigidbody>()->isKinematic = true;
  car.transform().localPosition = {0, 3, 0};
  EXPECT_TRUE(h.RunUntil([&] { return !car.CarShadowPrefab->activeSelf(); }, 0.5));
  // One more second spans two further half-second checks, so a shadow that flickered back would be
  // caught.
  h.RunFor(1);
  EXPECT_FALSE(car.CarShadowPrefab->activeSelf());
  car.transform().localPosition = {0, 0, 0};
  EXPECT_TRUE(h.RunUntil([&] { return car.CarShadowPrefab->activeSelf(); }, 0.5));
}

TEST_F(VehicleManagerPreviewTest, InTheGarageTheShadowStaysWhereverTheCarIs) {
  Scene(kMenu, true);
  VehicleManager& car = Spawn();  // no road at all
  // Long enough for three half-second checks, with nothing for the wheels to touch; in a city that
  // would hide the shadow.
  h.RunFor(1.5);
  EXPECT_TRUE(car.CarShadowPrefab->activeSelf());
}

TEST_F(VehicleManagerPreviewTest, HornAndSensorAreOffUntilSwitchedOn) {
  Scene(kCity);
  VehicleManager& car = Spawn();
  ASSERT_TRUE(car.SensorParent);
  // The sensor is off straight after the spawn, whereas the horn is checked after a first frame,
  // once the car has started.
  EXPECT_FALSE(car.SensorParent->activeSelf());
  EXPECT_TRUE(car.ContactSparkle);
  h.RunFrame();
  EXPECT_FALSE(car.HornPrefab->activeSelf());
  auto* horn = car.HornPrefab->GetComponent<audio::AudioSource>();
  ASSERT_NE(horn, nullptr);
  car.SetHorn(true);
  EXPECT_TRUE(car.HornPrefab->activeSelf());
  h.RunFor(2);
  EXPECT_TRUE(horn->isPlaying()) << "sounds while held";
  car.SetHorn(false);
  EXPECT_FALSE(car.HornPrefab->activeSelf());
  EXPECT_FALSE(horn->isPlaying());
  car.SetSensor(true);
  EXPECT_TRUE(car.SensorParent->activeSelf());

  // A car object without a sensor or a horn.
  auto bare = engine::MakePrefab("Bare", [](engine::GameObject& root) { root.AddComponent<VehicleManager>(); });
  VehicleManager& plain = *h.world().Instantiate(bare)->GetComponent<VehicleManager>();
  h.RunFrame();
  // Nothing is asserted per call: the point is that each one copes with the missing part. The half
  // second afterwards lets the car's own timed work run on the bare object too.
  plain.SetSensor(true);
  plain.SetHorn(true);
  plain.DriverActivite(true);
  plain.ModificationMain(Record());
  plain.SetFrontCamber(3);
  h.RunFor(0.5);
  EXPECT_FALSE(plain.SensorParent);
}

TEST_F(VehicleManagerPreviewTest, TheDriverIsShownInTheGarageWithoutItsBody) {
  Scene(kMenu, true);
  VehicleManager& car = Spawn();
  ASSERT_TRUE(car.driverInVehicleController);
  engine::GameObject& body = *car.driverInVehicleController->DriverParent;
  // Switched off first, so that finding the driver on after the frame proves the start did it.
  car.DriverActivite(false);
  EXPECT_FALSE(car.driverInVehicleController->gameObject().activeSelf());
  h.RunFrame();  // the car starts: the garage shows its driver
  EXPECT_TRUE(car.driverInVehicleController->gameObject().activeSelf());
  // The body is still on after the first frame and goes within the next 0.1 seconds, so code that
  // reads it right after the start sees it shown.
  EXPECT_TRUE(body.activeSelf());
  h.RunFor(0.1);
  EXPECT_FALSE(body.activeSelf());
}

TEST_F(VehicleManagerPreviewTest, InACityTheDriverKeepsItsBody) {
  Scene(kCity);
  VehicleManager& car = Spawn();
  h.RunFrame();
  EXPECT_TRUE(car.driverInVehicleController->gameObject().activeSelf());
  car.DriverActivite(false);
  EXPECT_FALSE(car.driverInVehicleController->gameObject().activeSelf());
  car.DriverActivite(true);
  // Well past the 0.1 seconds in which the garage hides the body, so a late hide would show up
  // here.
  h.RunFor(0.5);
  EXPECT_TRUE(car.driverInVehicleController->gameObject().activeSelf());
  EXPECT_TRUE(car.driverInVehicleController->DriverParent->activeSelf());
}

TEST_F(VehicleManagerPreviewTest, TwoSecondsAfterTheStartTheCollidersAndTheChassisJointAreRepaired) {
  Scene(kCity);
  VehicleManager& car = Spawn();
  auto* collider = car.gameObject().GetComponentInChildren<physics::MeshCollider>();
  ASSERT_NE(collider, nullptr);
  // A different error on each axis, so a reset that missed one would be noticed.
  collider->transform().localScale = {1.3f, 0.7f, 1.1f};
  // The two waits bracket the repair: nothing at 1.9 seconds, done by 2.1.
  h.RunFor(1.9);
  EXPECT_FALSE(car.ChassisJoint);
  h.RunFor(0.2);
  EXPECT_EQ(collider->transform().localScale, (engine::Vector3{1, 1, 1}));
  ASSERT_TRUE(car.ChassisJoint);
  EXPECT_EQ(car.ChassisJoint->name, "ChassisJoint(Clone)");

  auto* joint = car.ChassisJoint->GetComponent<physics::ConfigurableJoint>();
  // The 10 degree tilt tells two rotations apart: after the car is switched off and on, the
  // joint's frame must read identity while the object itself keeps its tilt.
  const auto tilted = engine::Quaternion::Euler(0, 0, 10);
  car.ChassisJoint->transform().localRotation = tilted;
  car.gameObject().SetActive(false);
  car.gameObject().SetActive(true);
  EXPECT_EQ(joint->frameRotation(), engine::Quaternion::Identity());
  EXPECT_EQ(car.ChassisJoint->transform().localRotation, tilted);
}

TEST_F(VehicleManagerPreviewTest, TheMinimapFollowsThePlayersCarAndMarksTheOthers) {
  Scene(kCity);
  VehicleManager& lonely = Spawn();
  lonely.SetHudNavigationSystem(true, nullptr);  // a scene without a minimap
  EXPECT_TRUE(h.log().Contains("SetHudNavigationSystem -> VehicleManager -> the scene has no minimap"));

  auto& layer = h.world().CreateObject("HUDNavigationSystem").AddComponent<hud::NavigationSystem>();
  // Disabled beforehand, so the later check shows that the call for the player's car turns it on.
  layer.SetEnabled(false);
  auto& camera = h.world().CreateObject("Main Camera");
  camera.tag = "MainCamera";
  auto profile = std::make_shared<hud::MinimapProfile>();

  VehicleManager& mine = Spawn();
  VehicleManager& other = Spawn(VehicleID::ALVESSA_PICO_2012);
  mine.SetHudNavigationSystem(true, profile);
  other.SetHudNavigationSystem(false, profile);
  // Repeated on purpose: a second call must reuse the marker, as the count of one below checks.
  other.SetHudNavigationSystem(false, profile);

  EXPECT_TRUE(layer.enabled());
  EXPECT_EQ(layer.minimapProfile, profile);
  EXPECT_EQ(camera.GetComponents<hud::NavigationPlayerCamera>().size(), 1u);
  EXPECT_NE(mine.gameObject().GetComponent<hud::NavigationPlayer>(), nullptr);
  EXPECT_EQ(mine.gameObject().GetComponent<hud::NavigationElement>(), nullptr);
  ASSERT_EQ(other.gameObject().GetComponents<hud::NavigationElement>().size(), 1u);
  EXPECT_EQ(other.gameObject().GetComponent<hud::NavigationElement>()->settings, other.HUDNavigationElementSettings);
  EXPECT_NE(other.HUDNavigationElementSettings, nullptr);
}

}  // namespace
