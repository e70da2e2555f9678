/*
 * Writes small pictures as PNG files into a folder of the test's own, reads them back through
 * libpng and compares the bytes. The failure test makes writes fail in three ways, then checks
 * that the earlier file still holds its pixels. Counting the folder's entries shows whether a
 * temporary file was left behind.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>

#include "platform/render/Renderer.h"

namespace render {
namespace {

namespace fs = std::filesystem;

class WritePngTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's folders.
    folder_ = fs::temp_directory_path() / ("carpark-png-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

Picture Gradient(int width, int height) {
  Picture p;
  p.width = width;
  p.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Each channel varies in its own way, so swapped channels or flipped rows show up: the pixel
      // at x 4, y 2 is 160, 100, 6, 251.
      p.rgba.insert(p.rgba.end(), {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 50),
                                   static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(255 - x)});
    }
  }
  return p;
}

Picture ReadBack(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture p;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
  // Asking for RGBA makes libpng give four bytes a pixel whatever the file holds, so 5 by 3 takes
  // 60 bytes.
  image.format = PNG_FORMAT_RGBA;
  p.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, p.rgba.data(), 0, nullptr)) return {};
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  return p;
}

TEST_F(WritePngTest, ThePixelsComeBackRowsFromTheTop) {
  const Picture picture = Gradient(5, 3);
  std::string error;
  ASSERT_TRUE(WritePng((folder_ / "shot.png").string(), picture, error)) << error;
  const Picture back = ReadBack(folder_ / "shot.png");
  EXPECT_EQ(back.width, 5);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.rgba, picture.rgba);
  // Nothing but the picture is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator{}), 1);
}

TEST_F(WritePngTest, AFailedWriteSaysWhyAndKeepsTheOldFile) {
  std::string error;
  EXPECT_FALSE(WritePng((folder_ / "missing" / "shot.png").string(), Gradient(2, 2), error));
  // The reason alone: the caller names the file it asked for, never the temporary beside it.
  EXPECT_EQ(error, std::strerror(ENOENT));

  const fs::path path = folder_ / "shot.png";
  ASSERT_TRUE(WritePng(path.string(), Gradient(2, 2), error));
  Picture broken = Gradient(2, 2);
  // A 2 by 2 picture needs 16 bytes; this one is left with 15.
  broken.rgba.pop_back();
  error.clear();
  EXPECT_FALSE(WritePng(path.string(), broken, error));
  EXPECT_FALSE(error.empty());
  // A folder in the file's place cannot be replaced by a file.
  fs::create_directory(folder_ / "taken.png");
  error.clear();
  EXPECT_FALSE(WritePng((folder_ / "taken.png").string(), Gradient(2, 2), error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadBack(path).rgba, Gradient(2, 2).rgba);
  // The two entries are shot.png and the folder taken.png.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator{}), 2) << "no temporary left";
}

}  // namespace
}  // namespace render
