/*
 * Runs pictures through the JPEG encoder and decoder and checks what comes back or is refused.
 * Picture makes a synthetic image whose colours are known at every pixel, and Difference measures
 * how far a decoded copy strays from it. Damaged and oversized input is derived from valid encoded
 * files, while ProgressiveGrey calls libjpeg directly to write files with a chosen scan script.
 */
#include "platform/files/Jpeg.h"

#include <gtest/gtest.h>

// jpeglib.h needs FILE declared first.
#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace {

// Left half red, right half blue, a dark band across the middle.
files::RgbImage Picture(int width, int height) {
  files::RgbImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<size_t>(width * height * 3));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &image.pixels[static_cast<size_t>((y * width + x) * 3)];
      // At height 1024 the integer bounds are 409 and 614, so rows 410 to 613 are dark; the sample
      // point at y = 512 falls inside the band.
      const bool band = y > height * 2 / 5 && y < height * 3 / 5;
      p[0] = band ? 20 : (x < width / 2 ? 220 : 10);
      p[1] = band ? 20 : 30;
      p[2] = band ? 20 : (x < width / 2 ? 10 : 230);
    }
  }
  return image;
}

// Gives the largest gap among the three channels of one pixel. Both images are indexed with a's
// width, so they must have the same size, and x and y must lie inside it.
int Difference(const files::RgbImage& a, const files::RgbImage& b, int x, int y) {
  int worst = 0;
  for (int c = 0; c < 3; ++c) {
    const size_t at = static_cast<size_t>((y * a.width + x) * 3 + c);
    worst = std::max(worst, std::abs(int(a.pixels[at]) - int(b.pixels[at])));
  }
  return worst;
}

TEST(JpegTest, EncodedPictureDecodesToTheSameSizeAndColours) {
  const files::RgbImage image = Picture(1024, 1024);
  const auto bytes = files::EncodeJpeg(image);
  ASSERT_TRUE(bytes.has_value());
  ASSERT_GT(bytes->size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>((*bytes)[0]), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>((*bytes)[1]), 0xD8);
  const auto back = files::DecodeJpeg(*bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 1024);
  EXPECT_EQ(back->height, 1024);
  ASSERT_TRUE(back->Valid());
  // Away from the edges, where the lossy coding blurs, colours come back closely.
  for (const auto& [x, y] : {std::pair{100, 100}, {900, 100}, {500, 512}, {100, 900}, {900, 900}}) {
    // The tolerance of 12 is per channel: a red of 220 may come back as anything from 208 to 232.
    EXPECT_LE(Difference(image, *back, x, y), 12) << x << "," << y;
  }
}

TEST(JpegTest, BrokenOrOversizedDataIsRefusedWithAWarning) {
  const auto good = files::EncodeJpeg(Picture(64, 64));
  ASSERT_TRUE(good.has_value());
  const auto big = files::EncodeJpeg(Picture(256, 128));
  ASSERT_TRUE(big.has_value());

  struct Case {
    const char* what;
    std::string bytes;
    files::JpegLimits limits;
  };
  const Case cases[] = {
      {"empty", "", {}},
      {"not a picture", "hello, this is no jpeg at all", {}},
      {"only the start marker", "\xFF\xD8\xFF\xD9", {}},
      {"cut in half", good->substr(0, good->size() / 2), {}},
      {"garbled body", [&] {
         // Every seventh byte of the second half becomes 0xFF. The loop stops short of the last
         // two bytes, so the end marker survives and the damage lies in the body alone.
         std::string s = *good;
         for (size_t i = s.size() / 2; i < s.size() - 2; i += 7) s[i] = static_cast<char>(0xFF);
         return s;
       }(),
       {}},
      {"wider than allowed", *big, {.maxWidth = 200}},
      {"taller than allowed", *big, {.maxHeight = 100}},
      {"more bytes than allowed", *good, {.maxBytes = good->size() - 1}},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    EXPECT_FALSE(files::DecodeJpeg(c.bytes, c.limits).has_value()) << c.what;
    // Each refusal must also leave a log line, so an empty result is never silent here.
    EXPECT_TRUE(log.Contains("Jpeg: ")) << c.what;
  }
  // The limits are inclusive: the same 256 by 128 picture decodes when they equal its size
  // exactly.
  EXPECT_TRUE(files::DecodeJpeg(*big, {.maxWidth = 256, .maxHeight = 128}).has_value());
}

