/*
 * Draws smooth-edged shapes in software into a grid of float colours. The outline shapes hand
 * Shape a bounding box and a point test; Shape turns the share of sub-samples inside into a
 * coverage, and Blend lays the colour over the pixel by it. Stamp blends by a glyph's own alpha
 * instead. Fill, KeepDisc and Grey rewrite the pixels already there, so their place in the order
 * of calls counts: what is drawn after KeepDisc is not cut by it. Picture copies the result into
 * bytes and leaves the canvas as it was.
 */
#include "app/window/pictures/Canvas.h"

#include <algorithm>
#include <cmath>

namespace pictures {
namespace {

// Sub-samples a pixel side: 16 a pixel keep small drawings' edges smooth.
constexpr int kSamples = 4;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// How far p lies from the segment a-b.
float SegmentDistance(engine::Vector2 p, engine::Vector2 a, engine::Vector2 b) {
  const float dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  // The nearest point is held to the segment's ends, which is what rounds the ends of a Line. If a
  // and b coincide, t stays 0 and nothing is divided by zero.
  const float t = len2 > 0 ? Clamp01(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2) : 0;
  const float x = a.x + t * dx - p.x, y = a.y + t * dy - p.y;
  return std::sqrt(x * x + y * y);
}

bool InRoundRect(float x, float y, const engine::Rect& r, float radius) {
  if (x < r.x || y < r.y || x > r.x + r.width || y > r.y + r.height) return false;
  // At most half the shorter side, so the inner box used by the clamps does not turn inside out. A
  // box with a negative side has already been refused above.
  const float rad = std::min({radius, r.width / 2, r.height / 2});
  const float cx = std::clamp(x, r.x + rad, r.x + r.width - rad), cy = std::clamp(y, r.y + rad, r.y + r.height - rad);
  // In a 10 by 10 box with radius 4, (1, 1) is measured from (4, 4): 9 + 9 = 18 is over 16, so it
  // is out, while (2, 2) gives 8 and is in.
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= rad * rad;
}

}  // namespace

// A size below 1 becomes 1. The grid is sized from width_ and height_, so these must stay declared
// before pixels_ in the class.
Canvas::Canvas(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), engine::Color{0, 0, 0, 0}) {}

// Source-over for straight alpha. x and y are not checked here, so callers clip to the canvas
// first. White at 0.5 over opaque black gives out = 1 and keep = 0.5, a mid grey; over a clear
// pixel keep is 0 and the colour goes in undiluted.
void Canvas::Blend(int x, int y, engine::Color c, float coverage) {
  const float a = Clamp01(c.a * coverage);
  // This also keeps out above zero for the divisions below.
  if (a <= 0) return;
  engine::Color& d = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
  const float out = a + d.a * (1 - a);
  const float keep = d.a * (1 - a);
  d = {(c.r * a + d.r * keep) / out, (c.g * a + d.g * keep) / out, (c.b * a + d.b * keep) / out, out};
}

template <class Inside>
void Canvas::Shape(const engine::Rect& bounds, Inside inside, engine::Color colour) {
  const int x0 = std::max(0, static_cast<int>(std::floor(bounds.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(bounds.y)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(bounds.x + bounds.width)) + 1);
  const int y1 = std::min(height_, static_cast<int>(std::ceil(bounds.y + bounds.height)) + 1);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          hits += inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                         static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples);
        }
      }
      // With 8 of the 16 sub-samples inside, the colour goes on at half its alpha.
      if (hits) Blend(x, y, colour, static_cast<float>(hits) / (kSamples * kSamples));
    }
  }
}

void Canvas::Fill(engine::Color colour) {
  for (engine::Color& p : pixels_) p = colour;
}

void Canvas::Gradient(const engine::Rect& box, float radius, engine::Color top, engine::Color bottom) {
  const float h = std::max(1.0f, box.height);
  const int y0 = std::max(0, static_cast<int>(box.y)), y1 = std::min(height_, static_cast<int>(std::ceil(box.y + box.height)));
  for (int y = y0; y < y1; ++y) {
    // Taken at the row's middle: a box 4 high from y = 0 gives 0.125, 0.375, 0.625 and 0.875.
    const float t = Clamp01((static_cast<float>(y) + 0.5f - box.y) / h);
    const engine::Color c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                          top.a + (bottom.a - top.a) * t};
    const engine::Rect row{box.x, static_cast<float>(y), box.width, 1};
    // Shape's range runs one pixel row past this one. Without the test on py that row would be
    // painted here and again on its own turn.
    Shape(row, [&](float px, float py) { return InRoundRect(px, py, box, radius) && py >= row.y && py < row.y + 1; }, c);
  }
}

void Canvas::RoundRect(const engine::Rect& box, float radius, engine::Color colour) {
  Shape(box, [&](float x, float y) { return InRoundRect(x, y, box, radius); }, colour);
}

void Canvas::Disc(float cx, float cy, float radius, engine::Color colour) { Ellipse(cx, cy, radius, radius, colour); }

void Canvas::Ellipse(float cx, float cy, float rx, float ry, engine::Color colour) {
  if (rx <= 0 || ry <= 0) return;
  Shape({cx - rx, cy - ry, 2 * rx, 2 * ry},
        [&](float x, float y) {
          const float u = (x - cx) / rx, v = (y - cy) / ry;
          return u * u + v * v <= 1;
        },
        colour);
}

