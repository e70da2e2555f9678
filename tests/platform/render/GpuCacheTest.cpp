/*
 * Checks that the four GPU-side caches reuse their work between frames and let go of it later.
 * Tests pass the frame number by hand, so idle time is plain arithmetic: a lookup records the
 * frame of use, and Evict takes the current frame and the number of idle frames allowed. The
 * upload and merge counters tell a reuse from a rebuild that would look the same on screen. Draws
 * reach StillBatches and PoseGroups as lists of pointers, so the tests rebuild those lists to show
 * that content decides, not addresses.
 */
#include <gtest/gtest.h>

#include "platform/render/MeshCache.h"
#include "platform/render/PoseGroups.h"
#include "platform/render/StillBatches.h"
#include "platform/render/TextureCache.h"
#include "tests/platform/render/DrawTestSupport.h"

namespace render::test {
namespace {

using GpuCache = DrawTest;  // needs the window's context

TEST_F(GpuCache, AMeshStaysWhileDrawnAndGoesWhenItsObjectGoesOrIdles) {
  MeshCache meshes;
  auto kept = Box();
  auto dropped = Box();
  const GpuMesh* first = meshes.Get(kept, 1);
  ASSERT_NE(first, nullptr);
  // A box has 6 faces of 2 triangles with 3 indices each.
  EXPECT_EQ(first->indexCount, 36);
  EXPECT_EQ(meshes.Get(kept, 2), first) << "uploaded once";
  meshes.Get(dropped, 2);
  dropped.reset();
  // Both meshes were drawn in frame 2, so neither is idle; "dropped" goes because its last owner
  // let go of it.
  meshes.Evict(2, 10);
  EXPECT_EQ(meshes.size(), 1u);
  // "kept" is still owned here but was last drawn in frame 2, and 20 - 2 = 18 frames is over the
  // 10 allowed.
  meshes.Evict(20, 10);
  EXPECT_EQ(meshes.size(), 0u);
}

TEST_F(GpuCache, APictureIsUploadedAgainOnlyWhenItsPixelsOrSizeChange) {
  TextureCache textures;
  auto picture = std::make_shared<paint::Texture>("paint", 8, 8);
  // Three bytes for each pixel.
  picture->pixels.assign(8 * 8 * 3, 100);
  const GLuint name = textures.Get(picture, 1);
  EXPECT_NE(name, textures.White());
  for (std::uint64_t frame = 2; frame < 10; ++frame) textures.Get(picture, frame);
  EXPECT_EQ(textures.uploads(), 1u);
  picture->pixels[5] = 7;  // one painted byte
  textures.Get(picture, 10);
  EXPECT_EQ(textures.uploads(), 2u);
  // 4 x 16 is 64 pixels, as 8 x 8 was, so the bytes are unchanged and only a comparison of the
  // size itself can notice this.
  picture->width = 4;
  picture->height = 16;
  textures.Get(picture, 11);
  EXPECT_EQ(textures.uploads(), 3u);
  // Without pixels (most pictures of the headless engine), or none: white.
  EXPECT_EQ(textures.Get(std::make_shared<paint::Texture>("named only", 64, 64), 12), textures.White());
  EXPECT_EQ(textures.Get(nullptr, 12), textures.White());
}

TEST_F(GpuCache, StillDrawsAreMergedOncePerSetAndAreaAndAgainWhenOneChanges) {
  StillBatches batches;
  const auto mesh = Box();
  std::vector<MeshDraw> draws;
  // 5 and 6.5 lie close enough to share an area, while 100 falls in another, so three draws make
  // two batches. The checks add up both batches, so their order does not matter.
  for (float x : {5.0f, 6.5f, 100.0f}) {
    MeshDraw d = Draw(mesh, {x, 0, 5}, {1, 0, 0, 1});
    d.still = true;
    ASSERT_TRUE(StillBatches::Batchable(d));
    draws.push_back(d);
  }
  auto pointers = [](const std::vector<MeshDraw>& v) {
    std::vector<const MeshDraw*> p;
    for (const MeshDraw& d : v) p.push_back(&d);
    return p;
  };
  const auto& first = batches.For(pointers(draws), 1).batches;
  ASSERT_EQ(first.size(), 2u) << "two areas";
  EXPECT_EQ(first[0].draws.size() + first[1].draws.size(), 3u);
  // The next frame's list is a new one with the same draws.
  const std::vector<MeshDraw> again = draws;
  // The copies lie at new addresses but share the mesh and hold equal values, so they must find
  // the set merged in frame 1.
  for (std::uint64_t frame = 2; frame < 6; ++frame) batches.For(pointers(again), frame);
  EXPECT_EQ(batches.merges(), 1u);
  std::vector<MeshDraw> moved = draws;
  // Even a shift of 0.01 makes a new set, the second merge. Going back to the old list in frame 7
  // and to the moved one in frame 8 must then merge nothing.
  moved[1].pose.position.y = 0.01f;
  batches.For(pointers(moved), 6);
  batches.For(pointers(draws), 7);
  batches.For(pointers(moved), 8);
  EXPECT_EQ(batches.merges(), 2u) << "both sets kept";
  // The original set was last used in frame 7, two frames ago, and goes; the moved one, used in
  // frame 8, is within the one frame allowed.
  batches.Evict(9, 1);
  EXPECT_EQ(batches.size(), 1u) << "the set no frame used lately goes";
  // Textured, cut out, see-through or not marked: drawn one by one.
  MeshDraw d = draws[0];
  d.material.colour.a = 0.99f;
  EXPECT_FALSE(StillBatches::Batchable(d));
  // Starting again from draws[0] leaves a single changed field to explain each refusal.
  d = draws[0];
  d.material.cutout = engine::Color::White();
  EXPECT_FALSE(StillBatches::Batchable(d));
  d = draws[0];
  d.material.texture = std::make_shared<paint::Texture>("paint", 4, 4);
  EXPECT_FALSE(StillBatches::Batchable(d));
  d = draws[0];
  d.still = false;
  EXPECT_FALSE(StillBatches::Batchable(d));
}

TEST_F(GpuCache, PartsOfOnePoseAreMergedOnceAndAgainWhenOneChanges) {
  PoseGroups groups;
  const auto body = Box(2, 1, 4), cabin = Box(1, 0.5f, 1);
  std::vector<MeshDraw> parts{Draw(body, {0, 0, 5}, {1, 0, 0, 1}), Draw(cabin, {0, 0, 5}, {0.1f, 0.1f, 0.1f, 1})};
  parts[0].material.metallic = 0.3f;
  for (const MeshDraw& d : parts) ASSERT_TRUE(PoseGroups::Groupable(d));
  auto pointers = [](const std::vector<MeshDraw>& v) {
    std::vector<const MeshDraw*> p;
    for (const MeshDraw& d : v) p.push_back(&d);
    return p;
  };
  const PoseGroup* group = groups.For(pointers(parts), 1);
  ASSERT_NE(group, nullptr);
  // Two boxes of 36 indices each.
  EXPECT_EQ(group->indexCount, 72);
  EXPECT_EQ(group->parts, 2u);
  EXPECT_FALSE(group->matte) << "one part is metal";
  // Moving is the pose's business: the same parts in a new list, elsewhere, are the same group.
  std::vector<MeshDraw> moved = parts;
  for (MeshDraw& d : moved) d.pose.position = {3, 1, 9};
  // The same pointer must come back, so a moved list neither replaces the group nor adds one.
  for (std::uint64_t frame = 2; frame < 6; ++frame) EXPECT_EQ(groups.For(pointers(moved), frame), group);
  EXPECT_EQ(groups.merges(), 1u);
  // A colour that changes every frame leaves no copies behind once idle.
  for (std::uint64_t frame = 6; frame < 16; ++frame) {
    moved[1].material.colour.g = static_cast<float>(frame) / 20;
    groups.For(pointers(moved), frame);
    groups.Evict(frame, 2);
  }
  // The first merge plus ten for frames 6 to 15, whose greens run from 0.30 to 0.75 without
  // repeating.
  EXPECT_EQ(groups.merges(), 11u);
  // With two idle frames allowed, the last Evict, in frame 15, can keep the groups of frames 13,
  // 14 and 15.
  EXPECT_LE(groups.size(), 3u);
  // Nothing to draw in any part: no group. Still, textured, cut out or see-through: not grouped.
  std::vector<MeshDraw> empty{Draw(std::make_shared<MeshData>(), {}, {1, 1, 1, 1}),
                              Draw(std::make_shared<MeshData>(), {}, {1, 1, 1, 1})};
  EXPECT_EQ(groups.For(pointers(empty), 16), nullptr);
  MeshDraw d = parts[0];
  // The opposite of StillBatches, which refuses a draw that is not still, so the two never claim
  // the same draw.
  d.still = true;
  EXPECT_FALSE(PoseGroups::Groupable(d));
  d = parts[0];
  d.material.texture = std::make_shared<paint::Texture>("paint", 4, 4);
  EXPECT_FALSE(PoseGroups::Groupable(d));
  d = parts[0];
  d.material.cutout = engine::Color::White();
  EXPECT_FALSE(PoseGroups::Groupable(d));
  d = parts[0];
  d.material.colour.a = 0.999f;
  EXPECT_FALSE(PoseGroups::Groupable(d));
}

}  // namespace
}  // namespace render::test
