#pragma once
// A hidden window with a renderer, shapes to draw and pixels to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/render/Renderer.h"
#include "tests/platform/render/HiddenWindow.h"

namespace render::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

inline Rgb At(const Picture& p, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
  return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

inline bool Near(Rgb a, engine::Color expected, int tolerance = 40) {
  return std::abs(a.r - static_cast<int>(expected.r * 255)) <= tolerance &&
         std::abs(a.g - static_cast<int>(expected.g * 255)) <= tolerance &&
         std::abs(a.b - static_cast<int>(expected.b * 255)) <= tolerance;
}

inline std::string Show(Rgb c) {
  std::string text = "(";
  text.append(std::to_string(c.r)).append(", ").append(std::to_string(c.g)).append(", ");
  text.append(std::to_string(c.b)).append(")");
  return text;
}

// Pixels in the rectangle [x0, x1) x [y0, y1) that differ from `background`.
inline int CountInk(const Picture& p, int x0, int y0, int x1, int y1, Rgb background, int tolerance = 24) {
  int count = 0;
  for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y) {
    for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) {
      const Rgb c = At(p, x, y);
      if (std::abs(c.r - background.r) > tolerance || std::abs(c.g - background.g) > tolerance ||
          std::abs(c.b - background.b) > tolerance) {
        ++count;
      }
    }
  }
  return count;
}

// An axis-aligned box of the given size centred on its origin, faces outward and
// counter-clockwise seen from outside.
inline std::shared_ptr<const MeshData> Box(float sx = 1, float sy = 1, float sz = 1) {
  auto mesh = std::make_shared<MeshData>();
  auto cross = [](engine::Vector3 a, engine::Vector3 b) {
    return engine::Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  const engine::Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const engine::Vector3& n : normals) {
    // Seen from outside, `up` points up the screen and `right` (the game's right of up and
    // forward, looking along -n) to the right.
    const engine::Vector3 up = std::abs(n.y) > 0.5f ? engine::Vector3{0, 0, 1} : engine::Vector3{0, 1, 0};
    const engine::Vector3 right = cross(n, up);
    const engine::Vector3 half{sx / 2, sy / 2, sz / 2};
    auto scaled = [&](engine::Vector3 v) { return engine::Vector3{v.x * half.x, v.y * half.y, v.z * half.z}; };
    const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      mesh->vertices.push_back({scaled(n + right * c[0] + up * c[1]), n, {(c[0] + 1) / 2, (1 - c[1]) / 2}});
    }
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
  }
  return mesh;
}

// One triangle facing -z (towards a camera at the origin), counter-clockwise seen from there;
// `flipped` winds it the other way.
inline std::shared_ptr<const MeshData> Triangle(bool flipped) {
  auto mesh = std::make_shared<MeshData>();
  mesh->vertices = {{{-1, -1, 0}, {0, 0, -1}, {}}, {{1, -1, 0}, {0, 0, -1}, {}}, {{0, 1, 0}, {0, 0, -1}, {}}};
  mesh->indices = flipped ? std::vector<std::uint32_t>{0, 2, 1} : std::vector<std::uint32_t>{0, 1, 2};
  return mesh;
}

inline MeshDraw Draw(std::shared_ptr<const MeshData> mesh, engine::Vector3 at, engine::Color colour, int layer = 0) {
  MeshDraw draw;
  draw.mesh = std::move(mesh);
  draw.pose.position = at;
  draw.material.colour = colour;
  draw.layer = layer;
  return draw;
}

class DrawTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160, kHeight = 120;

  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    window_ = OpenHidden(kWidth, kHeight);
    ASSERT_NE(window_, nullptr);
    std::string error;
    renderer_ = Renderer::Create(error);
    ASSERT_NE(renderer_, nullptr) << error;
  }
  void TearDown() override {
    renderer_.reset();  // its GL objects go while the context lives
    window_.reset();
  }

  Frame Empty() const {
    Frame frame;
    frame.width = kWidth;
    frame.height = kHeight;
    return frame;
  }
  // A scene lit head-on so a face towards the camera shows about its own colour.
  static Scene3D HeadOnLit() {
    Scene3D scene;
    scene.clear = {0, 0, 0, 1};
    scene.sun.direction = {0, 0, 1};
    scene.sun.intensity = 0.65f;
    scene.ambient = 0.35f;
    return scene;
  }
  Picture DrawAndRead(const Frame& frame) {
    renderer_->Draw(frame);
    return renderer_->ReadPixels();
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer> renderer_;
};

}  // namespace render::test
