/*
 * Draws the backing of the mission card and its time bar, and tells callers which objects belong
 * to the card and which text repeats its goal. PanelOf links a card object to the MissionPanel on
 * its parent, and the object checks and the drawing all rest on that link. DrawMissionCard
 * measures the shown lines, then appends the card, the bar's track and its fill in that order; it
 * adds no text itself. RowSeconds turns the row texts into the numbers behind the bar.
 */
#include "app/window/MissionCard.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/window/MenuPen.h"
#include "app/window/Theme.h"
#include "modes/MissionPanel.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

namespace app {
namespace {

using engine::Rect;
using theme::Role;

// The dynamic_cast also accepts classes derived from MissionPanel. The panel must name this very
// object as its ModeStories, so a sibling of the card does not pass.
const MissionPanel* PanelOf(const engine::GameObject& cardObject) {
  const engine::Transform* parent = cardObject.transform().parent();
  if (!parent) return nullptr;
  for (const auto& c : parent->gameObject().Components()) {
    const auto* panel = dynamic_cast<const MissionPanel*>(c.get());
    if (panel && c->isActiveAndEnabled() && panel->ModeStories.get() == &cardObject) return panel;
  }
  return nullptr;
}

// A row's words sit on its first child; a hidden or childless row, or a disabled text, gives null.
const ui::Text* RowText(const engine::GameObject* row) {
  if (!row || !row->activeInHierarchy() || row->transform().childCount() == 0) return nullptr;
  const auto* text = row->transform().GetChild(0)->gameObject().GetComponent<ui::Text>();
  return text && text->isActiveAndEnabled() ? text : nullptr;
}

}  // namespace

float RowSeconds(const std::string& row) {
  // The last ": " is taken, so colons earlier in the label do no harm. "TARGET TIME: 2:30.000"
  // leaves "2:30.000", which gives 2 * 60 + 30 = 150.
  const size_t colon = row.rfind(": ");
  if (colon == std::string::npos) return -1;
  const std::string time = row.substr(colon + 2);
  const size_t minutes = time.find(':');
  // Anything but digits, colons and dots after the label means it is no time, so "1:05 left" gives
  // -1, as does a number without minutes.
  if (minutes == std::string::npos || time.find_first_not_of("0123456789:.") != std::string::npos) return -1;
  return static_cast<float>(std::atof(time.substr(0, minutes).c_str()) * 60 + std::atof(time.substr(minutes + 1).c_str()));
}

bool RepeatsMissionGoal(const engine::GameObject& text) {
  const engine::Transform* row = text.transform().parent();
  const engine::Transform* card = row ? row->parent() : nullptr;
  const MissionPanel* panel = card ? PanelOf(card->gameObject()) : nullptr;
  if (!panel || panel->ModeInfoBG.get() != &row->gameObject()) return false;
  const ui::Text* said = RowText(&row->gameObject());
  const ui::Text* goal = panel->ModeDescriptionText.get();
  if (!said || said->gameObject().activeInHierarchy() == false || !goal || !goal->isActiveAndEnabled()) return false;
  // Markup is stripped on both sides so that a colour tag does not make equal words differ. An
  // empty row is not a repeat.
  const std::string words = ui::StripRichText(said->text);
  return !words.empty() && words == ui::StripRichText(goal->text);
}

bool InMissionCard(const engine::GameObject& object) {
  for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
    // The name is compared first, which spares most ancestors the component search. The walk
    // starts at the object itself, so the card counts as inside.
    if (t->gameObject().name == "ModeStories" && PanelOf(t->gameObject())) return true;
  }
  return false;
}

bool DrawMissionCard(const InterfaceBox& b, const InterfaceLayout& layout, std::vector<render::Item2D>& items) {
  const MissionPanel* panel = PanelOf(*b.object);
  if (!panel) return false;
  const float s = b.canvasScale;
  // No taller than its lines need.
  float bottom = b.rect.y;
  for (const engine::Transform* child : b.object->transform().Children()) {
    const engine::GameObject& line = child->gameObject();
    if (!line.activeInHierarchy()) continue;
    const ui::Text* text = line.GetComponent<ui::Text>();
    // A child is either a line of text itself or a row holding its text one level down.
    if (!text) text = RowText(&line);
    if (!text || ui::StripRichText(text->text).empty() || RepeatsMissionGoal(text->gameObject())) continue;
    if (const InterfaceBox* box = layout.Find(text->gameObject())) bottom = std::max(bottom, box->rect.y + box->rect.height);
  }
  // With the top at 100, a height of 300 and s = 1, a lowest line ending at 250 gives 150 + 22 =
  // 172. With no line found the full height stays.
  const Rect whole{b.rect.x, b.rect.y, b.rect.width,
                   bottom > b.rect.y ? std::min(b.rect.height, bottom - b.rect.y + 22 * s) : b.rect.height};
  const engine::Color panelColour = theme::Colour(Role::Panel);
  Pen pen{b, b.alpha, items};
  // Solid, whatever the theme's panel lets through: the road must not show behind the lines.
  pen.Card(whole, {panelColour.r, panelColour.g, panelColour.b, 1}, theme::Colour(Role::Primary), 2);
  // The time so far as a bar towards the limit, behind its own row.
  const ui::Text* target = RowText(panel->ModeTarget1BG.get());
  const ui::Text* current = RowText(panel->ModeCurrent1BG.get());
  // Still true from here on: the card is already drawn, and only the bar is left out.
  if (!target || !current) return true;
  const float limit = RowSeconds(ui::StripRichText(target->text)), spent = RowSeconds(ui::StripRichText(current->text));
  const InterfaceBox* row = layout.Find(current->gameObject());
  // Written as !(limit > 0) to stop both the -1 of an unreadable row and a zero limit, which would
  // be divided by below.
  if (!(limit > 0) || spent < 0 || !row) return true;
  const float pad = 14 * s;
  const Rect track{b.rect.x + pad, row->rect.y - 3 * s, b.rect.width - 2 * pad, row->rect.height + 6 * s};
  render::Quad2D back;
  back.rect = track;
  back.colour = theme::Colour(Role::Card);
  back.colour.a *= b.alpha;
  back.radius = track.height / 2;
  items.emplace_back(back);
  render::Quad2D fill = back;
  fill.colour = theme::Colour(spent >= limit ? Role::Locked : Role::Secondary);
  // The fill's new colour replaced the faded one copied from the track, so the card's alpha is
  // applied again.
  fill.colour.a *= b.alpha;
  // 60 seconds of 150 fill 0.4 of the track; past the limit the bar stays full.
  fill.fillAmount = std::clamp(spent / limit, 0.0f, 1.0f);
  items.emplace_back(fill);
  return true;
}

}  // namespace app
