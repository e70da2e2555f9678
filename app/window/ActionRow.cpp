/*
 * Re-lays each car shop button row in place within a list of interface boxes. For one row it
 * gathers the visible buttons, measures what each will show, then sets them side by side about the
 * centre of their former span and carries the boxes lying on them along. All the walks lean on
 * list order: an object's descendants must follow it without a break, because a walk ends at the
 * first box that is not below its root.
 */
#include "app/window/ActionRow.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/window/Theme.h"
#include "frame/NumberText.h"
#include "frame/VehicleData.h"
#include "garage/CarShopShared.h"
#include "platform/ui/Button.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "texts/LanguageManager.h"

namespace app {
namespace {

// The test starts at the parent, so an object is not below itself and one without a parent is
// below nothing.
bool Below(const engine::GameObject& o, const engine::GameObject& above) {
  const engine::Transform* parent = o.transform().parent();
  return parent && parent->IsChildOf(above.transform());
}

// rfind with position 0 is a prefix test, so any parent whose name starts with "CarShop"
// qualifies.
bool IsActionRow(const engine::GameObject& o) {
  const engine::Transform* screen = o.transform().parent();
  return o.name == "Buttons" && screen && screen->gameObject().name.rfind("CarShop", 0) == 0;
}

// The words shown on a button, one after another.
std::string WordsOn(const std::vector<InterfaceBox>& boxes, std::size_t at) {
  std::string words;
  for (std::size_t b = at + 1; b < boxes.size() && Below(*boxes[b].object, *boxes[at].object); ++b) {
    const auto* text = boxes[b].object->GetComponent<ui::Text>();
    if (!text || !text->isActiveAndEnabled() || boxes[b].alpha <= 0.05f) continue;
    const std::string plain = ui::StripRichText(text->text);
    if (plain.empty()) continue;
    words += (words.empty() ? "" : " ") + plain;
  }
  return words;
}

}  // namespace

void LayActionRows(std::vector<InterfaceBox>& boxes, std::size_t first) {
  for (std::size_t s = first; s < boxes.size(); ++s) {
    const engine::GameObject& row = *boxes[s].object;
    if (!IsActionRow(row)) continue;
    // The row's buttons: the holder's own, but the round arrows either side of the car.
    std::vector<std::size_t> buttons;
    for (std::size_t b = s + 1; b < boxes.size() && Below(*boxes[b].object, row); ++b) {
      const engine::GameObject& o = *boxes[b].object;
      if (o.transform().parent() != &row.transform() || !o.GetComponent<ui::Button>() || boxes[b].alpha <= 0.05f) continue;
      if (theme::ShapeOf(o, true) == theme::Shape::Round || boxes[b].rect.width <= 0) continue;
      buttons.push_back(b);
    }
    // A row with fewer than two buttons keeps the boxes it came with.
    if (buttons.size() < 2) continue;
    const float scale = boxes[s].canvasScale, h = 64 * scale, gap = 14 * scale, label = 0.4f * h;
    float left = 1e30f, right = -1e30f, middle = 0;
    std::vector<float> widths;
    for (std::size_t b : buttons) {
      const engine::Rect& r = boxes[b].rect;
      left = std::min(left, r.x);
      right = std::max(right, r.x + r.width);
      middle += r.y + r.height / 2;
      std::string words = WordsOn(boxes, b);
      // The shop's BUY carries the price of the car on show after its word (drawn with it).
      if (const VehicleData* car = theme::CarriesCarPrice(*boxes[b].object) ? CarShopShared::BrowsedRecord() : nullptr;
          car && !car->isBuy) {
        // The price joins the words before they are measured, so the button is wide enough for
        // both.
        words.append(" ").append(NumberText::N0(CarShopShared::Price(*car, 0)));
      }
      const bool icon = !theme::IconFor(boxes[b].object->name).empty();
      // A button with no words of its own says the table's word beside its icon.
      if (const LanguageManager* table = LanguageManager::Instance.get(); words.empty() && icon && table) {
        if (const std::string_view entry = theme::WordEntry(boxes[b].object->name); !entry.empty()) words = table->Text(entry);
      }
      // With nothing to write, the button becomes a square of the row's height.
      if (words.empty()) {
        widths.push_back(h);
        continue;
      }
      // A price carries its coin after it.
      const bool priced = words.find_first_of("0123456789") != std::string::npos;
      // Any digit in the words counts as a price and reserves 1.3 label heights for the coin.
      const float text = MeasureText(words, label, 0).x * 1.08f + (priced ? label * 1.3f : 0);
      // At scale 1, h is 64: a text width of 100 gives 192.8 with an icon and 157.6 without, both
      // above the floor of 153.6.
      widths.push_back(std::max(2.4f * h, text + (icon ? h * 1.45f : h * 0.9f)));
    }
    middle /= static_cast<float>(buttons.size());
    float total = gap * static_cast<float>(buttons.size() - 1);
    for (float w : widths) total += w;
    // Buttons that spanned 100 to 500, now 160 and 200 wide with a gap of 14, total 374 and start
    // at 300 - 187 = 113.
    float x = (left + right) / 2 - total / 2;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const std::size_t at = buttons[i];
      // The old rectangle is copied before it is overwritten, since the boxes on the button are
      // mapped from it.
      const engine::Rect from = boxes[at].rect, to{x, middle - h / 2, widths[i], h};
      x += widths[i] + gap;
      boxes[at].rect = to;
      for (std::size_t b = at + 1; b < boxes.size() && Below(*boxes[b].object, *boxes[at].object); ++b) {
        // What lies on the button keeps its size about its mapped centre, inside the button.
        engine::Rect& r = boxes[b].rect;
        // A side of zero would divide by zero, so that axis keeps a factor of 1.
        const float fx = from.width > 0 ? to.width / from.width : 1, fy = from.height > 0 ? to.height / from.height : 1;
        const float cx = to.x + (r.x + r.width / 2 - from.x) * fx, cy = to.y + (r.y + r.height / 2 - from.y) * fy;
        const float w = std::min(to.width, r.width), hh = std::min(to.height, r.height);
        // Capping w and hh at the button's size keeps each clamp's lower bound from passing its
        // upper one.
        r = {std::clamp(cx - w / 2, to.x, to.x + to.width - w), std::clamp(cy - hh / 2, to.y, to.y + to.height - hh), w, hh};
      }
    }
  }
}

}  // namespace app