// A grey progressive JPEG written with libjpeg. With `everyBitApart` the scan script sends
// each coefficient alone, one bit at a time: 11 scans for DC and 11 for each of the 63 AC
// coefficients, 704 in all, the most a valid 8-bit file can have. A sender can use that to make
// a small file cost the decoder hundreds of passes.
std::string ProgressiveGrey(int size, bool everyBitApart) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long length = 0;
  // With a null buffer, libjpeg allocates the output itself. The pointer and length are final only
  // after jpeg_finish_compress, and the caller must free the memory.
  jpeg_mem_dest(&cinfo, &out, &length);
  cinfo.image_width = static_cast<JDIMENSION>(size);
  cinfo.image_height = static_cast<JDIMENSION>(size);
  cinfo.input_components = 1;
  cinfo.in_color_space = JCS_GRAYSCALE;
  // The defaults depend on in_color_space, so that is set first. They also clear any scan script,
  // so the script is installed afterwards.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  std::vector<jpeg_scan_info> script;
  if (everyBitApart) {
    constexpr int kTopBit = 10;
    for (int coefficient = 0; coefficient < DCTSIZE2; ++coefficient) {
      // The first scan of a coefficient sends its value without the low ten bits. The loop then
      // refines it from bit 10 to 9, and so on down to 1 to 0: ten more scans, 11 in all, and 64
      // times 11 is 704.
      script.push_back({1, {0}, coefficient, coefficient, 0, kTopBit});
      for (int bit = kTopBit; bit > 0; --bit) script.push_back({1, {0}, coefficient, coefficient, bit, bit - 1});
    }
    // libjpeg keeps this pointer rather than a copy, so the vector must stay alive and unchanged
    // until compression has finished.
    cinfo.scan_info = script.data();
    cinfo.num_scans = static_cast<int>(script.size());
  } else {
    jpeg_simple_progression(&cinfo);
  }
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(size));
  while (cinfo.next_scanline < cinfo.image_height) {
    for (int x = 0; x < size; ++x) row[static_cast<size_t>(x)] = static_cast<JSAMPLE>((x * 7 + cinfo.next_scanline * 13) & 0xFF);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string bytes(reinterpret_cast<const char*>(out), length);
  // Destroying the compressor does not release the output buffer, so it is freed here, after its
  // bytes were copied.
  std::free(out);
  return bytes;
}

TEST(JpegTest, AProgressiveFileWithHundredsOfScansIsRefused) {
  const std::string plain = ProgressiveGrey(32, false);
  const auto shown = files::DecodeJpeg(plain);
  ASSERT_TRUE(shown.has_value()) << "an ordinary progressive file decodes";
  EXPECT_EQ(shown->width, 32);

  const std::string hostile = ProgressiveGrey(32, true);
  // The file is within the default byte limit, so its size cannot be the reason for the refusal;
  // the log must name the scans.
  ASSERT_LT(hostile.size(), files::JpegLimits{}.maxBytes);
  engine::LogCapture log;
  EXPECT_FALSE(files::DecodeJpeg(hostile).has_value());
  EXPECT_TRUE(log.Contains("scans"));
}

TEST(JpegTest, NothingIsEncodedFromAnIncompleteImage) {
  files::RgbImage image = Picture(8, 8);
  // One byte short of width * height * 3 is enough to make the image incomplete.
  image.pixels.pop_back();
  EXPECT_FALSE(files::EncodeJpeg(image).has_value());
  EXPECT_FALSE(files::EncodeJpeg(files::RgbImage{}).has_value());
  EXPECT_FALSE(files::EncodeJpeg(Picture(8, 8), 0).has_value());
}

}  // namespace
