/*
 * Paints a card over the season-unlock screen's background picture, from top to bottom: disc and
 * padlock, title, state chip, dividing line and two rewards. One function does it all, placing the
 * parts from the picture's box and reading the season and its rewards from the career controller
 * and the words from the language manager. Either of those may be absent; the card is still drawn,
 * with zeros or empty words.
 */
#include "app/window/SeasonUnlockCard.h"

#include <algorithm>
#include <string>

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "driving/UIGameEndSeasonUnlock.h"
#include "modes/ParkLevelController.h"
#include "platform/engine/GameObject.h"
#include "texts/LanguageManager.h"

namespace app {
namespace {

using engine::Color;
using engine::Rect;
using theme::Role;

// In design pixels of the 1920 x 1080 layout: between the tip at the top and the buttons at
// the foot.
constexpr float kWidth = 640, kHeight = 470, kBelowMiddle = 20;

}  // namespace

// The object must be named "BG" and sit directly under the unlock screen. A picture that is almost
// fully faded out is refused too, with nothing drawn.
bool DrawSeasonUnlockCard(const InterfaceBox& picture, std::vector<render::Item2D>& items) {
  const engine::GameObject& o = *picture.object;
  const engine::Transform* parent = o.transform().parent();
  const auto* screen = parent && o.name == "BG" ? parent->gameObject().GetComponent<UIGameEndSeasonUnlock>() : nullptr;
  if (!screen || !screen->isActiveAndEnabled() || picture.alpha <= 0.05f) return false;
  const ParkLevelController* career = ParkLevelController::Instance.get();
  const LanguageManager* texts = LanguageManager::Instance.get();
  // The season the win opened is the career's current one.
  const int season = career ? career->SeasonIndex : 0;
  const float s = picture.canvasScale;
  // At scale 1, with the picture's middle at 540, the card's middle is 560 and it spans 325 to
  // 795.
  const float cx = picture.rect.x + picture.rect.width / 2, cy = picture.rect.y + picture.rect.height / 2 + kBelowMiddle * s;
  const Rect card{cx - kWidth * s / 2, cy - kHeight * s / 2, kWidth * s, kHeight * s};
  Pen pen{picture, picture.alpha, items};
  Color face = theme::Colour(Role::Panel);
  // Replaces whatever alpha the panel colour has, so that the colour itself does not let the
  // picture through.
  face.a = 1;
  pen.Card(card, face, theme::Colour(Role::Primary), 2);
  auto line = [&](float y, float h) { return Rect{card.x + 30 * s, card.y + y * s, card.width - 60 * s, h * s}; };
  // The open padlock on a disc of the primary colour, sharp at any size.
  const float mark = 96 * s;
  const Rect disc{cx - mark / 2, card.y + 34 * s, mark, mark};
  pen.Quad(disc, theme::Colour(Role::Primary), mark / 2);
  pen.Icon(disc, 0xF09C, mark * 0.5f, theme::Colour(Role::PrimaryInk));
  const std::string title = (texts ? texts->SeasonText : std::string()) + " " + std::to_string(season + 1);
  pen.Text(line(146, 64), title, theme::Sizes().title * 1.1f, theme::Colour(Role::Text), true);
  // Its state as a chip under the title.
  const std::string open = texts ? texts->OpenText : std::string();
  if (!open.empty()) {
    // The chip grows with its word but keeps a least width: at scale 1 a word 130 wide gives 170,
    // one 60 wide gives 120.
    const float h = 40 * s, w = std::max(120 * s, MeasureText(open, 20 * s, 0).x + 40 * s);
    const Rect chip{cx - w / 2, card.y + 222 * s, w, h};
    pen.Quad(chip, theme::Colour(Role::Money), h / 2);
    pen.Text(chip, open, 20, theme::Colour(Role::PrimaryInk), true);
  }
  pen.Quad({card.x + 40 * s, card.y + 288 * s, card.width - 80 * s, std::max(1.0f, 2 * s)}, theme::Colour(Role::CardEdge), 0);
  pen.Text(line(300, 40), texts ? texts->SeasonAwardsText : std::string(), theme::Sizes().small, theme::Colour(Role::Muted),
           false);
  pen.Reward(line(346, 50), career ? career->GetRewardGoldSeason(season) : 0, true, 32);
  // This row ends at 450 of the card's 470, so anything added below it needs a larger kHeight.
  pen.Reward(line(400, 50), career ? career->GetRewardMoneySeason(season) : 0, false, 32);
  return true;
}

}  // namespace app
