#include "app/window/BuyConfirmCard.h"

#include <algorithm>
#include <string>

#include "frame/UIPopupConfirm.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "texts/LanguageManager.h"

namespace app {
namespace {

bool Below(const engine::GameObject& o, const engine::GameObject& above) {
  const engine::Transform* parent = o.transform().parent();
  return parent && parent->IsChildOf(above.transform());
}

// The confirm popup asking about a car's buy (its title the shop's).
bool IsBuyQuestion(const engine::GameObject& root) {
  const auto* confirm = root.GetComponent<UIPopupConfirm>();
  const LanguageManager* texts = LanguageManager::Instance.get();
  const ui::Text* header = confirm ? confirm->HeaderText.get() : nullptr;
  return header && texts && !texts->HeaderCarBuyText.empty() && header->text == texts->HeaderCarBuyText &&
         confirm->AcceptButton.get() && confirm->DeclineButton.get() && confirm->DescriptionText.get();
}

InterfaceBox* BoxOf(std::vector<InterfaceBox>& boxes, std::size_t first, const engine::GameObject* o) {
  for (std::size_t b = first; b < boxes.size() && o; ++b) {
    if (boxes[b].object == o) return &boxes[b];
  }
  return nullptr;
}

// A button and what lies on it to `to`: its label centred on it at its own size.
void PlaceButton(std::vector<InterfaceBox>& boxes, std::size_t at, const engine::Rect& to) {
  const engine::Rect from = boxes[at].rect;
  boxes[at].rect = to;
  for (std::size_t b = at + 1; b < boxes.size() && Below(*boxes[b].object, *boxes[at].object); ++b) {
    engine::Rect& r = boxes[b].rect;
    const float cx = to.x + to.width / 2 + (r.x + r.width / 2 - from.x - from.width / 2);
    const float w = std::min(to.width, r.width), h = std::min(to.height, r.height);
    r = {std::clamp(cx - w / 2, to.x, to.x + to.width - w), to.y + (to.height - h) / 2, w, h};
  }
}

std::string WordsOf(const InterfaceBox& b) {
  const auto* text = b.object->GetComponent<ui::Text>();
  return text ? ui::StripRichText(text->text) : std::string();
}

}  // namespace

void LayBuyConfirm(std::vector<InterfaceBox>& boxes, std::size_t first, float width, float height) {
  if (first >= boxes.size() || !IsBuyQuestion(*boxes[first].object)) return;
  const auto& confirm = *boxes[first].object->GetComponent<UIPopupConfirm>();
  InterfaceBox* header = BoxOf(boxes, first, &confirm.HeaderText->gameObject());
  InterfaceBox* question = BoxOf(boxes, first, &confirm.DescriptionText->gameObject());
  InterfaceBox* accept = BoxOf(boxes, first, &confirm.AcceptButton->gameObject());
  InterfaceBox* decline = BoxOf(boxes, first, &confirm.DeclineButton->gameObject());
  if (!header || !question || !accept || !decline) return;
  const float s = boxes[first].canvasScale;
  // The render and the price line the card draws above the title, as the popup's frame takes them.
  const float picture = 0.2f * height, line = 0.055f * height, overTitle = picture + line + 6 * s;
  // The question in as many lines as it takes at its drawn size, no wider than half the window.
  const float pixels = DrawnPixels(static_cast<float>(confirm.DescriptionText->fontSize), question->scale);
  const float room = 0.5f * width;
  const engine::Vector2 said = MeasureText(WordsOf(*question), pixels, room);
  const float questionW = std::min(room, said.x * 1.08f + 2 * pixels), questionH = std::max(said.y, pixels) * 1.15f;
  const float pill = 64 * s, gapTitle = 10 * s, gapButtons = 30 * s, between = 28 * s;
  const float total = overTitle + header->rect.height + gapTitle + questionH + gapButtons + pill;
  const float top = std::max(0.0f, (height - total) / 2);
  const float cx = width / 2;
  header->rect.x = cx - header->rect.width / 2;
  header->rect.y = top + overTitle;
  question->rect = {cx - questionW / 2, header->rect.y + header->rect.height + gapTitle, questionW, questionH};
  // One width for both pills, that of the longer word with room either side of it and its mark.
  const std::size_t acceptAt = static_cast<std::size_t>(accept - boxes.data());
  const std::size_t declineAt = static_cast<std::size_t>(decline - boxes.data());
  float words = 0;
  for (std::size_t at : {acceptAt, declineAt}) {
    for (std::size_t b = at + 1; b < boxes.size() && Below(*boxes[b].object, *boxes[at].object); ++b) {
      const auto* text = boxes[b].object->GetComponent<ui::Text>();
      if (!text) continue;
      words = std::max(words, MeasureText(WordsOf(boxes[b]), std::max(text->fontSize * boxes[b].scale, kMinTextPixels), 0).x);
    }
  }
  const float pillW = std::max(3.2f * pill, words + 2.2f * pill);
  const float y = question->rect.y + questionH + gapButtons;
  // The step back at the left, the primary at the right, as the game has them.
  PlaceButton(boxes, declineAt, {cx - between / 2 - pillW, y, pillW, pill});
  PlaceButton(boxes, acceptAt, {cx + between / 2, y, pillW, pill});
}

}  // namespace app
