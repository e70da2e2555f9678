#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// JPEG pictures to and from 8-bit RGB pixels. Decoding takes bytes that may come from another
// player, so it checks the size the header announces before it allocates anything and refuses
// broken data instead of showing half a picture.
namespace files {

// 8-bit RGB, rows from the top, no padding: width * height * 3 bytes.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  bool Valid() const {
    return width > 0 && height > 0 &&
           pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3;
  }
};

struct JpegLimits {
  std::size_t maxBytes = 8u * 1024u * 1024u;
  int maxWidth = 2048;
  int maxHeight = 2048;
};

// The quality the game's pictures are written at (the usual encoder default).
inline constexpr int kJpegDefaultQuality = 75;

// Nothing for an image that is not Valid or a quality outside 1..100.
std::optional<std::string> EncodeJpeg(const RgbImage& image, int quality = kJpegDefaultQuality);

// Nothing, with a warning logged, for bytes that are not a whole JPEG, that exceed the limits,
// or a progressive file of more than 500 scans.
std::optional<RgbImage> DecodeJpeg(std::string_view bytes, const JpegLimits& limits = {});

}  // namespace files
