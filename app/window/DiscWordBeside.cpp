#include "app/window/DiscWordBeside.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "texts/LanguageManager.h"

namespace app {
namespace {

using engine::Rect;
using theme::Role;

bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

std::string_view WordBesideEntry(const engine::GameObject& object) {
  static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
      {"LightButton", "LightsText"},     {"HazardLightButton", "HazardText"},
      {"LeftLightButton", "SignalText"}, {"RightLightButton", "SignalText"},
  };
  const engine::Transform* holder = object.transform().parent();
  if (!holder) return {};
  const std::string& name = object.name;
  // The gearbox's switch is whichever of its two buttons is shown.
  if ((name == "ManuelGearButton" || name == "AutomaticGearButton") && holder->gameObject().name == "GearPanel") {
    return "GearboxText";
  }
  for (const auto& [button, entry] : kWords) {
    if (button == name && theme::DrivingDisc(name, holder->gameObject().name)) return entry;
  }
  return {};
}

namespace {

// The backing of the control's word at its left, where it covers no other control (in a match
// the chat's column stands there); none: no room.
std::optional<Rect> WordRoom(const InterfaceLayout& layout, const InterfaceBox& b, const std::string& word) {
  const float s = b.canvasScale, pixels = DrawnPixels(theme::Sizes().label, s), pad = theme::Sizes().backingPad * s;
  // As wide as the word, up to three discs; a longer word is drawn smaller to fit.
  const float side = std::min(b.rect.width, b.rect.height);
  const float w = std::min(MeasureText(word, pixels, 0).x + pad, side * 3), h = pixels * 1.25f + pad;
  const Rect back{b.rect.x - pad * 0.8f - w, b.rect.y + (b.rect.height - h) / 2, w, h};
  if (back.x < 0) return std::nullopt;
  for (const InterfaceBox& other : layout.boxes()) {
    if (&other == &b || !other.reachable || other.alpha <= 0.05f || other.rect.width <= 0 || !Overlap(back, other.rect)) continue;
    const auto* button = other.object->GetComponent<ui::Button>();
    if (button && button->isActiveAndEnabled() && other.object->activeInHierarchy()) return std::nullopt;
    // A match's chat or player list card, open over the column.
    if ((other.object->name == "ChatBG" || other.object->name == "PlayerListBG") && other.object->activeInHierarchy()) {
      return std::nullopt;
    }
  }
  return back;
}

}  // namespace

void DrawDiscWordBeside(const InterfaceLayout& layout, const InterfaceBox& b, std::vector<render::Item2D>& items) {
  if (b.alpha <= 0.05f || b.rect.width <= 0) return;
  const std::string_view entry = WordBesideEntry(*b.object);
  const LanguageManager* table = entry.empty() ? nullptr : LanguageManager::Instance.get();
  if (!table || table->Text(entry).empty()) return;
  const std::string& word = table->Text(entry);
  const std::optional<Rect> back = WordRoom(layout, b, word);
  if (!back) return;
  // The lights' discs are one column: each says its word, or none does.
  if (entry != "GearboxText") {
    for (const engine::Transform* t : b.object->transform().parent()->Children()) {
      const std::string_view other = WordBesideEntry(t->gameObject());
      const InterfaceBox* box = other.empty() || other == "GearboxText" ? nullptr : layout.Find(t->gameObject());
      if (box && box != &b && box->alpha > 0.05f && t->gameObject().activeInHierarchy() &&
          !WordRoom(layout, *box, table->Text(other))) {
        return;
      }
    }
  }
  const float s = b.canvasScale, pad = theme::Sizes().backingPad * s;
  Pen pen{b, b.alpha, items};
  pen.Quad(*back, theme::Colour(Role::Backing), std::min(back->height / 2, theme::Sizes().smallRadius * s));
  pen.Text(Rect{back->x + pad / 2, back->y, back->width - pad, back->height}, word, theme::Sizes().label,
           theme::Colour(Role::Text), true);
}

}  // namespace app
