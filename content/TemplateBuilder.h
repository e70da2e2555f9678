#pragma once

#include <functional>
#include <memory>
#include <string>

#include "frame/GUISkin.h"
#include "frame/UIPrefabNames.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
class UIAnimation;
}  // namespace ui

// Widget-building helpers shared by the screen and popup templates.
namespace content {

// Type sizes in design pixels of the 1920 x 1080 layout: titles bold and large, a body that
// still reads at 16 px in a 1280 x 720 window.
inline constexpr int kTitleSize = 44;
inline constexpr int kBodySize = 24;
// Popups and most screens open and close in this time.
inline constexpr float kFrameIntro = 0.2f;
inline constexpr float kFrameOutro = 0.2f;
// The menu, car shop, mode and store screens take a little longer.
inline constexpr float kScreenIntro = 0.25f;
inline constexpr float kScreenOutro = 0.25f;

// The menu bar's strips at the top and the foot of a screen, in design pixels of the 1920 x 1080
// layout; the groups of the screens that carry the bar keep clear of them.
inline constexpr float kMenuBarHeight = 120;

// The resource path a screen's template is registered under.
std::string UIPath(UIPrefabNames id);

// A child of `parent` placed at (x, y).
engine::GameObject& AddObject(engine::GameObject& parent, const std::string& name, float x = 0, float y = 0);

ui::Text& AddText(engine::GameObject& parent, const std::string& name, float x, float y, int size = kBodySize,
                  std::string text = {});

struct ButtonParts {
  engine::GameObject& object;
  ui::Button& button;
  ui::Image& image;
};

// Lays a holder out in its parent's box as the design places its bars and groups: its pivot at
// the parent's point `at` (fractions, 0 0 the lower left), moved by `offset` (design pixels). A
// zero width or height spans the parent's. Texts and buttons inside flow in rows in it.
ui::RectTransform& PlaceAt(engine::GameObject& holder, engine::Vector2 at, engine::Vector2 size,
                           engine::Vector2 offset = {});

// Gives an object placed at its position a box of that size around the fraction `pivot` of it,
// where it stands: the window lays it and what is inside it out in that box.
ui::RectTransform& SizeAt(engine::GameObject& object, engine::Vector2 size, engine::Vector2 pivot = {0.5f, 0.5f});

// A button over its background image, at (x, y).
ButtonParts AddButton(engine::GameObject& parent, const std::string& name, float x, float y);

ui::UIAnimation& AddAnimation(engine::GameObject& root, float intro = kFrameIntro, float outro = kFrameOutro);

// A screen or popup root: its animation and its background.
ui::Image& AddFrame(engine::GameObject& root, float intro = kFrameIntro, float outro = kFrameOutro);

// Tells front ends without pictures what `mark` shown on `button` means: a choice reads as
// selected (a selection frame), a switch as on (a tick).
void AddStateMark(engine::GameObject& button, engine::GameObject& mark, bool isSwitch = false);

// The words for a picture or number, for front ends that draw no pictures: a balance's name
// ("Money"), a price's currency ("money").
void NameBalance(ui::Text& text, std::string name);
void NamePrice(ui::Text& text, std::string currency);
void NamePicture(engine::GameObject& picture, std::string name);
// Words for what a picture says by where it stands (an arrow at the control to use).
void NoteOn(engine::GameObject& picture, std::string note);
inline constexpr const char* kMoneyName = "Money";
inline constexpr const char* kGoldName = "Gold";
inline constexpr const char* kMoneyUnit = "money";
inline constexpr const char* kGoldUnit = "gold";

// Children left where their layout puts them, for the screens laid out by their groups.
engine::GameObject& Child(engine::GameObject& parent, const std::string& name);
ui::Text& AddLabel(engine::GameObject& parent, const std::string& name, int fontSize = 14);
// A label with its text; the text is moved in, which also keeps GCC 12's false -Wrestrict away.
ui::Text& AddTextLabel(engine::GameObject& parent, const std::string& name, std::string text, int fontSize = 14);
ui::Image& AddImage(engine::GameObject& parent, const std::string& name);
// Money and gold each in their own colour wherever a price or a balance shows.
inline constexpr engine::Color kMoneyColour{0.16f, 0.62f, 0.27f, 1};
inline constexpr engine::Color kGoldColour{0.96f, 0.74f, 0.16f, 1};
// The coin after a price or a balance: a disc in the currency's colour.
ui::Image& AddCurrencyIcon(engine::GameObject& parent, const std::string& name, bool gold);

// A picture known by its name only: front ends draw or name it.
std::shared_ptr<const engine::Sprite> NamedSprite(std::string name);

// A button over its image, its press bound to `press` and skipped once `owner` is gone; the image
// joins `look` when given.
engine::GameObject& AddBoundButton(engine::GameObject& parent, const std::string& name, const engine::Object& owner,
                                   std::function<void()> press, ImageLists* look = nullptr);
// The same with a label child named `labelName`.
engine::GameObject& AddLabelledButton(engine::GameObject& parent, const std::string& name,
                                      const std::string& labelName, engine::Ref<ui::Text>& label,
                                      const engine::Object& owner, std::function<void()> press,
                                      ImageLists* look = nullptr);

}  // namespace content
