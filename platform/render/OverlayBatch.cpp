#include "platform/render/OverlayBatch.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// A middle smaller than this is not worth the extra call its own program costs.
constexpr float kLeastMiddleArea = 64 * 64;

// How many runs back a piece may move: far enough for a screen's cards, bounded so a frame of
// many unlike pieces costs no more than a few comparisons each.
constexpr std::size_t kLookBack = 48;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool SameRun(const OverlayRun& a, const OverlayRun& b) {
  return a.shading == b.shading && a.texture == b.texture && a.clip == b.clip && a.blending == b.blending;
}

// Boxes that only touch share no pixel: a pixel belongs to the triangle its centre lies in.
bool Overlap(float ax0, float ay0, float ax1, float ay1, float bx0, float by0, float bx1, float by1) {
  return ax0 < bx1 && bx0 < ax1 && ay0 < by1 && by0 < ay1;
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
  ordered_.clear();
  added_.clear();
  runs_.clear();
}

bool OverlayBatch::Covers(const Batch& batch, const Added& piece) const {
  if (!Overlap(batch.x0, batch.y0, batch.x1, batch.y1, piece.x0, piece.y0, piece.x1, piece.y1)) return false;
  for (std::size_t i = batch.first; i != kNone; i = next_[i]) {
    const Added& a = added_[i];
    if (Overlap(a.x0, a.y0, a.x1, a.y1, piece.x0, piece.y0, piece.x1, piece.y1)) return true;
  }
  return false;
}

void OverlayBatch::Finish() {
  batches_.clear();
  lastOf_.clear();
  next_.assign(added_.size(), kNone);
  for (std::size_t p = 0; p < added_.size(); ++p) {
    const Added& piece = added_[p];
    std::size_t join = kNone;
    // Back past the runs that cover none of its pixels, to the latest one of its kind.
    for (std::size_t k = 0; k < kLookBack && k < batches_.size(); ++k) {
      const std::size_t b = batches_.size() - 1 - k;
      if (SameRun(added_[batches_[b].first].run, piece.run)) {
        join = b;
        break;
      }
      if (Covers(batches_[b], piece)) break;
    }
    if (join == kNone) {
      batches_.push_back({p, piece.x0, piece.y0, piece.x1, piece.y1});
      lastOf_.push_back(p);
      continue;
    }
    Batch& batch = batches_[join];
    batch.x0 = std::min(batch.x0, piece.x0);
    batch.y0 = std::min(batch.y0, piece.y0);
    batch.x1 = std::max(batch.x1, piece.x1);
    batch.y1 = std::max(batch.y1, piece.y1);
    next_[lastOf_[join]] = p;
    lastOf_[join] = p;
  }
  ordered_.clear();
  ordered_.reserve(vertices_.size());
  runs_.clear();
  for (const Batch& batch : batches_) {
    OverlayRun run = added_[batch.first].run;
    run.first = static_cast<GLint>(ordered_.size());
    run.count = 0;
    for (std::size_t i = batch.first; i != kNone; i = next_[i]) {
      const auto from = vertices_.begin() + added_[i].run.first;
      ordered_.insert(ordered_.end(), from, from + 4);
      run.count += 4;
    }
    runs_.push_back(run);
  }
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
  Added a{{style.shading, style.texture, style.clip, style.blending, static_cast<GLint>(vertices_.size()), 4},
          std::min({v00.x, v10.x, v01.x, v11.x}), std::min({v00.y, v10.y, v01.y, v11.y}),
          std::max({v00.x, v10.x, v01.x, v11.x}), std::max({v00.y, v10.y, v01.y, v11.y})};
  added_.push_back(a);
  vertices_.insert(vertices_.end(), {v00, v10, v01, v11});
}

}  // namespace render
