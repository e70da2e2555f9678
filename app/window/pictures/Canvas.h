#pragma once
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Frame.h"

namespace pictures {

// A small picture drawn once by code for the interface: shapes with smoothed edges laid one
// over another, see-through where nothing is drawn. Coordinates in the picture's pixels from
// its top left.
class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  void Fill(engine::Color colour);
  // From `top` at the first row to `bottom` at the last, in a rounded box.
  void Gradient(const engine::Rect& box, float radius, engine::Color top, engine::Color bottom);
  void RoundRect(const engine::Rect& box, float radius, engine::Color colour);
  void Disc(float cx, float cy, float radius, engine::Color colour);
  void Ring(float cx, float cy, float inner, float outer, engine::Color colour);
  void Ellipse(float cx, float cy, float rx, float ry, engine::Color colour);
  // Any outline, even-odd filled.
  void Polygon(const std::vector<engine::Vector2>& points, engine::Color colour);
  // A straight band `thickness` wide from a to b, round at its ends.
  void Line(engine::Vector2 a, engine::Vector2 b, float thickness, engine::Color colour);
  // A coverage picture (white, its alpha the shape) fitted and centred in the box, in `colour`.
  void Stamp(const render::Picture& glyph, const engine::Rect& box, engine::Color colour);
  // Leaves only what lies within the disc.
  void KeepDisc(float cx, float cy, float radius);
  // Greys everything towards its brightness by `amount` (0 to 1) and darkens it by `dim`.
  void Grey(float amount, float dim);

  render::Picture Picture() const;

 private:
  // Lays the colour over each pixel of the box by the share of its sub-samples `inside` holds.
  template <class Inside>
  void Shape(const engine::Rect& bounds, Inside inside, engine::Color colour);
  void Blend(int x, int y, engine::Color colour, float coverage);

  int width_, height_;
  std::vector<engine::Color> pixels_;  // straight alpha
};

}  // namespace pictures
