/*
 * Fills the season screen's row around the one card the interface itself lays out. CentreSeasonRow
 * changes the layout: it works out how far the row reaches on either side of the shown card,
 * shifts that card and sets the two arrows at the row's ends. DrawSeasonRow and DrawSeasonReward
 * then paint from the boxes they are given, so the shift has to come before the drawing for the
 * neighbours to follow the card. The neighbours have no boxes of their own; both row functions
 * derive them from the same constants and the same range of season numbers, and these must stay in
 * step.
 */
#include "app/window/SeasonRow.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "frame/NumberText.h"
#include "modes/ParkLevelController.h"
#include "modes/UISelectCareerMode.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "texts/LanguageManager.h"

namespace app {
namespace {

using engine::Color;
using engine::Rect;
using theme::Role;

// In design pixels of the 1920 x 1080 layout, from the shown card's middle: the seasons next
// to it stand past the arrows, smaller, the ones further out fainter.
constexpr float kNearCentre = 470, kFarCentre = 780, kSideWidth = 290, kSideHeight = 520;

// One season's card as the screen would show it: its number, how far it is done, its
// rewards, and a tick once received or a padlock while it is out of reach.
void SeasonCard(Pen& pen, const Rect& r, int season, int current, const ParkLevelController* career) {
  // Design pixels times this scale give window pixels, so every length below carries it except the
  // text sizes handed to the pen.
  const float s = pen.b.canvasScale;
  // Seasons before the current one are received and later ones locked; the current one is neither
  // and takes its live progress from the career. Without a career controller it shows zero.
  const bool received = season < current, locked = season > current;
  const float progress = received ? 1 : locked ? 0 : (career ? std::clamp(career->SeasonProgress, 0.0f, 1.0f) : 0);
  // The printed figure comes from its own field and is not derived from the bar's clamped
  // fraction.
  const float percent = received ? 100 : locked ? 0 : (career ? career->SeasonPercentiles : 0);
  const float radius = theme::Sizes().radius * s;
  render::Quad2D& shadow = pen.Quad({r.x - 8 * s, r.y - 4 * s, r.width + 16 * s, r.height + 16 * s}, theme::Colour(Role::Shadow),
                                    radius + 8 * s);
  shadow.softness = 16 * s;
  const Color face = received ? Color{0.13f, 0.30f, 0.22f, 1} : locked ? Color{0.16f, 0.18f, 0.24f, 1} : theme::Colour(Role::Card);
  // A fainter card further out is faint in what it shows, never see-through: the room stays
  // behind its face.
  const float faint = pen.alpha;
  // The opaque face goes down first, then the same face at the card's own alpha with its light and
  // border. The alpha must be put back between the two, or the border, texts and marks of an outer
  // card would lose their faintness.
  pen.alpha = 1;
  pen.Quad(r, face, radius);
  pen.alpha = faint;
  render::Quad2D& card = pen.Quad(r, face, radius);
  card.topLight = 0.12f;
  card.borderWidth = std::max(1.0f, 1.5f * s);
  card.border = PenFaded(theme::Colour(Role::CardEdge), pen.alpha);

  const LanguageManager* texts = LanguageManager::Instance.get();
  const float cx = r.x + r.width / 2, top = r.y, inner = r.width - 40 * s;
  // Takes a top and a height in design pixels from the card's top and gives a centred strip 20 in
  // from either side. At scale 0.5, line(214, 46) starts 107 window pixels down and is 23 high.
  auto line = [&](float y, float h) { return Rect{cx - inner / 2, top + y * s, inner, h * s}; };
  // Season numbers count from zero in the code and from one on the card, so season 0 reads as 1.
  pen.Text(line(34, 52), (texts ? texts->SeasonText : std::string()) + " " + std::to_string(season + 1), 34,
           theme::Colour(Role::Text), true);
  pen.Text(line(96, 30), "% " + NumberText::General(percent) + " " + (texts ? texts->SeasonComplateText : std::string()), 17,
           theme::Colour(Role::Muted), false);
  const Rect bar = line(134, 14);
  pen.Quad(bar, theme::Colour(Role::Track), bar.height / 2);
  // The fill is never narrower than the bar is high, so its rounded ends keep their shape. At
  // scale 1 the bar is 250 by 14: progress 0.02 would be 5 wide and is drawn 14 wide, while zero
  // progress draws no fill.
  if (progress > 0) {
    pen.Quad({bar.x, bar.y, std::max(bar.height, bar.width * progress), bar.height},
             theme::Colour(received ? Role::Money : Role::Primary), bar.height / 2);
  }
  pen.Text(line(176, 30), texts ? texts->SeasonAwardsText : std::string(), 17, theme::Colour(Role::Muted), false);
  pen.Reward(line(214, 46), career ? career->GetRewardGoldSeason(season) : 0, true);
  pen.Reward(line(266, 46), career ? career->GetRewardMoneySeason(season) : 0, false);
  const float mark = 64 * s;
  // At scale 1 on a card 520 high the mark spans 366 to 430 from the top, clear of the reward
  // rows, which end at 312. The current season leaves this place empty.
  const Rect at{cx - mark / 2, top + r.height - 40 * s - mark - 50 * s, mark, mark};
  if (received) {
    pen.Quad(at, theme::Colour(Role::Money), mark / 2);
    pen.Icon(at, theme::icon::kCheck, mark * 0.55f, theme::Colour(Role::PrimaryInk));
  } else if (locked) {
    pen.Icon(at, theme::icon::kLock, mark * 0.8f, theme::Colour(Role::Locked));
  }
}

}  // namespace

// Recognises the card by its name and by the career screen on its direct parent, and returns false
// before drawing anything when either is missing or the screen is inactive. The card's own face
// and texts are not drawn here, just its neighbours and the glow.
bool DrawSeasonRow(const InterfaceBox& card, std::vector<render::Item2D>& items) {
  const engine::GameObject& o = *card.object;
  const engine::Transform* parent = o.transform().parent();
  const auto* screen = parent && o.name == "SeasonCard" ? parent->gameObject().GetComponent<UISelectCareerMode>() : nullptr;
  if (!screen || !screen->isActiveAndEnabled()) return false;
  const ParkLevelController* career = ParkLevelController::Instance.get();
  // The limit counts from the current season, not from the one being shown. With current season 2
  // and a NextSeasonCount of 3 the last is 5, so while season 4 is shown, season 5 gets a card and
  // 6 is skipped.
  const int last = screen->currentSeasonIndex + screen->NextSeasonCount;
  const float s = card.canvasScale;
  const float cx = card.rect.x + card.rect.width / 2, cy = card.rect.y + card.rect.height / 2;
  // The outer pair is added before the inner pair, so where the soft shadows meet, the nearer
  // cards come later in the list.
  for (int step : {-2, 2, -1, 1}) {
    const int season = screen->seasonIndex + step;
    if (season < 0 || season > last) continue;
    Pen pen{card, card.alpha * (std::abs(step) == 2 ? 0.7f : 1.0f), items};
    // At scale 1 a near card spans 325 to 615 from the shown card's middle and a far one 635 to
    // 925, leaving 20 between them.
    const float x = cx + (step < 0 ? -1.0f : 1.0f) * (std::abs(step) == 2 ? kFarCentre : kNearCentre) * s;
    const Rect r{x - kSideWidth * s / 2, cy - kSideHeight * s / 2, kSideWidth * s, kSideHeight * s};
    SeasonCard(pen, r, season, screen->currentSeasonIndex, career);
  }
  // The shown season glows round its card.
  Pen pen{card, card.alpha, items};
  const float glow = 14 * s;
  // The halo reaches half the glow's width past the card on each side, and its radius grows by the
  // same half so that its corners run parallel to the card's.
  render::Quad2D& halo = pen.Quad({card.rect.x - glow / 2, card.rect.y - glow / 2, card.rect.width + glow, card.rect.height + glow},
                                  PenFaded(theme::Colour(Role::Glow), 0.8f), theme::Sizes().radius * s + glow / 2);
  halo.softness = glow;
  return true;
}

// Handles the first active career screen in the layout and leaves everything unmoved when its card
// has no box.
void CentreSeasonRow(InterfaceLayout& layout) {
  for (const InterfaceBox& b : layout.boxes()) {
    const auto* screen = b.screenRoot ? b.object->GetComponent<UISelectCareerMode>() : nullptr;
    if (!screen || !screen->isActiveAndEnabled()) continue;
    const engine::GameObject* card = nullptr;
    for (const engine::Transform* child : b.object->transform().Children()) {
      if (child->gameObject().name == "SeasonCard") card = &child->gameObject();
    }
    const InterfaceBox* shown = card ? layout.Find(*card) : nullptr;
    if (!shown) return;
    const float s = shown->canvasScale, half = shown->rect.width / 2;
    const int last = screen->currentSeasonIndex + screen->NextSeasonCount;
    // Distances from the shown card's middle, starting with the card alone. The skip rule in the
    // loop must match the one in DrawSeasonRow, or the row would be centred for cards that are not
    // drawn.
    float left = -half, right = half;
    for (int step : {-2, -1, 1, 2}) {
      const int season = screen->seasonIndex + step;
      if (season < 0 || season > last) continue;
      const float centre = (step < 0 ? -1.0f : 1.0f) * (std::abs(step) == 2 ? kFarCentre : kNearCentre) * s;
      left = std::min(left, centre - kSideWidth * s / 2);
      right = std::max(right, centre + kSideWidth * s / 2);
    }
    // Half the imbalance, turned round. With season 0 shown, two seasons after it and a card 400
    // wide at scale 1, left is -200 and right 925, so the card moves 362.5 to the left. With two
    // neighbours on both sides the sum is zero and nothing moves.
    const engine::Vector2 by{-(left + right) / 2, 0};
    const engine::Vector2 about{shown->rect.x + half, shown->rect.y + shown->rect.height / 2};
    if (std::abs(by.x) >= 1) layout.Move(*card, about, 1, by);
    // The arrows at the row's ends, clear of the cards and of the car between them; within the
    // window where the row fills it.
    const float gap = 16 * s, margin = 12 * s;
    // The middle in `about` was taken before the card moved, so the shift has to be added to get
    // the row's final ends.
    const float rowLeft = about.x + by.x + left, rowRight = about.x + by.x + right;
    const engine::GameObject* arrows[] = {screen->PrevButton.get(), screen->NextButton.get()};
    for (int i = 0; i < 2; ++i) {
      const InterfaceBox* box = arrows[i] ? layout.Find(*arrows[i]) : nullptr;
      if (!box) continue;
      const float w = box->rect.width;
      // The arrow stands a gap outside the row unless that would cross the window's margin. In a
      // window 1920 wide at scale 1, a full row starts at 35: a previous arrow 64 wide would land
      // at -45 and is held at 12.
      const float x = i == 0 ? std::max(b.rect.x + margin, rowLeft - gap - w)
                             : std::min(b.rect.x + b.rect.width - margin - w, rowRight + gap);
      // The vertical part brings the arrow's middle level with the card's middle.
      const engine::Vector2 to{x - box->rect.x, about.y - (box->rect.y + box->rect.height / 2)};
      if (std::abs(to.x) >= 1 || std::abs(to.y) >= 1) layout.Move(*arrows[i], {box->rect.x, box->rect.y}, 1, to);
    }
    // Ends the walk over the boxes as well, now that the layout has been changed.
    return;
  }
}

// Takes the amount back out of the text the interface has set, so what is drawn follows that text
// and not the career controller.
bool DrawSeasonReward(const InterfaceBox& b, std::vector<render::Item2D>& items) {
  const engine::GameObject& o = *b.object;
  const bool gold = o.name == "SeasonAwardGoldText";
  if (!gold && o.name != "SeasonAwardMoneyText") return false;
  const auto* text = o.GetComponent<ui::Text>();
  const engine::Transform* card = o.transform().parent();
  const engine::Transform* screen = card ? card->parent() : nullptr;
  if (!text || !screen || !screen->gameObject().GetComponent<UISelectCareerMode>()) return false;
  const std::string plain = ui::StripRichText(text->text);
  char* end = nullptr;
  const long long amount = std::strtoll(plain.c_str(), &end, 10);
  // The whole text has to be a number: "1500" passes, while "1,500" stops at the comma and is
  // refused. The empty text needs its own test, because parsing it also ends on the terminator.
  if (plain.empty() || !end || *end != '\0') return false;
  Pen pen{b, b.alpha, items};
  pen.Reward(b.rect, static_cast<int>(amount), gold);
  const auto* career = screen->gameObject().GetComponent<UISelectCareerMode>();
  const engine::GameObject* tick = career->TickBG.get();
  const LanguageManager* texts = LanguageManager::Instance.get();
  // Tied to the money row so that the chip is added once, not again for the gold row. A missing
  // tick object counts as a tick that is not showing.
  if (!gold && career->seasonIndex == career->currentSeasonIndex && (!tick || !tick->activeInHierarchy()) && texts &&
      !texts->OpenText.empty()) {
    // Under the rewards, the season to play now says so where a received one shows its tick.
    const float s = b.canvasScale, cx = b.rect.x + b.rect.width / 2, cy = b.rect.y + b.rect.height / 2 + 76 * s;
    // At scale 1 the chip is 160 by 44; the check takes 20 to 42 from its left and the word 44 to
    // 144.
    const Rect chip{cx - 80 * s, cy - 22 * s, 160 * s, 44 * s};
    pen.Quad(chip, theme::Colour(Role::Money), chip.height / 2);
    const float mark = 22 * s;
    pen.Icon({chip.x + 20 * s, chip.y + (chip.height - mark) / 2, mark, mark}, theme::icon::kCheck, mark,
             theme::Colour(Role::PrimaryInk));
    pen.Text({chip.x + 44 * s, chip.y, chip.width - 60 * s, chip.height}, texts->OpenText, 22, theme::Colour(Role::PrimaryInk),
             true);
  }
  return true;
}

}  // namespace app
