/*
 * Draws frames of overlay quads through the DrawTest fixture and checks the pixels read back. Each
 * test fills a Frame's overlay list, in drawing order, and passes it to DrawAndRead; the Picture
 * that returns is then sampled at points or counted for ink. The tests cover fill, clip, turning,
 * blending, edge shapes, textures and pictures drawn offscreen. An offscreen scene reaches the
 * window through a quad whose renderTarget equals the scene's target name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "tests/platform/render/DrawTestSupport.h"

namespace render::test {
namespace {

using OverlayDraw = DrawTest;

// Sets the rect alone and leaves the rest at Quad2D's defaults. The tests lean on those: a full
// fill, no clip and a white, opaque colour.
Quad2D WhiteQuad(engine::Rect rect) {
  Quad2D quad;
  quad.rect = rect;
  return quad;
}

TEST_F(OverlayDraw, QuadsFillTheirRectOrItsLeftPartOrTheirClip) {
  struct Case {
    const char* what;
    float fill;
    // A width and height of -1 mean no clip, so the case \"whole\" inks both halves.
    engine::Rect clip;
    int inkLeft, inkRight;  // expected ink in the left and right half of the window
  };
  constexpr int half = kWidth / 2 * kHeight;
  const Case cases[] = {
      {"whole", 1, {0, 0, -1, -1}, half, half},
      {"half filled", 0.5f, {0, 0, -1, -1}, half, 0},
      {"empty", 0, {0, 0, -1, -1}, 0, 0},
      {"clipped to the right half", 1, {kWidth / 2, 0, kWidth / 2, kHeight}, 0, half},
  };
  for (const Case& c : cases) {
    Frame frame = Empty();
    Quad2D quad = WhiteQuad({0, 0, kWidth, kHeight});
    quad.fillAmount = c.fill;
    quad.clip = c.clip;
    frame.overlay.push_back(quad);
    const Picture picture = DrawAndRead(frame);
    // The tolerance of kHeight pixels is one column, which leaves room for rounding where the fill
    // or clip ends at the middle of the window.
    EXPECT_NEAR(CountInk(picture, 0, 0, kWidth / 2, kHeight, {0, 0, 0}), c.inkLeft, kHeight) << c.what;
    EXPECT_NEAR(CountInk(picture, kWidth / 2, 0, kWidth, kHeight, {0, 0, 0}), c.inkRight, kHeight) << c.what;
  }
}

TEST_F(OverlayDraw, AQuadTurnsAboutItsPivotAndBlendsByItsAlpha) {
  Frame frame = Empty();
  Quad2D bar = WhiteQuad({30, 55, 100, 10});  // a bar across the middle
  // The pivot is the bar's centre, (80, 60), so a quarter turn moves its cover from x 30 to 130, y
  // 55 to 65, to x 75 to 85, y 10 to 110. The point (80, 20) is then inside and (35, 60) no longer
  // is.
  bar.rotationDegrees = 90;
  frame.overlay.push_back(bar);
  Quad2D veil = WhiteQuad({0, 0, 20, 20});
  veil.colour = {1, 0, 0, 0.5f};
  frame.overlay.push_back(veil);
  const Picture picture = DrawAndRead(frame);
  EXPECT_GT(At(picture, 80, 20).r, 200) << "standing upright";
  EXPECT_EQ(At(picture, 35, 60).r, 0);
  EXPECT_NEAR(At(picture, 10, 10).r, 128, 12) << "half over black";
}

// Rounded corners leave the corner out; a border rings the edge in its own colour; a soft edge
// fades outwards (a shadow), its middle full.
TEST_F(OverlayDraw, AQuadIsRoundedRingedOrSoftAsItsShapeSays) {
  Frame frame = Empty();
  Quad2D card = WhiteQuad({10, 10, 60, 60});
  card.radius = 20;
  card.borderWidth = 4;
  card.border = {1, 0, 0, 1};
  frame.overlay.push_back(card);
  Quad2D shadow = WhiteQuad({90, 10, 60, 60});
  shadow.softness = 20;
  frame.overlay.push_back(shadow);
  // A ring alone: its fill too faint to show, its border still drawn.
  Quad2D ring = WhiteQuad({10, 80, 60, 30});
  // At 0.001 the fill adds at most about 0.26 of 255, which rounds to nothing, so blue found in
  // the ring can come only from its border.
  ring.colour.a = 0.001f;
  ring.radius = 8;
  ring.borderWidth = 4;
  ring.border = {0, 0, 1, 1};
  frame.overlay.push_back(ring);
  // A fade all but ended changes nothing under it.
  Quad2D fade = WhiteQuad({0, 0, kWidth, kHeight});
  fade.colour = {1, 1, 1, 1e-6f};
  frame.overlay.push_back(fade);
  const Picture picture = DrawAndRead(frame);
  EXPECT_GT(At(picture, 40, 81).b, 200) << "the ring's border";
  EXPECT_EQ(At(picture, 40, 95).b, 0) << "the ring's middle left as it was";
  EXPECT_EQ(At(picture, 80, 5).r, 0);
  // The corner's arc has its centre at (30, 30) and a radius of 20; this pixel lies about 25 away,
  // so it is outside the card though inside its rect.
  EXPECT_EQ(At(picture, 12, 12).r, 0) << "the corner cut";
  EXPECT_GT(At(picture, 40, 40).g, 250) << "the middle in the quad's colour";
  EXPECT_GT(At(picture, 40, 11).r, 200) << "the border at the edge";
  EXPECT_LT(At(picture, 40, 11).g, 60);
  EXPECT_GT(At(picture, 120, 40).g, 250) << "the soft quad full in its middle";
  const int edge = At(picture, 120, 12).g;
  EXPECT_GT(edge, 5);
  EXPECT_LT(edge, 200) << "and fading at its edge";
}

// A big upright shape has its middle drawn apart from its edge; a turn of a full circle draws
// it whole. Both give the same pixels, for each kind of edge and over a backdrop.
TEST_F(OverlayDraw, ABigShapeLooksTheSameDrawnInPiecesOrWhole) {
  struct Case {
    const char* what;
    float radius, softness, borderWidth, topLight, alpha;
  };
  const Case cases[] = {
      {"rounded", 14, 0, 0, 0, 1},
      {"ringed and lit", 10, 0, 3, 0.4f, 0.9f},
      {"soft", 20, 12, 0, 0, 0.45f},
      {"soft ring", 6, 8, 5, 0, 1},
  };
  for (const Case& c : cases) {
    Picture pictures[2];
    for (int whole = 0; whole < 2; ++whole) {
      Frame frame = Empty();
      Quad2D backdrop = WhiteQuad({0, 0, kWidth, kHeight});
      // Over a coloured backdrop a seam or a pixel blended twice would show. In the middle of the
      // \"soft\" case, red is 0.45 * 0.9 + 0.55 * 0.2 = 0.515, about 131; blended a second time it
      // would be about 175.
      backdrop.colour = {0.2f, 0.4f, 0.1f, 1};
      frame.overlay.push_back(backdrop);
      // The half pixel puts the left and right edges at 6.5 and 153.5, inside a pixel, so both
      // ways of drawing must also agree on partly covered pixels.
      Quad2D quad = WhiteQuad({6.5f, 5, 147, 108});
      quad.colour = {0.9f, 0.5f, 0.3f, c.alpha};
      quad.radius = c.radius;
      quad.softness = c.softness;
      quad.borderWidth = c.borderWidth;
      quad.border = {0.1f, 0.2f, 1, 1};
      quad.topLight = c.topLight;
      quad.rotationDegrees = whole ? 360.0f : 0.0f;
      frame.overlay.push_back(quad);
      pictures[whole] = DrawAndRead(frame);
    }
    int differing = 0, worst = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const Rgb a = At(pictures[0], x, y), b = At(pictures[1], x, y);
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        worst = std::max(worst, d);
        // A difference of one step in a channel is allowed as rounding.
        if (d > 1) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << c.what << ": the worst pixel off by " << worst;
  }
}

TEST_F(OverlayDraw, ATexturedQuadShowsThePictureTopRowOnTop) {
  auto texture = std::make_shared<paint::Texture>("picture", 1, 8);
  for (int y = 0; y < 8; ++y) {  // red over blue
    const std::uint8_t red = y < 4 ? 255 : 0;
    // Three bytes a pixel, with the top row first: rows 0 to 3 are (255, 0, 0) and rows 4 to 7 are
    // (0, 0, 255).
    texture->pixels.insert(texture->pixels.end(), {red, 0, static_cast<std::uint8_t>(255 - red)});
  }
  Frame frame = Empty();
  Quad2D quad = WhiteQuad({0, 0, kWidth, kHeight});
  quad.texture = texture;
  frame.overlay.push_back(quad);
  const Picture picture = DrawAndRead(frame);
  EXPECT_GT(At(picture, kWidth / 2, 5).r, 200);
  EXPECT_GT(At(picture, kWidth / 2, kHeight - 5).b, 200);
}

TEST_F(OverlayDraw, AnOffscreenSceneShowsInTheQuadThatNamesIt) {
  Frame frame = Empty();
  Scene3D minimap = HeadOnLit();
  minimap.target = "minimap";
  minimap.targetWidth = 64;
  minimap.targetHeight = 64;
  minimap.clear = {0, 0, 1, 1};
  // A green box in the upper half of the picture.
  MeshDraw box = Draw(Box(6, 2, 1), {0, 1.5f, 5}, {0, 1, 0, 1});
  // Unlit, so the green does not depend on the scene's light.
  box.material.unlit = true;
  minimap.meshes.push_back(box);
  frame.scenes.push_back(minimap);
  Quad2D quad = WhiteQuad({0, 0, kWidth / 2, kHeight});
  quad.renderTarget = "minimap";
  frame.overlay.push_back(quad);
  // A quad naming a target that no scene drew must leave its half black, not fall back to a plain
  // white fill.
  Quad2D unknown = WhiteQuad({kWidth / 2, 0, kWidth / 2, kHeight});
  unknown.renderTarget = "nothing drew this";
  frame.overlay.push_back(unknown);
  const Picture picture = DrawAndRead(frame);
  // The box spans y 0.5 to 2.5, all above the middle. Upside down it would leave this point in the
  // blue clear colour.
  EXPECT_GT(At(picture, kWidth / 4, kHeight / 4).g, 200) << Show(At(picture, kWidth / 4, kHeight / 4));
  EXPECT_GT(At(picture, kWidth / 4, kHeight * 7 / 8).b, 200) << "the picture is not upside down";
  EXPECT_EQ(CountInk(picture, kWidth / 2, 0, kWidth, kHeight, {0, 0, 0}), 0);
}

}  // namespace
}  // namespace render::test
