#pragma once
// The game program played from a script with its window, and the pictures it leaves.
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "tests/platform/files/TempFolder.h"

namespace window_run {

struct Run {
  int status = -1;
  std::string printed;  // standard output
  std::string errors;   // standard error
};

inline std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Plays the script with --fast, the options and a fresh data folder; `environment` comes before
// the program on the shell's line (e.g. "DISPLAY=:99999"). Sound goes to SDL's dummy device
// unless `environment` names another: a test machine may have none.
inline Run Play(const std::string& script, const std::string& options, const std::string& environment = "") {
  testing_files::TempFolder folder;
  const auto file = folder.Path() / "script.txt";
  std::ofstream(file) << script;
  std::string command = "SDL_AUDIODRIVER=dummy ";
  command.append(environment);
  command.append(" '").append(CARPARK_BINARY).append("' --fast ").append(options);
  command.append(" --script '").append(file.string()).append("' --data-dir '");
  command.append((folder.Path() / "data").string()).append("' >'").append((folder.Path() / "out.txt").string());
  command.append("' 2>'").append((folder.Path() / "err.txt").string()).append("'");
  Run run;
  const int raw = std::system(command.c_str());
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.printed = Slurp(folder.Path() / "out.txt");
  run.errors = Slurp(folder.Path() / "err.txt");
  return run;
}

inline bool HasDisplay() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// Where a test keeps its picture: under the build folder, kept for looking at after the run.
inline std::filesystem::path Screenshot(const std::string& name) {
  const std::filesystem::path folder = CARPARK_SCREENSHOTS;
  std::filesystem::create_directories(folder);
  const auto path = folder / name;
  std::filesystem::remove(path);
  return path;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top

  engine::Color At(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
};

// The PNG as RGBA; empty when it cannot be read.
inline Picture ReadPng(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return picture;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgba = std::move(pixels);
  return picture;
}

inline float ColourDistance(const engine::Color& a, const engine::Color& b) {
  const float r = a.r - b.r, g = a.g - b.g, bl = a.b - b.b;
  return std::sqrt(r * r + g * g + bl * bl);
}

// The share of the pixels in the rectangle (window pixels from the top left, kept inside the
// picture) for which `holds` is true.
template <class Holds>
float ShareWhere(const Picture& p, const engine::Rect& r, Holds holds) {
  const int x0 = std::max(0, static_cast<int>(r.x)), y0 = std::max(0, static_cast<int>(r.y));
  const int x1 = std::min(p.width, static_cast<int>(r.x + r.width)), y1 = std::min(p.height, static_cast<int>(r.y + r.height));
  int like = 0, all = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      ++all;
      like += holds(p.At(x, y));
    }
  }
  return all ? static_cast<float>(like) / static_cast<float>(all) : 0;
}

// ... within `tolerance` of the colour.
inline float ShareLike(const Picture& p, const engine::Rect& r, const engine::Color& colour, float tolerance) {
  return ShareWhere(p, r, [&](const engine::Color& c) { return ColourDistance(c, colour) <= tolerance; });
}

// Grey, as asphalt and kerbs are: no channel stands out.
inline bool Grey(const engine::Color& c) {
  return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.03f;
}

}  // namespace window_run
