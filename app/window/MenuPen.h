#pragma once
// Quads, texts and icons over one box of the interface, in its clip and fade: what the window
// draws on the menu screens beyond the tree's own pictures.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "app/window/Theme.h"
#include "frame/NumberText.h"
#include "platform/render/Frame.h"

namespace app {

inline engine::Color PenFaded(engine::Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

struct Pen {
  const InterfaceBox& b;
  float alpha;
  std::vector<render::Item2D>& items;

  render::Quad2D& Quad(const engine::Rect& r, engine::Color c, float radius) {
    render::Quad2D q;
    q.rect = r;
    q.colour = PenFaded(c, alpha);
    q.radius = radius;
    q.clip = b.clip;
    items.emplace_back(std::move(q));
    return std::get<render::Quad2D>(items.back());
  }
  void Text(const engine::Rect& r, std::string text, float designPixels, engine::Color c, bool bold,
            render::TextAlign align = render::TextAlign::Center) {
    render::Text2D t;
    t.rect = r;
    t.text = std::move(text);
    t.fontSize = DrawnPixels(designPixels, b.canvasScale);
    t.leastFontSize = std::min(t.fontSize, kMinTextPixels);
    t.colour = PenFaded(c, alpha);
    t.bold = bold;
    t.wrap = false;
    t.align = align;
    t.clip = b.clip;
    items.emplace_back(std::move(t));
  }
  // A raised card: its soft shadow, then its face with a light top and an edge.
  void Card(const engine::Rect& r, engine::Color face, engine::Color edge, float edgeDesignPixels) {
    const float s = b.canvasScale, radius = theme::Sizes().radius * s;
    Quad({r.x - 8 * s, r.y, r.width + 16 * s, r.height + 16 * s}, theme::Colour(theme::Role::Shadow), radius + 8 * s)
        .softness = 16 * s;
    render::Quad2D& card = Quad(r, face, radius);
    card.topLight = 0.12f;
    card.borderWidth = std::max(1.0f, edgeDesignPixels * s);
    card.border = PenFaded(edge, alpha);
  }
  void Icon(const engine::Rect& r, char32_t glyph, float pixels, engine::Color c) {
    render::Text2D t;
    t.rect = r;
    t.text = theme::Glyph(glyph);
    t.fontSize = pixels;
    t.colour = PenFaded(c, alpha);
    t.wrap = false;
    t.clip = b.clip;
    t.icon = true;
    items.emplace_back(std::move(t));
  }
  // A figure with its currency's coin after it, centred on the line.
  void Reward(const engine::Rect& line, long long amount, bool gold, float designPixels = 26) {
    const std::string figure = NumberText::N0(amount);
    const float font = DrawnPixels(designPixels, b.canvasScale), coin = font * 0.9f, gap = font * 0.35f;
    const float w = MeasureText(figure, font, 0).x * 1.06f;
    const float x = line.x + (line.width - w - gap - coin) / 2, cy = line.y + line.height / 2;
    Text({x, line.y, w, line.height}, figure, designPixels, theme::Colour(gold ? theme::Role::Gold : theme::Role::Money), true);
    const engine::Color face = theme::Colour(gold ? theme::Role::Gold : theme::Role::Money);
    Quad({x + w + gap, cy - coin / 2, coin, coin}, {face.r * 0.6f, face.g * 0.6f, face.b * 0.6f, 1}, coin / 2);
    Quad({x + w + gap + coin * 0.15f, cy - coin * 0.35f, coin * 0.7f, coin * 0.7f}, face, coin * 0.35f);
  }
};

}  // namespace app
