/*
 * Turns each name tag's world position into window pixels and appends a rounded backing, a badge
 * for game masters and the name to the item list. Each tag goes through one pass: a depth test in
 * camera space, projection, sizing from the measured text, a test against the window's edges, then
 * its items from back to front. No state is kept between calls, and an orthographic view or an
 * empty window adds nothing.
 */
#include "app/window/NameTagDrawing.h"

#include <algorithm>
#include <cmath>

#include "app/window/InterfaceLayout.h"
#include "app/window/Theme.h"
#include "platform/render/Matrix4.h"

namespace app {
namespace {

// Beyond this a name says little and crowds the road ahead.
constexpr float kFarthest = 150;
constexpr float kDesignHeight = 1080;
constexpr float kTagPixels = 24;

}  // namespace

void DrawNameTags(const SceneDescription& scene, int width, int height, std::vector<render::Item2D>& items) {
  if (scene.nameTags.empty() || width <= 0 || height <= 0 || scene.view.orthographic) return;
  const render::View& view = scene.view;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  render::Matrix4 projection = render::Matrix4::Perspective(view.fieldOfView, aspect, view.nearClip, view.farClip);
  // The third column is multiplied by depth and the perspective divide takes the depth out again,
  // so the shift moves the whole picture by a fixed amount at any distance.
  projection.at(0, 2) += view.shiftX;
  projection.at(1, 2) += view.shiftY;
  const render::Matrix4 toCamera = render::Matrix4::View(view.position, view.rotation);
  const render::Matrix4 toClip = projection * toCamera;
  const float scale = static_cast<float>(height) / kDesignHeight;
  // At 1080 high the text is 24 pixels; at 540 it is 12, and lower windows stay at 12 so that
  // names remain legible.
  const float pixels = std::max(12.0f, kTagPixels * scale);
  for (const NameTag& tag : scene.nameTags) {
    const engine::Vector3 seen = toCamera.TransformPoint(tag.position);
    // Depth is tested before projecting, because the divide would mirror a point behind the camera
    // into view. Written as a negation, the test also drops a depth that is not a number.
    if (!(seen.z > view.nearClip) || seen.z > kFarthest) continue;
    const engine::Vector3 clip = toClip.TransformPoint(tag.position);
    // From -1..1 to pixels: -1 gives 0, 0 the middle, 1 the full width. The height is turned over
    // because pixel rows count downwards.
    const float x = (clip.x + 1) / 2 * static_cast<float>(width);
    const float y = (1 - clip.y) / 2 * static_cast<float>(height);
    const engine::Vector2 size = MeasureText(tag.text, pixels, 0);
    const float pad = 10 * scale;
    // At scale 1 the height is 24 * 1.25 + 10 = 40, which leaves a badge of 30.
    const float h = pixels * 1.25f + pad;
    // A game master's tag leads with a gold badge and wears a gold rim.
    const float badge = tag.gameMaster ? h - pad : 0;
    const float w = std::min(size.x, 420 * scale) + 2 * pad + (badge > 0 ? badge + pad / 2 : 0);
    // The point is the middle of the tag's lower edge, so the tag stands above it.
    const engine::Rect back{x - w / 2, y - h, w, h};
    if (back.x + back.width < 0 || back.x > static_cast<float>(width) || back.y + back.height < 0 ||
        back.y > static_cast<float>(height)) {
      continue;
    }
    render::Quad2D q;
    q.rect = back;
    q.colour = theme::Colour(theme::Role::Backing);
    q.radius = h / 2;
    if (tag.gameMaster) {
      q.border = theme::Colour(theme::Role::Gold);
      q.borderWidth = std::max(1.5f, 2.5f * scale);
    }
    items.emplace_back(q);
    if (tag.gameMaster) {
      render::Quad2D disc;
      disc.rect = {back.x + pad / 2, back.y + pad / 2, badge, badge};
      disc.colour = theme::Colour(theme::Role::Gold);
      disc.radius = badge / 2;
      items.emplace_back(disc);
      render::Text2D star;
      star.rect = disc.rect;
      star.text = theme::Glyph(theme::icon::kStar);
      star.icon = true;
      star.fontSize = badge * 0.6f;
      star.leastFontSize = star.fontSize;
      star.colour = theme::Colour(theme::Role::Backing);
      star.wrap = false;
      items.emplace_back(std::move(star));
    }
    render::Text2D t;
    t.rect = {back.x + pad + (badge > 0 ? badge + pad / 2 : 0), back.y, back.width - 2 * pad - (badge > 0 ? badge + pad / 2 : 0),
              back.height};
    t.text = tag.text;
    t.fontSize = pixels;
    // A name wider than the 420 design pixel cap may shrink to 60% of its size, though not under
    // 10 pixels.
    t.leastFontSize = std::max(10.0f, pixels * 0.6f);
    t.colour = theme::Colour(theme::Role::Text);
    t.bold = true;
    t.wrap = false;
    items.emplace_back(std::move(t));
  }
}

}  // namespace app
