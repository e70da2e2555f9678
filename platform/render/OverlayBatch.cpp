#include "platform/render/OverlayBatch.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// A middle smaller than this is not worth the extra call its own program costs.
constexpr float kLeastMiddleArea = 64 * 64;

bool SameRun(const OverlayRun& run, const OverlayBatch::Style& style) {
  return run.shading == style.shading && run.texture == style.texture && run.clip == style.clip &&
         run.blending == style.blending;
}

void Put(const engine::Color& c, float* out) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

}  // namespace

void OverlayBatch::Clear() {
  vertices_.clear();
  runs_.clear();
}

void OverlayBatch::Add(const Style& style, engine::Vector2 origin, engine::Vector2 ax, engine::Vector2 ay,
                       engine::Vector2 size) {
  Piece(style, {origin, ax, ay}, size);
}

void OverlayBatch::AddShaped(const Style& style, const Style& sharp, const engine::Rect& rect) {
  const engine::Vector2 origin{rect.x, rect.y}, ax{rect.width, 0}, ay{0, rect.height};
  const engine::Vector2 size{rect.width, rect.height};
  // How far inside the edge the shape still changes a pixel: the rounded corner, the soft
  // fade, the border with its smoothed inner edge, the light line, the smoothed edge itself;
  // a pixel more for rounding.
  const float radius = std::min(style.shape[0], std::min(rect.width, rect.height) / 2);
  const float softness = style.shape[1], border = style.shape[2], light = style.shape[3];
  float edge = softness > 0 ? std::max(softness, 1.0f) : 0.5f;
  if (border > 0) edge = std::max(edge, border + 0.5f);
  if (light > 0) edge = std::max(edge, 3.0f);
  const float m = std::max(radius, edge) + 1;
  const float middleWidth = rect.width - 2 * m, middleHeight = rect.height - 2 * m;
  if (!(middleWidth >= 8) || !(middleHeight >= 8) || middleWidth * middleHeight < kLeastMiddleArea) {
    Piece(style, {origin, ax, ay}, size);
    return;
  }
  // The edge as four bands round the middle, all cut at the same fractions so they meet
  // without a gap or an overlap.
  const float a = m / rect.width, b = 1 - a, c = m / rect.height, d = 1 - c;
  Piece(style, {origin, ax, ay, {0, 0}, {1, c}}, size);
  Piece(style, {origin, ax, ay, {0, d}, {1, 1}}, size);
  Piece(style, {origin, ax, ay, {0, c}, {a, d}}, size);
  Piece(style, {origin, ax, ay, {b, c}, {1, d}}, size);
  Piece(sharp, {origin, ax, ay, {a, c}, {b, d}}, size);
}

void OverlayBatch::Piece(const Style& style, const OverlayPiece& piece, engine::Vector2 size) {
  if (runs_.empty() || !SameRun(runs_.back(), style)) {
    runs_.push_back({style.shading, style.texture, style.clip, style.blending, static_cast<GLint>(vertices_.size()), 0});
  }
  auto corner = [&](float cx, float cy) {
    OverlayVertex v;
    v.x = piece.origin.x + piece.ax.x * cx + piece.ay.x * cy;
    v.y = piece.origin.y + piece.ax.y * cx + piece.ay.y * cy;
    v.u = style.uv[0] + cx * style.uv[2];
    v.v = style.uv[1] + cy * style.uv[3];
    v.localX = cx * size.x;
    v.localY = cy * size.y;
    v.width = size.x;
    v.height = size.y;
    Put(style.colour, v.colour);
    std::copy_n(style.shape, 4, v.shape);
    Put(style.border, v.border);
    return v;
  };
  const OverlayVertex v00 = corner(piece.c0.x, piece.c0.y), v10 = corner(piece.c1.x, piece.c0.y);
  const OverlayVertex v01 = corner(piece.c0.x, piece.c1.y), v11 = corner(piece.c1.x, piece.c1.y);
  vertices_.insert(vertices_.end(), {v00, v10, v01, v11});
  runs_.back().count += 4;
}

}  // namespace render
