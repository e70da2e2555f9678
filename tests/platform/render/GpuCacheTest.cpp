#include <gtest/gtest.h>

#include "platform/render/MeshCache.h"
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
  EXPECT_EQ(first->indexCount, 36);
  EXPECT_EQ(meshes.Get(kept, 2), first) << "uploaded once";
  meshes.Get(dropped, 2);
  dropped.reset();
  meshes.Evict(2, 10);
  EXPECT_EQ(meshes.size(), 1u);
  meshes.Evict(20, 10);
  EXPECT_EQ(meshes.size(), 0u);
}

TEST_F(GpuCache, APictureIsUploadedAgainOnlyWhenItsPixelsOrSizeChange) {
  TextureCache textures;
  auto picture = std::make_shared<paint::Texture>("paint", 8, 8);
  picture->pixels.assign(8 * 8 * 3, 100);
  const GLuint name = textures.Get(picture, 1);
  EXPECT_NE(name, textures.White());
  for (std::uint64_t frame = 2; frame < 10; ++frame) textures.Get(picture, frame);
  EXPECT_EQ(textures.uploads(), 1u);
  picture->pixels[5] = 7;  // one painted byte
  textures.Get(picture, 10);
  EXPECT_EQ(textures.uploads(), 2u);
  picture->width = 4;
  picture->height = 16;
  textures.Get(picture, 11);
  EXPECT_EQ(textures.uploads(), 3u);
  // Without pixels (most pictures of the headless engine), or none: white.
  EXPECT_EQ(textures.Get(std::make_shared<paint::Texture>("named only", 64, 64), 12), textures.White());
  EXPECT_EQ(textures.Get(nullptr, 12), textures.White());
}

}  // namespace
}  // namespace render::test
