/*
 * Drives the decal editor of the wrap screen with made-up touches and checks the stamp's radius
 * and angle, the two orbit cameras and the paint components on the car body. The customization is
 * stored before the garage starts, since the start-up is what reads it. Touches go into the static
 * input state, one frame is run, and the result is read back from the stamp, so each check sees
 * the effect of the frame just before it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "garage/CameraRotate.h"
#include "garage/DecalController.h"
#include "garage/UIModificationWrap.h"
#include "platform/input/Input.h"
#include "platform/paint/Paintable.h"
#include "tests/garage/PaintPanelFixture.h"

namespace {

using paint_panel_test::PaintPanelFixture;
using input::Touch;
using input::TouchPhase;

struct DecalControllerTest : PaintPanelFixture {
  // The touch state is static and outlives the fixture; fingers left down here would still be down
  // in the next test.
  void TearDown() override { input::Input::Reset(); }

  DecalController& Controller() { return *ScreenComponent<UIModificationWrap>()->decalController; }
  paint::DecalStamp& Stamp() { return *Controller().p3dPaintDecal; }
  CameraRotate& RayOrbit() { return *Controller().rayObject->GetComponent<CameraRotate>(); }

  void OpenOnSkinnedCar() {
    StoreShownCar([](Modification& m) {
      m.ColorPaintActive = false;
      m.ColorSkinActive = true;
      m.CurrentColorName = "GoldColor9Paint";
    });
    StartGarage();
    Open(UIPrefabNames::UIModificationWrap);
    ASSERT_NE(ScreenComponent<UIModificationWrap>(), nullptr);
    ASSERT_TRUE(Controller().isEdit);
  }

  // Two fingers: the first still at (100, 100), the second at `second` having moved by `delta`.
  void TwoFingers(engine::Vector2 second, engine::Vector2 delta, TouchPhase phase) {
    input::Input::SetTouches({Touch{0, {100, 100}, {0, 0}, 0.016f, TouchPhase::Stationary},
                              Touch{1, second, delta, 0.016f, phase}});
    game.RunFrame();
  }
  // Dividing by 57.29578 turns degrees into radians. The centre is the first finger at (100, 100),
  // so AtAngle(10, 300) is about (395.4, 152.1).
  static engine::Vector2 AtAngle(float degrees, float distance) {
    const float r = degrees / 57.29578f;
    return {100 + distance * std::cos(r), 100 + distance * std::sin(r)};
  }
};

TEST_F(DecalControllerTest, PinchSizesWithinItsBoundsAndTwistTurnsFromTheCurrentAngle) {
  OpenOnSkinnedCar();
  EXPECT_FLOAT_EQ(Stamp().Radius, 0.5f);
  TwoFingers({300, 100}, {0, 0}, TouchPhase::Began);
  EXPECT_FLOAT_EQ(Stamp().Angle, 0);
  EXPECT_FALSE(RayOrbit().enabled());
  TwoFingers({400, 100}, {100, 0}, TouchPhase::Moved);
  // The fingers go from 200 to 300 apart, and those 100 units add 0.1 to the radius.
  EXPECT_NEAR(Stamp().Radius, 0.6f, 1e-4f);

  // Turning the pair by 10 degrees turns the stamp by 30.
  TwoFingers(AtAngle(10, 300), {0, 0}, TouchPhase::Moved);
  EXPECT_NEAR(Stamp().Angle, 30, 1e-3f);
  // Holding the fingers at the same angle must not add the 30 degrees again on a further frame.
  TwoFingers(AtAngle(10, 300), {0, 0}, TouchPhase::Stationary);
  EXPECT_NEAR(Stamp().Angle, 30, 1e-3f);

  // Lifted and put down again: the next twist starts at 30, without a jump.
  input::Input::SetTouches({Touch{0, {100, 100}, {0, 0}, 0.016f, TouchPhase::Stationary}});
  game.RunFrame();
  EXPECT_TRUE(RayOrbit().enabled());
  EXPECT_NEAR(Stamp().Angle, 30, 1e-3f);
  TwoFingers(AtAngle(45, 300), {0, 0}, TouchPhase::Began);
  EXPECT_NEAR(Stamp().Angle, 30, 1e-3f);
  // From 45 to 55 degrees is a turn of 10, three times that is 30, and it is added to the 30 the
  // stamp had when the second finger came down.
  TwoFingers(AtAngle(55, 300), {0, 0}, TouchPhase::Moved);
  EXPECT_NEAR(Stamp().Angle, 60, 1e-3f);
  TwoFingers(AtAngle(50, 300), {0, 0}, TouchPhase::Moved);
  EXPECT_NEAR(Stamp().Angle, 45, 1e-3f);

  // Spreads and pinches stop at 4 and 0.2.
  TwoFingers({100 + 5000, 100}, {4700, 0}, TouchPhase::Moved);
  // At 0.001 per unit the spread of 4700 would take the radius from 0.6 to 5.3, so the upper bound
  // decides.
  EXPECT_FLOAT_EQ(Stamp().Radius, 4.0f);
  TwoFingers({101, 100}, {-9000, 0}, TouchPhase::Moved);
  EXPECT_FLOAT_EQ(Stamp().Radius, 0.2f);
}

TEST_F(DecalControllerTest, EditModeHoldsTheGarageCameraAndLeavingTakesThePaintSetOffTheCar) {
  OpenOnSkinnedCar();
  CameraRotate* garageOrbit = GarageManager::Instance->CameraPivot->GetComponent<CameraRotate>();
  ASSERT_NE(garageOrbit, nullptr);
  EXPECT_FALSE(garageOrbit->enabled());
  EXPECT_EQ(RayOrbit().yMinLimit, -2);
  EXPECT_EQ(RayOrbit().yMaxLimit, 90);
  EXPECT_TRUE(RayOrbit().inverseActive);
  EXPECT_FALSE(RayOrbit().AutomaticRotateActive);
  // Leaving edit mode gives the garage camera its orbit back while the wrap screen stays open.
  ScreenComponent<UIModificationWrap>()->SetCameraActive(false);
  EXPECT_FALSE(Controller().isEdit);
  EXPECT_TRUE(garageOrbit->enabled());
  EXPECT_FALSE(ScreenComponent<UIModificationWrap>()->BuyButton->activeSelf());

  // The body is taken before the screen changes, so the same object is looked at with the paint
  // components and after their removal.
  engine::GameObject& body = Car().CarPaintMeshsExt->gameObject();
  EXPECT_NE(body.GetComponent<paint::Paintable>(), nullptr);
  Open(UIPrefabNames::MainMenu);
  EXPECT_EQ(body.GetComponent<paint::Paintable>(), nullptr);
  EXPECT_EQ(body.GetComponent<paint::PaintableTexture>(), nullptr);
  EXPECT_EQ(Body()->name, "CarPaintSkin");
}

TEST_F(DecalControllerTest, ABrokenDecalImageShowsTheDecalMaterialWithoutAPicture) {
  StoreShownCar([this](Modification& m) { StoreDecal(m); });
  StartGarage();
  // Bytes that are all 0x7f hold no JPEG header: the file can be read, but decoding it fails. It
  // is replaced after the start, so the colours are applied once more to load it.
  ASSERT_EQ(files::WriteFileAtomic(DecalFile(), std::string(4096, '\x7f')), files::Status::Ok);
  Car().ModificationColorAdvanced(Entry().vehicleData);
  EXPECT_EQ(Body()->name, "CarPaintSkinDecal");
  auto picture = Body()->GetTexture("_MainTex");
  ASSERT_TRUE(picture);
  EXPECT_FALSE(picture->HasPixels());
  EXPECT_TRUE(game.log().Contains("Jpeg: "));
}

}  // namespace
