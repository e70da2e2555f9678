/*
 * Checks painting on an object: activation, previews, and which rays hit. SetUp builds a body
 * whose paint material is copied and given a paintable texture, and a painter with one red stamp.
 * A ray gives a hit, the hit goes to the painter, and the tests then read pixels from the current
 * texture at the hit's coordinates.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/World.h"
#include "platform/paint/DecalStamp.h"
#include "platform/paint/MaterialCloner.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/paint/Paintable.h"
#include "platform/paint/PaintableTexture.h"
#include "platform/paint/ScreenHitPainter.h"
#include "tests/support/HeadlessWorld.h"

namespace {

struct Pixel {
  int r, g, b;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

// Pixels are stored row by row with three values each: at width 300, pixel (10, 10) has index 3010
// and starts at 9030. Fractions are cut off, and the point must lie inside the texture, since no
// bounds are checked.
Pixel At(const paint::Texture& t, float x, float y) {
  const auto i = (static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 3;
  return {t.pixels[i], t.pixels[i + 1], t.pixels[i + 2]};
}

// A body with a shared paint material in slot 1, made paintable on a grey base, and a
// painter with one red stamp.
struct DecalPaintTest : ::testing::Test {
  testing_support::HeadlessWorld h;
  std::shared_ptr<paint::Material> shared = std::make_shared<paint::Material>("Paint", "Body");
  // These point to objects in h's world and are null until SetUp has run.
  engine::GameObject* body = nullptr;
  paint::PaintableTexture* texture = nullptr;
  paint::Paintable* paintable = nullptr;
  paint::ScreenHitPainter* painter = nullptr;
  paint::DecalStamp* stamp = nullptr;

  void SetUp() override {
    body = &h.world().CreateObject("Body");
    body->AddComponent<paint::MeshRenderer>().sharedMaterials = {std::make_shared<paint::Material>("Trim", "Body"), shared};
    texture = &body->AddComponent<paint::PaintableTexture>();
    texture->SlotIndex = 1;
    texture->Width = 300;
    texture->Height = 200;
    texture->BaseColor = {0.5f, 0.5f, 0.5f, 1};
    // Must name the same slot as the texture's SlotIndex, so that the painted texture lands on the
    // copied material.
    body->AddComponent<paint::MaterialCloner>().Index = 1;
    paintable = &body->AddComponent<paint::Paintable>();
    paintable->surfaceSize = {2, 2, 2};
    // Comes after the slot, size, base colour and cloner index are set, because activation is what
    // puts the base on the copy.
    paintable->Activate();
    auto& tool = h.world().CreateObject("Painter");
    stamp = &tool.AddComponent<paint::DecalStamp>();
    stamp->Radius = 0.2f;
    stamp->MarkColor = {1, 0, 0, 1};
    painter = &tool.AddComponent<paint::ScreenHitPainter>();
    h.RunFrame();
  }

  // A ray straight down onto the top face's centre.
  paint::PaintHit HitTop() {
    paint::PaintHit hit;
    EXPECT_TRUE(paint::Paintable::Raycast(h.world(), {0, 5, 0}, {0, -1, 0}, &hit));
    return hit;
  }
};

TEST_F(DecalPaintTest, ActivationShowsTheBaseOnACopyOfTheSharedMaterial) {
  auto shown = body->GetComponent<paint::MeshRenderer>()->GetSharedMaterial(1);
  // The shared material must stay without a texture, or the paint would show on whatever else uses
  // it.
  EXPECT_NE(shown, shared);
  EXPECT_EQ(shared->GetTexture("_MainTex"), nullptr);
  ASSERT_TRUE(texture->Current());
  EXPECT_EQ(shown->GetTexture("_MainTex"), texture->Current());
  // 0.5 of 255 is 127.5, which rounds up to 128.
  EXPECT_EQ(At(*texture->Current(), 10, 10), (Pixel{128, 128, 128}));
}

TEST_F(DecalPaintTest, APreviewShowsForItsFrameOnlyAndACopyKeepsIt) {
  const paint::PaintHit hit = HitTop();
  // A surface 2 high around the origin has its top at y = 1, so a ray from y = 5 travels 4.
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
  painter->PaintAt(hit, true);
  EXPECT_EQ(At(*texture->Current(), hit.pixelX, hit.pixelY), (Pixel{255, 0, 0}));
  h.RunFrame();  // painted again in no frame since: gone after this one
  h.RunFrame();
  EXPECT_EQ(At(*texture->Current(), hit.pixelX, hit.pixelY), (Pixel{128, 128, 128}));

  painter->PaintAt(HitTop(), true);
  // Taken while the preview is still showing, so the red becomes part of the base and outlasts the
  // frames that would have removed it.
  auto copied = texture->CopyCurrentToBase();
  h.RunFrames(2);
  EXPECT_EQ(At(*copied, hit.pixelX, hit.pixelY), (Pixel{255, 0, 0}));
  EXPECT_EQ(At(*texture->Current(), hit.pixelX, hit.pixelY), (Pixel{255, 0, 0}));
}

TEST_F(DecalPaintTest, RaysMissWhatIsNotPaintableOrOffItsLayer) {
  paint::PaintHit hit;
  EXPECT_FALSE(paint::Paintable::Raycast(h.world(), {5, 5, 5}, {0, 1, 0}, &hit));
  // A ray without a direction hits nothing, even from above the body.
  EXPECT_FALSE(paint::Paintable::Raycast(h.world(), {0, 5, 0}, {0, 0, 0}, &hit));
  body->layer = 3;
  // The body is on layer 3, so a mask with only bit 2 misses it and one with bit 3 finds it.
  EXPECT_FALSE(paint::Paintable::Raycast(h.world(), {0, 5, 0}, {0, -1, 0}, &hit, 1 << 2));
  EXPECT_TRUE(paint::Paintable::Raycast(h.world(), {0, 5, 0}, {0, -1, 0}, &hit, 1 << 3));
}

}  // namespace