void Canvas::Ring(float cx, float cy, float inner, float outer, engine::Color colour) {
  Shape({cx - outer, cy - outer, 2 * outer, 2 * outer},
        [&](float x, float y) {
          const float d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
          return d2 <= outer * outer && d2 >= inner * inner;
        },
        colour);
}

void Canvas::Polygon(const std::vector<engine::Vector2>& points, engine::Color colour) {
  if (points.size() < 3) return;
  float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
  for (const auto& p : points) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  Shape({x0, y0, x1 - x0, y1 - y0},
        [&](float x, float y) {
          bool in = false;
          for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const auto& a = points[i];
            const auto& b = points[j];
            // Each edge crossed to the right of the point flips the answer. Comparing both ends
            // with the same strict test counts a shared corner once and passes over level edges,
            // so the division is not reached with b.y equal to a.y.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
          }
          return in;
        },
        colour);
}

void Canvas::Line(engine::Vector2 a, engine::Vector2 b, float thickness, engine::Color colour) {
  const float h = thickness / 2;
  // Widened by half the thickness on each side, as the round ends reach that far past a and b.
  const engine::Rect bounds{std::min(a.x, b.x) - h, std::min(a.y, b.y) - h, std::fabs(b.x - a.x) + thickness,
                            std::fabs(b.y - a.y) + thickness};
  Shape(bounds, [&](float x, float y) { return SegmentDistance({x, y}, a, b) <= h; }, colour);
}

void Canvas::Stamp(const render::Picture& glyph, const engine::Rect& box, engine::Color colour) {
  if (glyph.width <= 0 || glyph.height <= 0 || box.width <= 0 || box.height <= 0) return;
  // The smaller ratio keeps the glyph's proportions: 96 by 48 in a 48 by 48 box is scaled by 0.5
  // to 48 by 24, with 12 left free above and below.
  const float scale = std::min(box.width / static_cast<float>(glyph.width), box.height / static_cast<float>(glyph.height));
  const float w = static_cast<float>(glyph.width) * scale, h = static_cast<float>(glyph.height) * scale;
  const float left = box.x + (box.width - w) / 2, top = box.y + (box.height - h) / 2;
  const int x0 = std::max(0, static_cast<int>(left)), y0 = std::max(0, static_cast<int>(top));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(left + w))), y1 = std::min(height_, static_cast<int>(std::ceil(top + h)));
  // Each pixel takes the glyph's coverage at its middle, smoothed between the four nearest.
  auto alphaAt = [&](int gx, int gy) {
    // The neighbours asked for at the rim can lie outside the glyph; they repeat its edge pixels.
    gx = std::clamp(gx, 0, glyph.width - 1);
    gy = std::clamp(gy, 0, glyph.height - 1);
    return static_cast<float>(glyph.rgba[(static_cast<std::size_t>(gy) * static_cast<std::size_t>(glyph.width) + static_cast<std::size_t>(gx)) * 4 + 3]) / 255.0f;
  };
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float gx = (static_cast<float>(x) + 0.5f - left) / scale - 0.5f, gy = (static_cast<float>(y) + 0.5f - top) / scale - 0.5f;
      // Floor, not a plain cast: -0.25 must give cell -1 with a share of 0.75, where a cast would
      // give cell 0 and a negative share.
      const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
      const float fx = gx - static_cast<float>(ix), fy = gy - static_cast<float>(iy);
      const float a = (alphaAt(ix, iy) * (1 - fx) + alphaAt(ix + 1, iy) * fx) * (1 - fy) +
                      (alphaAt(ix, iy + 1) * (1 - fx) + alphaAt(ix + 1, iy + 1) * fx) * fy;
      if (a > 0) Blend(x, y, colour, a);
    }
  }
}

// Scales the alpha only, over the whole canvas, since the pixels outside the disc are the ones to
// clear. A second call with the same disc would thin its edge again.
void Canvas::KeepDisc(float cx, float cy, float radius) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples - cx;
          const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples - cy;
          hits += px * px + py * py <= radius * radius;
        }
      }
      pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)].a *=
          static_cast<float>(hits) / (kSamples * kSamples);
    }
  }
}

void Canvas::Grey(float amount, float dim) {
  for (engine::Color& p : pixels_) {
    // Rec. 709 brightness weights. They add up to 1, so a pixel that is already grey keeps its
    // value until dim is applied.
    const float l = 0.2126f * p.r + 0.7152f * p.g + 0.0722f * p.b;
    p = {(p.r + (l - p.r) * amount) * (1 - dim), (p.g + (l - p.g) * amount) * (1 - dim), (p.b + (l - p.b) * amount) * (1 - dim), p.a};
  }
}

render::Picture Canvas::Picture() const {
  render::Picture out;
  out.width = width_;
  out.height = height_;
  out.rgba.resize(pixels_.size() * 4);
  // Clamped before the cast, as 1.2 would become 306 and wrap to 50 in a byte.
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255)); };
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    out.rgba[i * 4] = byte(pixels_[i].r);
    out.rgba[i * 4 + 1] = byte(pixels_[i].g);
    out.rgba[i * 4 + 2] = byte(pixels_[i].b);
    out.rgba[i * 4 + 3] = byte(pixels_[i].a);
  }
  return out;
}

}  // namespace pictures
