#pragma once
// The window's look in one table: colours by role, corner radii, shadows, type sizes and the
// icon for each button or picture name. Drawing names roles, never raw colours or sizes, so
// the look changes here alone. The interface tree keeps its own colours: the window maps them
// onto these roles as it draws.
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace engine {
class GameObject;
}
namespace ui {
class Image;
}

namespace app::theme {

enum class Role {
  Panel,      // floating panels and bars over the 3D view
  Card,       // cards and secondary buttons on panels
  CardEdge,   // the light edge of a card or secondary button
  Primary,    // the one action a screen is about
  PrimaryInk, // text on the primary colour
  Secondary,  // a calm blue for secondary choices (chips, category chosen)
  Money,
  Gold,
  Locked,     // locked, danger, not connected
  Text,
  Muted,      // secondary text
  Backing,    // under texts over the 3D view
  Dim,        // over the screen behind a popup
  Shadow,
  Glow,       // the selected item's border
  Track,      // the empty part of a bar or slider
  Field,      // input fields: the one place for pure white
  Link,       // a link's underlined words
};

engine::Color Colour(Role role);

// Sizes in design pixels of the 1920 x 1080 layout; multiply by the canvas's scale.
struct Metrics {
  float radius = 14;        // cards and panels
  float smallRadius = 10;   // chips, small tiles, bars' ends
  float shadowSoftness = 18;
  float shadowDrop = 6;     // how far below its panel a shadow falls
  float glowWidth = 4;      // the selected item's border
  float title = 44;         // type: titles bold, labels, small
  float label = 26;
  float small = 19;
  float backingPad = 10;    // around a text on its backing
  float control = 72;       // a back or close button's disc
};
const Metrics& Sizes();

// The colour a picture of the tree is drawn in: the tree's white boxes, greys and design colours
// mapped onto the roles (a button's own colour tells its kind: orange the primary, red locked,
// green money, amber gold); colours that are content (swatches, slices, paint) stay theirs.
engine::Color Themed(const engine::GameObject& object, const engine::Color& given, bool button);
// The same for an image of the object: pictures with pixels and the drawn kinds (discs, wheel
// slices, avatars) keep their colour; coins take money's or gold's.
engine::Color Themed(const engine::GameObject& object, const ui::Image& image, bool button);

// How a box is shaped: rounded, a pill (the primary action, the balances), a round icon
// button (the main menu's side column), or an item of the menu bar (an icon over its label on
// the bar itself, no box of its own).
enum class Shape { Rounded, Pill, Round, BarItem };
Shape ShapeOf(const engine::GameObject& object, bool button);

// The menu bar's button for a screen ("CarShop(Clone)": "CarShopButton"); empty: none.
std::string_view ScreenButton(std::string_view screen);

// A screen over the driving view drawn as one card round what it shows (the pause, the end
// screens), or an overlay so drawn (a video ad): true, with `dims` whether what lies behind is
// dimmed as under a popup.
bool ShownAsCard(std::string_view screen, bool& dims);

// The coin drawn after a count of that name (a reward's amount), in its currency's colour.
enum class Coin { None, Money, Gold };
Coin CoinAfter(std::string_view textName);

// The unit a statistic's figure is given in (the speed's unit after the top speed); empty: none.
std::string_view UnitAfter(std::string_view textName);

// A text drawn with a mark before it (the padlock before a locked state), and a text on a band
// across its box (the loading screen's tip, a mission's result).
char32_t MarkBefore(std::string_view textName);
bool OnBand(std::string_view textName);

// A text that says again what the words beside it say (the end card's "GAIN" after its total,
// whose row is titled TOTAL GAIN): the window leaves it out.
bool SaidBeside(const engine::GameObject& text);

// A toast's background: a pill of the panel colour whatever colour the toast asks.
bool IsToastPill(const engine::GameObject& object);

// A banner's content drawn as a ribbon across the top of the window.
bool IsRibbon(const engine::GameObject& object);

// A button that opens a document: drawn as its underlined words, no box.
bool IsLink(std::string_view objectName);

// The car shop's BUY: the pill carries the shown car's price and coin after its word.
bool CarriesCarPrice(const engine::GameObject& object);

// The season select's arrows: secondary, a round navy button either side of the card.
bool IsStepArrow(const engine::GameObject& object);

// A round icon button of the driving screen (or of the photo mode) by its name and its holder's.
bool DrivingDisc(std::string_view name, std::string_view holder);

// The object is the one action of its screen: drawn as the primary pill.
bool IsPrimary(std::string_view objectName);

// One set of controls on every screen: back (a round navy button with a left arrow), close (a
// round navy button with a cross) and the calm choice beside a primary one (decline, no thanks:
// a navy pill).
enum class Control { None, Back, Close, Secondary };
Control ControlOf(std::string_view objectName);

// A choice among its row's buttons that the game marks by tinting it (the settings' controller):
// drawn as a card with the selection's glowing edge, as every chosen item is.
bool MarksChoice(const engine::GameObject& object, const engine::Color& given);

// The icon glyph (UTF-8 in the icon face) for an object's or a picture's name; empty: none,
// the object keeps its word.
std::string_view IconFor(std::string_view name);

// A button whose name says what its picture is, not what it does: its icon alone, or beside
// the table's word for it (WordEntry) where the button is wide.
bool IconAlone(std::string_view name);

// The text-table entry naming an icon button the tree gives no words (a side disc of the main
// menu, the wrap's decal list); empty: none.
std::string_view WordEntry(std::string_view name);

// The text-table entry of the short word an icon button the tree gives no words shows in a row
// of worded buttons (the menu bar's daily reward and quit, the main menu's login); empty: none.
std::string_view ShortWordEntry(std::string_view name);

// Icons by what they show, for drawings the tree has no object for.
namespace icon {
inline constexpr char32_t kCheck = 0xF00C;
inline constexpr char32_t kLock = 0xF023;
inline constexpr char32_t kInfo = 0xF05A;
inline constexpr char32_t kWarning = 0xF071;
inline constexpr char32_t kTrophy = 0xF091;
inline constexpr char32_t kUser = 0xF007;
inline constexpr char32_t kStar = 0xF005;
inline constexpr char32_t kDot = 0xF111;
inline constexpr char32_t kPicture = 0xF03E;
inline constexpr char32_t kCar = 0xF1B9;
}  // namespace icon
// A glyph as UTF-8.
std::string Glyph(char32_t codePoint);

}  // namespace app::theme
