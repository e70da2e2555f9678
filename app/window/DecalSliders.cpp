/*
 * Lets a mouse set the radius and angle of the decal stamp being edited, through two sliders on a
 * card low in the window. Drawing and input both start from the same lookup of the edited stamp
 * and the same box layout, recomputed on each call, so what is drawn and what is hit agree for a
 * given window size. A press picks the held slider and writes the first value; later moves write
 * through it until release or until the editor stops editing. The stamp itself holds the values,
 * and the one state kept here is which slider is held.
 */
#include "app/window/DecalSliders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/window/Theme.h"
#include "garage/DecalController.h"
#include "garage/UIModificationWrap.h"
#include "platform/device/Device.h"
#include "platform/engine/Transform.h"
#include "platform/paint/Camera.h"
#include "platform/paint/DecalStamp.h"

namespace app {
namespace {

using theme::Role;
using engine::Rect;

// Null unless the controller is in edit mode and active, its parent carries the wrap whose decal
// editor is showing, and the stamp is active. Callers ask again each time instead of keeping the
// pointer, since any of these can change between frames.
paint::DecalStamp* EditedStamp() {
  DecalController* controller = DecalController::Instance.get();
  if (!controller || !controller->isEdit || !controller->isActiveAndEnabled()) return nullptr;
  // Only over the editor's own view, not its decal list or colour step.
  const engine::Transform* holder = controller->transform().parent();
  const auto* wrap = holder ? holder->gameObject().GetComponent<UIModificationWrap>() : nullptr;
  const engine::GameObject* editor = wrap ? wrap->DecalMainParent.get() : nullptr;
  if (!editor || !editor->activeInHierarchy()) return nullptr;
  paint::DecalStamp* stamp = controller->p3dPaintDecal.get();
  return stamp && stamp->isActiveAndEnabled() ? stamp : nullptr;
}

// Share of the track at x, held to 0..1 so a drag past an end stays at that end: on a track from
// 100, 200 wide, x = 150 gives 0.25 and x = 400 gives 1. A track without width gives 0 rather than
// a division by zero.
float Along(float x, const Rect& track) {
  return track.width > 0 ? std::clamp((x - track.x) / track.width, 0.0f, 1.0f) : 0;
}

// The turn shown between -180 and 180 degrees, however far the twists took it.
float ShownAngle(float degrees) { return std::remainder(degrees, 360.0f); }

// The format must take exactly one floating-point value; text beyond 31 characters is cut.
std::string Figure(const char* format, float value) {
  char text[32];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  return text;
}

render::Quad2D Shape(const Rect& r, engine::Color colour, float radius) {
  render::Quad2D q;
  q.rect = r;
  q.colour = colour;
  q.radius = radius;
  return q;
}

// The least size is capped by the asked size, so the minimum cannot exceed it.
render::Text2D Words(const Rect& r, std::string text, float pixels, engine::Color colour, bool bold,
                     render::TextAlign align) {
  render::Text2D t;
  t.rect = r;
  t.text = std::move(text);
  t.fontSize = pixels;
  t.leastFontSize = std::min(pixels, 12.0f);
  t.colour = colour;
  t.bold = bold;
  t.wrap = false;
  t.align = align;
  return t;
}

// One slider: its name at the left and its value at the right over the track, the track
// filled up to the knob, the range's ends under it.
void Row(const Rect& track, float fraction, const std::string& name, const std::string& value, const std::string& low,
         const std::string& high, float unit, std::vector<render::Item2D>& items) {
  const float label = std::max(13.0f, unit * 0.75f), small = std::max(12.0f, unit * 0.55f);
  const Rect above{track.x, track.y - unit * 1.25f, track.width, unit};
  items.emplace_back(Words(above, name, label, theme::Colour(Role::Muted), true, render::TextAlign::Left));
  items.emplace_back(Words(above, value, label, theme::Colour(Role::Text), true, render::TextAlign::Right));
  items.emplace_back(Shape(track, theme::Colour(Role::Track), track.height / 2));
  items.emplace_back(Shape({track.x, track.y, track.width * fraction, track.height}, theme::Colour(Role::Primary),
                           track.height / 2));
  // The knob is centred on the end of the fill, so at 0 or 1 half of it hangs past the track.
  const float knob = track.height * 2.2f;
  items.emplace_back(Shape({track.x + track.width * fraction - knob / 2, track.y + (track.height - knob) / 2, knob, knob},
                           theme::Colour(Role::Text), knob / 2));
  const Rect below{track.x, track.y + track.height + unit * 0.15f, track.width, unit * 0.8f};
  items.emplace_back(Words(below, low, small, theme::Colour(Role::Muted), false, render::TextAlign::Left));
  items.emplace_back(Words(below, high, small, theme::Colour(Role::Muted), false, render::TextAlign::Right));
}

// The stamp's outline at the window's point of the edit ray's hit on the car: the game keeps
// that point as a screen point when a paint camera looks at the car, else as the world point.
void Outline(const paint::DecalStamp& stamp, const render::View& view, int width, int height,
             std::vector<render::Item2D>& items) {
  // Used without a null check because Draw calls this after EditedStamp has found a stamp, which
  // needs the controller.
  const DecalController* controller = DecalController::Instance.get();
  const engine::Vector3 at = controller->rayTemasPos;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const paint::Camera* camera = paint::Camera::main();
  const float fov = camera ? camera->fieldOfView : view.fieldOfView;
  const float tanHalf = std::tan(fov * 0.5f * 3.14159265f / 180);
  float x = 0, y = 0, depth = 0;
  if (camera) {
    const float screenW = static_cast<float>(std::max(1, device::Device::ScreenWidth()));
    const float screenH = static_cast<float>(std::max(1, device::Device::ScreenHeight()));
    // Screen points count y from the bottom, the window from the top: y = 250 on a 1000-pixel
    // screen lands at 375 in a 500-pixel window.
    x = at.x / screenW * w, y = h - at.y / screenH * h, depth = at.z;
  } else {
    const engine::Vector3 local = engine::Inverse(view.rotation) * (at - view.position);
    depth = local.z;
    // Tested before the divisions below, as a point behind or almost at the eye has no usable
    // projection.
    if (!(depth > 0.05f) || tanHalf <= 0) return;
    const float ndcX = local.x / (depth * tanHalf * (w / h)) + view.shiftX;
    const float ndcY = local.y / (depth * tanHalf) + view.shiftY;
    x = (ndcX + 1) / 2 * w, y = (1 - ndcY) / 2 * h;
  }
  if (!(depth > 0.05f) || tanHalf <= 0) return;
  // At this depth, depth * tanHalf is half the view's height in world units, which spans h / 2
  // pixels. A radius of 1 at depth 5 with a 60 degree view in a 1080-pixel window gives about 187
  // pixels.
  const float r = std::clamp(stamp.Radius / (depth * tanHalf) * h / 2, 6.0f, h);
  render::Quad2D ring = Shape({x - r, y - r, 2 * r, 2 * r}, {1, 1, 1, 0.001f}, r);
  ring.borderWidth = std::max(2.0f, h * 0.004f);
  ring.border = theme::Colour(Role::Primary);
  items.emplace_back(ring);
  // A dot on the rim shows which way the decal stands.
  const float turn = (stamp.Angle + 90) * 3.14159265f / 180, tick = ring.borderWidth * 2.5f;
  items.emplace_back(Shape({x + std::cos(turn) * r - tick / 2, y - std::sin(turn) * r - tick / 2, tick, tick},
                           theme::Colour(Role::Primary), tick / 2));
}

}  // namespace

std::optional<DecalSliders::Boxes> DecalSliders::Shown(int width, int height) {
  if (!EditedStamp()) return std::nullopt;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Under the car in the middle of the foot, clear of the buttons at either side.
  Boxes b;
  b.card = {w * 0.5f - w * 0.2f, h * 0.72f, w * 0.4f, h * 0.25f};
  const float pad = b.card.width * 0.06f, bar = std::max(6.0f, h * 0.012f);
  b.size = {b.card.x + pad, b.card.y + b.card.height * 0.30f, b.card.width - 2 * pad, bar};
  b.turn = {b.card.x + pad, b.card.y + b.card.height * 0.72f, b.card.width - 2 * pad, bar};
  return b;
}

void DecalSliders::Draw(const render::View& view, int width, int height, std::vector<render::Item2D>& items) {
  const paint::DecalStamp* stamp = EditedStamp();
  const std::optional<Boxes> b = Shown(width, height);
  if (!stamp || !b) return;
  Outline(*stamp, view, width, height, items);
  const float radius = theme::Sizes().radius * static_cast<float>(height) / 1080;
  items.emplace_back(Shape(b->card, theme::Colour(Role::Panel), radius));
  const float unit = b->card.height * 0.16f;
  // Limits what is shown, not the stamp, so a radius outside the range leaves the knob at an end.
  const float size = std::clamp(stamp->Radius, kMinRadius, kMaxRadius);
  Row(b->size, (size - kMinRadius) / (kMaxRadius - kMinRadius), "SIZE", Figure("%.2f m", size),
      Figure("%.1f m", kMinRadius), Figure("%.1f m", kMaxRadius), unit, items);
  // Wrapped first so the knob stays on its track: a stamp at 270 reads -90 and sits a quarter of
  // the way along.
  const float angle = ShownAngle(stamp->Angle);
  Row(b->turn, (angle - kMinAngle) / (kMaxAngle - kMinAngle), "ROTATION", Figure("%.0f\xC2\xB0", angle),
      Figure("%.0f\xC2\xB0", kMinAngle), Figure("%.0f\xC2\xB0", kMaxAngle), unit, items);
}

bool DecalSliders::Press(float x, float y, int width, int height) {
  const std::optional<Boxes> b = Shown(width, height);
  if (!b) return false;
  // A row takes presses a little above and below its thin track.
  auto near = [x, y](const Rect& track, float reach) {
    return x >= track.x - reach && x <= track.x + track.width + reach && std::abs(y - (track.y + track.height / 2)) <= reach;
  };
  // The tracks are 0.42 of the card's height apart and each reaches 0.2 either way, so the two
  // bands do not overlap.
  const float reach = b->card.height * 0.2f;
  // Set on a miss too, so a press elsewhere drops an earlier hold.
  held_ = near(b->size, reach) ? Held::Size : near(b->turn, reach) ? Held::Turn : Held::None;
  if (held_ == Held::None) return false;
  Follow(x, width, height);
  return true;
}

bool DecalSliders::Follow(float x, int width, int height) {
  paint::DecalStamp* stamp = EditedStamp();
  const std::optional<Boxes> b = Shown(width, height);
  // The hold ends here if the editor closes in mid-drag, so reopening it does not resume the drag.
  if (held_ == Held::None || !stamp || !b) {
    held_ = Held::None;
    return false;
  }
  if (held_ == Held::Size) {
    stamp->Radius = kMinRadius + Along(x, b->size) * (kMaxRadius - kMinRadius);
  } else {
    // Writes an angle within -180..180, so whole turns added by twisting are lost at the first
    // drag.
    stamp->Angle = kMinAngle + Along(x, b->turn) * (kMaxAngle - kMinAngle);
  }
  return true;
}

}  // namespace app
