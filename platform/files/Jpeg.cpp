/*
 * Turns RGB pixels into JPEG bytes and back through TurboJPEG. Each call makes its own codec
 * handle and keeps no state for the next; input is checked first, and a refusal logs a warning and
 * returns nothing. Decoding reads the same bytes twice: the header gives the size, the limits
 * judge it, and only then is the pixel buffer allocated and filled.
 */
#include "platform/files/Jpeg.h"

#include <turbojpeg.h>

#include <memory>

#include "platform/engine/Log.h"

namespace files {
namespace {

struct HandleCloser {
  void operator()(void* handle) const {
    if (handle) tjDestroy(handle);
  }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct BufferFree {
  // Memory the library allocated goes back through its own tjFree, not delete.
  void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

void Refuse(const std::string& why) { engine::Log::Warning("Jpeg: " + why); }

std::string ErrorText(void* handle) {
  const char* text = tjGetErrorStr2(handle);
  return text ? std::string(text) : std::string("unknown error");
}

}  // namespace

std::optional<std::string> EncodeJpeg(const RgbImage& image, int quality) {
  if (!image.Valid() || quality < 1 || quality > 100) {
    Refuse("nothing to encode");
    return std::nullopt;
  }
  Handle handle(tjInitCompress());
  if (!handle) {
    Refuse("encoder unavailable");
    return std::nullopt;
  }
  // Null and zero let tjCompress2 allocate the output itself and report its length in size.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(handle.get(), image.pixels.data(), image.width, 0, image.height, TJPF_RGB, &out, &size,
                             TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
  // Owned before the result is checked, so a failed call frees its buffer as well.
  std::unique_ptr<unsigned char, BufferFree> owned(out);
  if (rc != 0 || !out) {
    Refuse("encoding failed: " + ErrorText(handle.get()));
    return std::nullopt;
  }
  return std::string(reinterpret_cast<const char*>(out), size);
}

std::optional<RgbImage> DecodeJpeg(std::string_view bytes, const JpegLimits& limits) {
  if (bytes.empty()) {
    Refuse("no bytes to decode");
    return std::nullopt;
  }
  if (bytes.size() > limits.maxBytes) {
    Refuse("refused " + std::to_string(bytes.size()) + " bytes, above the limit");
    return std::nullopt;
  }
  Handle handle(tjInitDecompress());
  if (!handle) {
    Refuse("decoder unavailable");
    return std::nullopt;
  }
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto length = static_cast<unsigned long>(bytes.size());
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle.get(), in, length, &width, &height, &subsampling, &colorspace) != 0) {
    Refuse("not a JPEG: " + ErrorText(handle.get()));
    return std::nullopt;
  }
  if (width <= 0 || height <= 0 || width > limits.maxWidth || height > limits.maxHeight) {
    Refuse("refused a picture of " + std::to_string(width) + " x " + std::to_string(height));
    return std::nullopt;
  }
  RgbImage image;
  image.width = width;
  image.height = height;
  // Widened before multiplying, so that raised limits cannot overflow an int; at the default
  // limits the largest picture takes 2048 * 2048 * 3 = 12582912 bytes. The pitch of 0 below means
  // rows of width * 3 bytes, which matches this size.
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  // A warning means damaged data (a cut-off file, for one): the whole picture is refused. A
  // progressive file with hundreds of scans (a few kilobytes can hold them) is refused too, as
  // each scan is another pass over the whole picture.
  if (tjDecompress2(handle.get(), in, length, image.pixels.data(), width, 0, height, TJPF_RGB,
                    TJFLAG_ACCURATEDCT | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
    Refuse("damaged JPEG: " + ErrorText(handle.get()));
    return std::nullopt;
  }
  return image;
}

}  // namespace files
