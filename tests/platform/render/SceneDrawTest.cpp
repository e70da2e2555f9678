#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Transform.h"
#include "platform/engine/Log.h"
#include "tests/platform/render/DrawTestSupport.h"

namespace render::test {
namespace {

constexpr engine::Color kRed{0.8f, 0.15f, 0.1f, 1};
constexpr engine::Color kBlack{0, 0, 0, 1};

using SceneDraw = DrawTest;

TEST_F(SceneDraw, ALitBoxInFrontOfTheCameraShowsAtTheCentreInAboutItsColour) {
  Frame frame = Empty();
  Scene3D scene = HeadOnLit();
  scene.meshes.push_back(Draw(Box(), {0, 0, 5}, kRed));
  frame.scenes.push_back(scene);
  const Picture picture = DrawAndRead(frame);
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);
  const Rgb centre = At(picture, kWidth / 2, kHeight / 2);
  EXPECT_TRUE(Near(centre, kRed)) << Show(centre);
  EXPECT_TRUE(Near(At(picture, 2, 2), kBlack)) << "the corners show the clear colour";
}

TEST_F(SceneDraw, WhatTheCameraCannotSeeIsNotDrawn) {
  struct Case {
    const char* what;
    engine::Vector3 at;
    int layer;
    int mask;
  };
  const Case cases[] = {
      {"behind the camera", {0, 0, -5}, 0, ~0},
      {"beyond the far clip", {0, 0, 3000}, 0, ~0},
      {"on a layer outside the mask", {0, 0, 5}, 3, ~(1 << 3)},
      {"on a layer past the mask's bits", {0, 0, 5}, 40, ~0},
      {"on a negative layer", {0, 0, 5}, -1, ~0},
  };
  for (const Case& c : cases) {
    Frame frame = Empty();
    Scene3D scene = HeadOnLit();
    scene.view.layerMask = c.mask;
    scene.meshes.push_back(Draw(Box(), c.at, kRed, c.layer));
    frame.scenes.push_back(scene);
    const Picture picture = DrawAndRead(frame);
    EXPECT_EQ(CountInk(picture, 0, 0, kWidth, kHeight, {0, 0, 0}), 0) << c.what;
    EXPECT_EQ(renderer_->DrawnMeshes(), 0u) << c.what;
  }
}

// Meshes the view cannot see are left out before drawing; one partly in view is drawn.
TEST_F(SceneDraw, OnlyMeshesInTheViewAreDrawnAndOnePartlyInItIs) {
  Frame frame = Empty();
  Scene3D scene = HeadOnLit();
  scene.meshes.push_back(Draw(Box(), {0, 0, 5}, kRed));
  scene.meshes.push_back(Draw(Box(), {40, 0, 5}, kRed));   // far off to the right
  scene.meshes.push_back(Draw(Box(), {0, -30, 5}, kRed));  // far below
  scene.meshes.push_back(Draw(Box(4, 1, 1), {-4.5f, 0, 5}, kRed));  // across the left edge
  frame.scenes.push_back(scene);
  const Picture picture = DrawAndRead(frame);
  EXPECT_EQ(renderer_->DrawnMeshes(), 2u);
  EXPECT_GT(At(picture, 1, kHeight / 2).r, 100) << "the box across the edge shows there";
}

// An offscreen picture renewed every third frame keeps its picture in between.
TEST_F(SceneDraw, AnOffscreenPictureIsRenewedAtItsOwnRate) {
  Frame frame = Empty();
  Scene3D map = HeadOnLit();
  map.target = "map";
  map.targetWidth = map.targetHeight = 32;
  map.renewEveryFrames = 3;
  map.meshes.push_back(Draw(Box(), {0, 0, 5}, kRed));
  frame.scenes.push_back(map);
  Quad2D shown;
  shown.rect = {0, 0, kWidth, kHeight};
  shown.renderTarget = "map";
  frame.overlay.emplace_back(shown);
  std::vector<std::size_t> drawn;
  for (int i = 0; i < 7; ++i) {
    const Picture picture = DrawAndRead(frame);
    drawn.push_back(renderer_->DrawnMeshes());
    EXPECT_GT(At(picture, kWidth / 2, kHeight / 2).r, 100) << "frame " << i << " shows the kept picture";
  }
  EXPECT_EQ(drawn, (std::vector<std::size_t>{1, 0, 0, 1, 0, 0, 1}));
}

// The first drawing of an offscreen picture shows in its own frame; a renewed one shows from the
// frame after (the one before is shown while it is drawn), and then stays.
TEST_F(SceneDraw, ARenewedOffscreenPictureShowsFromTheNextFrame) {
  constexpr engine::Color kGreen{0.1f, 0.7f, 0.2f, 1};
  auto frameWith = [this](engine::Color colour) {
    Frame frame = Empty();
    Scene3D map = HeadOnLit();
    map.target = "map";
    map.targetWidth = map.targetHeight = 32;
    map.meshes.push_back(Draw(Box(8, 8, 1), {0, 0, 5}, colour));
    map.meshes.back().material.unlit = true;
    frame.scenes.push_back(map);
    Quad2D shown;
    shown.rect = {0, 0, kWidth, kHeight};
    shown.renderTarget = "map";
    frame.overlay.emplace_back(shown);
    return frame;
  };
  const Frame red = frameWith(kRed), green = frameWith(kGreen);
  const engine::Color seen[] = {kRed, kRed, kGreen, kGreen};
  const Frame* drawn[] = {&red, &green, &green, &green};
  for (int i = 0; i < 4; ++i) {
    const Rgb centre = At(DrawAndRead(*drawn[i]), kWidth / 2, kHeight / 2);
    EXPECT_TRUE(Near(centre, seen[i])) << "frame " << i << ": " << Show(centre);
  }
}

// Still meshes merged into batches show as they would one by one: places, turns, mirrors,
// colours and finishes, unlit ones too; the view and the layer mask still leave them out.
TEST_F(SceneDraw, StillMeshesShowAsTheyWouldDrawnOneByOne) {
  auto draw = [&](bool still, int mask) {
    MeshDraw plain = Draw(Box(), {-2, 1, 6}, kRed);
    MeshDraw turned = Draw(Box(2, 0.5f, 0.5f), {2, 1, 6}, {0.2f, 0.7f, 0.3f, 1});
    turned.pose.rotation = engine::Quaternion::Euler(20, 30, 40);
    turned.material.metallic = 0.8f;
    turned.material.reflection = 0.6f;
    MeshDraw mirrored = Draw(Triangle(false), {-2, -1.5f, 5}, {0.9f, 0.8f, 0.1f, 1});
    mirrored.pose.scale = {-1, 1, 1};
    MeshDraw lamp = Draw(Box(), {2, -1.5f, 6}, {0.1f, 0.3f, 0.9f, 1}, 2);
    lamp.material.unlit = true;
    MeshDraw far = Draw(Box(), {300, 0, 6}, kRed);  // another area, out of the view
    Frame frame = Empty();
    Scene3D scene = HeadOnLit();
    scene.view.layerMask = mask;
    for (MeshDraw d : {plain, turned, mirrored, lamp, far}) {
      d.still = still;
      scene.meshes.push_back(d);
    }
    frame.scenes.push_back(scene);
    return DrawAndRead(frame);
  };
  for (int mask : {~0, ~(1 << 2)}) {
    const Picture one = draw(false, mask);
    const std::size_t drawn = renderer_->DrawnMeshes();
    EXPECT_EQ(drawn, mask == ~0 ? 4u : 3u);
    const Picture merged = draw(true, mask);
    EXPECT_EQ(renderer_->DrawnMeshes(), drawn) << mask;
    EXPECT_LT(renderer_->MeshDrawCalls(), drawn) << mask;
    int differing = 0;
    for (std::size_t i = 0; i < one.rgba.size(); ++i) differing += std::abs(one.rgba[i] - merged.rgba[i]) > 3;
    EXPECT_LE(differing, 12) << "only edge pixels may round otherwise, mask " << mask;
  }
}

// A still mesh that moves after all, changes colour or goes shows as it is now, while another
// view keeps its own unchanged ones.
TEST_F(SceneDraw, AStillMeshThatChangesAfterAllShowsAsItIsNow) {
  Frame frame = Empty();
  Scene3D map = HeadOnLit();
  map.target = "map";
  map.targetWidth = map.targetHeight = 32;
  MeshDraw box = Draw(Box(), {-2, 0, 5}, kRed);
  MeshDraw other = Draw(Box(), {2, 0, 5}, kRed);
  box.still = other.still = true;
  map.meshes = {box, other};
  Scene3D window = map;
  window.target.clear();
  frame.scenes = {map, window};
  Quad2D corner;
  corner.rect = {0, 0, 16, 16};
  corner.renderTarget = "map";
  frame.overlay.emplace_back(corner);
  for (int i = 0; i < 3; ++i) DrawAndRead(frame);
  EXPECT_GT(At(DrawAndRead(frame), kWidth / 4, kHeight / 2).r, 100);
  MeshDraw& moving = frame.scenes[1].meshes[0];
  moving.pose.position = {0, 2, 5};
  const Picture moved = DrawAndRead(frame);
  EXPECT_EQ(At(moved, kWidth / 4, kHeight / 2).r, 0) << "not at its old place";
  EXPECT_GT(At(moved, kWidth / 2, kHeight / 6).r, 100) << "at its new place";
  moving.material.colour = {0, 0, 1, 1};
  const Picture recoloured = DrawAndRead(frame);
  EXPECT_GT(At(recoloured, kWidth / 2, kHeight / 6).b, 100) << "in its new colour";
  EXPECT_GT(At(recoloured, 2, 8).r, 100) << "the map keeps both at their places";
  frame.scenes[1].meshes.pop_back();
  EXPECT_EQ(At(DrawAndRead(frame), kWidth * 3 / 4, kHeight / 2).r, 0) << "gone";
}

// A box moved within its own space: a part of something drawn at one pose.
std::shared_ptr<const MeshData> Moved(const std::shared_ptr<const MeshData>& mesh, engine::Vector3 by) {
  auto moved = std::make_shared<MeshData>(*mesh);
  for (Vertex& v : moved->vertices) v.position = v.position + by;
  return moved;
}

// Solid parts drawn at one pose (a car's body parts) go as one merged mesh; they show as they
// would drawn each at a pose of its own, under a turned and a mirroring pose, and parts of
// another layer, see-through or pictured ones stay their own draws.
TEST_F(SceneDraw, PartsSharingAPoseShowAsTheyWouldDrawnOneByOne) {
  struct Piece {
    std::shared_ptr<const MeshData> mesh;
    engine::Vector3 offset;
    engine::Color colour;
    float metallic = 0;
    bool unlit = false;
    int layer = 0;
  };
  const std::vector<Piece> pieces = {
      {Box(1.5f, 0.6f, 1), {0, 0, 0}, kRed, 0.2f},
      {Box(0.8f, 0.4f, 0.8f), {0, 0.5f, 0}, {0.2f, 0.7f, 0.3f, 1}},
      {Box(0.3f, 0.3f, 0.3f), {0.7f, -0.2f, -0.5f}, {0.9f, 0.8f, 0.1f, 1}, 0, true},
      {Box(0.4f, 0.4f, 0.4f), {-0.9f, -0.3f, -0.2f}, {0.1f, 0.3f, 0.9f, 1}, 0.9f},
      {Box(0.5f, 0.5f, 0.5f), {0, -0.6f, -0.5f}, {0.9f, 0.9f, 0.9f, 1}, 0, false, 2},
      {Box(1.6f, 0.2f, 0.2f), {0, 0.2f, -0.6f}, {0.5f, 0.6f, 0.9f, 0.5f}},
  };
  auto draw = [&](bool onePose, const Pose& at, int mask) {
    Frame frame = Empty();
    Scene3D scene = HeadOnLit();
    scene.view.layerMask = mask;
    for (const Piece& p : pieces) {
      MeshDraw d = Draw(onePose ? Moved(p.mesh, p.offset) : p.mesh, {}, p.colour, p.layer);
      d.pose = at;
      if (!onePose) {
        d.pose.position = at.position + at.rotation * engine::Vector3{p.offset.x * at.scale.x, p.offset.y * at.scale.y,
                                                                       p.offset.z * at.scale.z};
      }
      d.material.metallic = p.metallic;
      d.material.unlit = p.unlit;
      scene.meshes.push_back(d);
    }
    frame.scenes.push_back(scene);
    return DrawAndRead(frame);
  };
  Pose turned{{0.3f, 0, 5}, engine::Quaternion::Euler(20, 30, 10), {1, 1, 1}};
  Pose mirrored = turned;
  mirrored.scale = {-1, 1.2f, 1};
  for (const Pose& at : {turned, mirrored}) {
    for (int mask : {~0, ~(1 << 2)}) {
      const Picture apart = draw(false, at, mask);
      const std::size_t drawn = renderer_->DrawnMeshes();
      const std::size_t calls = renderer_->MeshDrawCalls();
      EXPECT_EQ(drawn, mask == ~0 ? 6u : 5u);
      const Picture together = draw(true, at, mask);
      EXPECT_EQ(renderer_->DrawnMeshes(), drawn) << mask;
      EXPECT_EQ(renderer_->MeshDrawCalls(), calls - 3) << "four solid parts of layer 0 in one call, mask " << mask;
      int differing = 0;
      for (std::size_t i = 0; i < apart.rgba.size(); ++i) differing += std::abs(apart.rgba[i] - together.rgba[i]) > 3;
      EXPECT_LE(differing, 12) << "only edge pixels may round otherwise, mask " << mask;
      EXPECT_GT(CountInk(together, 0, 0, kWidth, kHeight, {0, 0, 0}), 500);
    }
  }
}

// Merged parts follow their pose frame by frame, and show a part's new colour or shape.
TEST_F(SceneDraw, MergedPartsFollowTheirPoseAndShowWhatChanges) {
  Frame frame = Empty();
  Scene3D scene = HeadOnLit();
  scene.meshes = {Draw(Box(), {-2, 0, 6}, kRed), Draw(Moved(Box(), {0, 1, 0}), {-2, 0, 6}, kRed)};
  frame.scenes.push_back(scene);
  auto& parts = frame.scenes[0].meshes;
  const Picture first = DrawAndRead(frame);
  EXPECT_GT(At(first, kWidth / 4, kHeight / 2).r, 100);
  EXPECT_EQ(renderer_->MeshDrawCalls(), 1u);
  for (MeshDraw& d : parts) d.pose.position = {2, 0, 6};
  const Picture moved = DrawAndRead(frame);
  EXPECT_EQ(At(moved, kWidth / 4, kHeight / 2).r, 0) << "not at its old place";
  EXPECT_GT(At(moved, kWidth * 3 / 4, kHeight / 2).r, 100) << "at its new place";
  parts[0].material.colour = {0, 0, 1, 1};
  const Picture recoloured = DrawAndRead(frame);
  EXPECT_GT(At(recoloured, kWidth * 3 / 4, kHeight / 2).b, 100) << "in its new colour";
  EXPECT_LT(At(recoloured, kWidth * 3 / 4, kHeight / 2).r, 40);
  parts[0].mesh = Moved(Box(), {0, -2, 0});
  const Picture reshaped = DrawAndRead(frame);
  EXPECT_EQ(At(reshaped, kWidth * 3 / 4, kHeight / 2).b, 0) << "the old shape is gone";
  EXPECT_EQ(renderer_->DrawnMeshes(), 2u);
}

// Matte materials take a shorter way through the shading. Seen from straight above the picture
// is the one a material with the faintest shine would give, merged or not; in perspective the
// sun lights them per vertex, which on a flat face only blurs their faint highlight a little.
TEST_F(SceneDraw, AMatteMaterialShadesAsOneWithTheFaintestShine) {
  auto draw = [&](float shine, bool still, bool topDown) {
    Frame frame = Empty();
    Scene3D scene = HeadOnLit();
    scene.clear = {0.55f, 0.7f, 0.85f, 1};
    // A strong sun from behind the camera on a face turned a little away: its highlight shows.
    scene.ambient = 0;
    scene.sun.intensity = 4;
    MeshDraw box = Draw(Box(3, 2, 1), {0, 0, 5}, {0.1f, 0.1f, 0.1f, 1});
    box.pose.rotation = engine::Quaternion::Euler(0, 20, 0);
    if (topDown) {
      // Close above: the highlight is a small disc in the middle of the top face.
      scene.view.position = {0, 2.5f, 5};
      scene.view.rotation = engine::Quaternion::Euler(90, 0, 0);
      scene.view.orthographic = true;
      scene.view.orthographicSize = 2.5f;
      scene.sun.direction = {0, -1, 0};
    }
    box.material.metallic = box.material.reflection = shine;
    box.still = still;
    scene.meshes.push_back(box);
    frame.scenes.push_back(scene);
    return DrawAndRead(frame);
  };
  for (bool still : {false, true}) {
    for (bool topDown : {false, true}) {
      const Picture matte = draw(0, still, topDown);
      const Picture shiny = draw(1e-6f, still, topDown);
      int differing = 0, most = 0;
      for (std::size_t i = 0; i < matte.rgba.size(); ++i) {
        const int d = std::abs(matte.rgba[i] - shiny.rgba[i]);
        differing += d > 1;
        most = std::max(most, d);
      }
      if (topDown) {
        EXPECT_EQ(differing, 0) << "still " << still;
      } else {
        EXPECT_LE(most, 8) << "still " << still;
      }
      EXPECT_GT(CountInk(matte, 0, 0, kWidth, kHeight, {140, 178, 217}), 1000) << "the box shows";
    }
  }
}

TEST_F(SceneDraw, TheGamesAxesShowRightUpAndForward) {
  // +x on the right, +y on top; a camera turned right by 90 degrees looks along +x.
  struct Case {
    const char* what;
    engine::Vector3 at;
    engine::Quaternion camera;
    int x, y;  // where the box shows
    bool checkMirror = true;
  };
  const Case cases[] = {
      {"+x", {2, 0, 5}, {}, kWidth * 3 / 4, kHeight / 2},
      {"-x", {-2, 0, 5}, {}, kWidth / 4, kHeight / 2},
      {"+y", {0, 1.5f, 5}, {}, kWidth / 2, kHeight / 5},
      {"turned camera", {5, 0, 0}, engine::Quaternion::Euler(0, 90, 0), kWidth / 2, kHeight / 2, false},
  };
  for (const Case& c : cases) {
    Frame frame = Empty();
    Scene3D scene = HeadOnLit();
    scene.sun.direction = {0, -1, 0};
    scene.ambient = 1;
    scene.view.rotation = c.camera;
    scene.meshes.push_back(Draw(Box(), c.at, kRed));
    frame.scenes.push_back(scene);
    const Picture picture = DrawAndRead(frame);
    EXPECT_GT(At(picture, c.x, c.y).r, 100) << c.what;
    // And not at the mirrored place.
    if (c.checkMirror) {
      EXPECT_EQ(At(picture, kWidth - 1 - c.x, kHeight - 1 - c.y).r, 0) << c.what;
    }
  }
}

TEST_F(SceneDraw, OnlyFrontFacesAreDrawnAlsoUnderAMirroringScale) {
  struct Case {
    bool flipped;
    engine::Vector3 scale;
    bool shown;
  };
  // A mirror turns the winding on screen over, not the side that faces the camera.
  const Case cases[] = {
      {false, {1, 1, 1}, true}, {true, {1, 1, 1}, false}, {false, {-1, 1, 1}, true}, {true, {-1, 1, 1}, false}};
  for (const Case& c : cases) {
    Frame frame = Empty();
    Scene3D scene = HeadOnLit();
    MeshDraw draw = Draw(Triangle(c.flipped), {0, 0, 4}, kRed);
    draw.pose.scale = c.scale;
    draw.material.unlit = true;
    scene.meshes.push_back(draw);
    frame.scenes.push_back(scene);
    const Picture picture = DrawAndRead(frame);
    EXPECT_EQ(At(picture, kWidth / 2, kHeight / 2).r > 100, c.shown) << c.flipped << " " << c.scale.x;
  }
}

TEST_F(SceneDraw, LightMakesTheDifferenceExceptForUnlitMaterials) {
  auto brightness = [&](bool unlit, float ambient, float sun, std::vector<SpotLight> spots) {
    Frame frame = Empty();
    Scene3D scene = HeadOnLit();
    scene.ambient = ambient;
    scene.sun.intensity = sun;
    scene.spots = std::move(spots);
    MeshDraw draw = Draw(Box(4, 4, 1), {0, 0, 5}, {0.6f, 0.6f, 0.6f, 1});
    draw.material.unlit = unlit;
    scene.meshes.push_back(draw);
    frame.scenes.push_back(scene);
    return At(DrawAndRead(frame), kWidth / 2, kHeight / 2).g;
  };
  const int dark = brightness(false, 0, 0, {});
  EXPECT_LT(dark, 10);
  EXPECT_GT(brightness(false, 0.35f, 0.65f, {}), 120);
  EXPECT_NEAR(brightness(true, 0, 0, {}), 153, 10);
  // A headlight from the camera lights what lies in its cone and range, not what lies beyond.
  SpotLight headlight;
  headlight.position = {0, 0, 0};
  headlight.direction = {0, 0, 1};
  headlight.range = 30;
  headlight.intensity = 2;
  EXPECT_GT(brightness(false, 0, 0, {headlight}), 60);
  // One behind the camera, out of the picture, still lights what its reach comes to.
  headlight.position = {0, 0, -8};
  headlight.intensity = 6;
  EXPECT_GT(brightness(false, 0, 0, {headlight}), 40);
  headlight.position = {0, 0, 0};
  headlight.intensity = 2;
  headlight.range = 3;
  EXPECT_LT(brightness(false, 0, 0, {headlight}), 10);
  headlight.range = 30;
  headlight.direction = {0, 0, -1};
  EXPECT_LT(brightness(false, 0, 0, {headlight}), 10);
}

TEST_F(SceneDraw, ASeeThroughMaterialMixesWithWhatLiesBehindAndASolidOneHidesIt) {
  auto centre = [&](float alpha) {
    Frame frame = Empty();
    Scene3D scene = HeadOnLit();
    MeshDraw back = Draw(Box(4, 4, 1), {0, 0, 8}, {1, 0, 0, 1});
    MeshDraw front = Draw(Box(2, 2, 1), {0, 0, 4}, {0, 1, 0, alpha});
    back.material.unlit = front.material.unlit = true;
    scene.meshes = {front, back};
    frame.scenes.push_back(scene);
    return At(DrawAndRead(frame), kWidth / 2, kHeight / 2);
  };
  const Rgb half = centre(0.5f);
  EXPECT_NEAR(half.r, 128, 8);
  EXPECT_NEAR(half.g, 128, 8);
  for (const float alpha : {1.0f, 0.9995f}) {
    const Rgb solid = centre(alpha);
    EXPECT_LT(solid.r, 3) << alpha;
    EXPECT_GT(solid.g, 250) << alpha;
  }
}

TEST_F(SceneDraw, ATopDownOrthographicCameraSeesTheGroundBelowIt) {
  Frame frame = Empty();
  Scene3D scene = HeadOnLit();
  scene.view.position = {0, 50, 0};
  scene.view.rotation = engine::Quaternion::Euler(90, 0, 0);
  scene.view.orthographic = true;
  scene.view.orthographicSize = 10;
  scene.sun.direction = {0, -1, 0};
  // Up the screen is +z (north) for a camera looking down without a turn.
  scene.meshes.push_back(Draw(Box(2, 1, 2), {0, 0, 6}, kRed));
  frame.scenes.push_back(scene);
  const Picture picture = DrawAndRead(frame);
  EXPECT_TRUE(Near(At(picture, kWidth / 2, kHeight / 2 - 36), kRed)) << Show(At(picture, kWidth / 2, kHeight / 2 - 36));
  EXPECT_EQ(At(picture, kWidth / 2, kHeight / 2 + 36).r, 0);
}

TEST_F(SceneDraw, LaterCamerasDrawOverTheFirstOnesPicture) {
  Frame frame = Empty();
  Scene3D first = HeadOnLit();
  first.clear = {0, 0, 1, 1};
  Scene3D second = HeadOnLit();
  second.clear = {0, 1, 0, 1};
  second.meshes.push_back(Draw(Box(), {0, 0, 5}, kRed));
  frame.scenes = {first, second};
  const Picture picture = DrawAndRead(frame);
  EXPECT_TRUE(Near(At(picture, 2, 2), {0, 0, 1, 1}));
  EXPECT_TRUE(Near(At(picture, kWidth / 2, kHeight / 2), kRed));
}

TEST_F(SceneDraw, ABrokenMeshIsSkippedWithOneWarning) {
  engine::LogCapture log;
  auto broken = std::make_shared<MeshData>(*Box());
  broken->indices.push_back(9999);
  broken->indices.push_back(0);
  broken->indices.push_back(1);
  Frame frame = Empty();
  Scene3D scene = HeadOnLit();
  scene.meshes.push_back(Draw(broken, {0, 0, 5}, kRed));
  scene.meshes.push_back(Draw(std::make_shared<MeshData>(), {0, 0, 5}, kRed));
  scene.meshes.push_back(Draw(nullptr, {0, 0, 5}, kRed));
  frame.scenes.push_back(scene);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(CountInk(DrawAndRead(frame), 0, 0, kWidth, kHeight, {0, 0, 0}), 0);
  EXPECT_EQ(log.Count("not drawn"), 1);
}

TEST_F(SceneDraw, APaintedTextureShowsItsNewPixels) {
  auto texture = std::make_shared<paint::Texture>("paint", 4, 4);
  texture->pixels.assign(4 * 4 * 3, 0);
  for (std::size_t i = 0; i < texture->pixels.size(); i += 3) texture->pixels[i] = 255;  // red
  Frame frame = Empty();
  Scene3D scene = HeadOnLit();
  MeshDraw draw = Draw(Box(4, 4, 1), {0, 0, 5}, engine::Color::White());
  draw.material.unlit = true;
  draw.material.texture = texture;
  scene.meshes.push_back(draw);
  frame.scenes.push_back(scene);
  EXPECT_GT(At(DrawAndRead(frame), kWidth / 2, kHeight / 2).r, 200);
  // Painted in place, as paint layers are: same object, same size.
  for (std::size_t i = 0; i < texture->pixels.size(); i += 3) {
    texture->pixels[i] = 0;
    texture->pixels[i + 2] = 255;
  }
  const Rgb after = At(DrawAndRead(frame), kWidth / 2, kHeight / 2);
  EXPECT_LT(after.r, 50);
  EXPECT_GT(after.b, 200);
}

}  // namespace
}  // namespace render::test
