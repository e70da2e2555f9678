#include "app/window/OfferPicture.h"

#include <algorithm>
#include <string_view>

#include "app/window/Theme.h"
#include "platform/engine/GameObject.h"
#include "services/UIStore.h"

namespace app {
namespace {

using theme::Role;

// A play button for the video, a share mark for the pages to follow.
constexpr char32_t kPlay = 0xF144, kShare = 0xF1E0;

}  // namespace

void DrawOfferPicture(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const std::string_view name = b.object->name;
  const bool video = name == "RewardedVideoCard";
  if (!video && name != "InstagramCard" && name != "YoutubeCard" && name != "TwitterCard") return;
  const engine::Transform* holder = b.object->transform().parent();
  bool inStore = false;
  for (const engine::Transform* t = holder; t && !inStore; t = t->parent()) inStore = t->gameObject().GetComponent<UIStore>();
  if (!inStore || b.alpha <= 0.05f) return;
  const engine::Rect& r = b.rect;
  const float side = std::min(r.height * 0.5f, r.width * 0.13f), pad = std::max(10.0f, side * 0.18f);
  const engine::Rect tile{r.x + pad, r.y + (r.height - side) / 2, side, side};
  render::Quad2D back;
  back.rect = tile;
  back.colour = theme::Colour(video ? Role::Primary : Role::Secondary);
  back.colour.a *= b.alpha;
  back.radius = side * 0.22f;
  back.topLight = 0.35f;
  back.clip = b.clip;
  items.emplace_back(back);
  render::Text2D mark;
  mark.rect = tile;
  mark.text = theme::Glyph(video ? kPlay : kShare);
  mark.fontSize = side * 0.6f;
  mark.colour = theme::Colour(video ? Role::PrimaryInk : Role::Text);
  mark.colour.a *= b.alpha;
  mark.wrap = false;
  mark.icon = true;
  mark.clip = b.clip;
  items.emplace_back(std::move(mark));
}

}  // namespace app
