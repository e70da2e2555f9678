/*
 * Saves an RGBA picture as an 8-bit PNG in such a way that the target is replaced only by a
 * finished image. The pixels are checked against the dimensions, encoded into a temporary file,
 * flushed and closed, and only then renamed over the target. Once the temporary is open, a failing
 * step puts its reason in the error text, skips the rename and has the temporary removed.
 */
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

#include "platform/render/Renderer.h"

namespace render {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports through longjmp: nothing with a destructor may live in the function that
// calls setjmp, so the encoding is apart and plain.
bool Encode(std::FILE* file, const Picture& picture, char* reason, std::size_t reasonSize) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) {
    std::snprintf(reason, reasonSize, "cannot start the PNG encoder");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 at first; an error in a later libpng call jumps back here with a nonzero value,
  // so this branch cleans up for those too.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::snprintf(reason, reasonSize, "the PNG encoder failed");
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Four bytes per pixel, rows packed without padding: at width 100 a row is 400 bytes and row 2
  // starts at byte 800.
  const std::size_t row = static_cast<std::size_t>(picture.width) * 4;
  for (int y = 0; y < picture.height; ++y) {
    png_write_row(png, picture.rgba.data() + row * static_cast<std::size_t>(y));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(const std::string& path, const Picture& picture, std::string& error) {
  // Signs are tested first, since a negative size cast to size_t would become huge. A 2 by 3
  // picture needs exactly 24 bytes.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgba.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4) {
    error = "the picture's size does not match its pixels";
    return false;
  }
  namespace fs = std::filesystem;
  const fs::path target(path);
  // A temporary beside the target, so the rename stays within one file system.
  std::random_device seed;
  const fs::path temporary = target.parent_path() / (target.filename().string() + ".tmp" + std::to_string(seed()));
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temporary.c_str(), "wb"));
  if (!file) {
    error = std::strerror(errno);
    return false;
  }
  char reason[128] = {};
  bool ok = Encode(file.get(), picture, reason, sizeof reason);
  if (!ok) error = reason;
  if (ok && (std::fflush(file.get()) != 0 || std::ferror(file.get()))) {
    error = std::strerror(errno);
    ok = false;
  }
  // Released so the deleter cannot close it a second time. Buffered data may fail to reach the
  // disk only here, and an earlier error is kept over this one.
  if (std::fclose(file.release()) != 0 && ok) {
    error = std::strerror(errno);
    ok = false;
  }
  std::error_code ec;
  if (ok) {
    fs::rename(temporary, target, ec);
    if (ec) {
      error = "cannot replace " + path + ": " + ec.message();
      ok = false;
    }
  }
  if (!ok) fs::remove(temporary, ec);
  return ok;
}

}  // namespace render
