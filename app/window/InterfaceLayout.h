#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace app {

// Texts are never drawn smaller than this many window pixels, however small the window.
inline constexpr float kMinTextPixels = 12;
// The least size a text is drawn at where its box has the room, in design pixels: the body
// size of the type scale (16 px at 1280 x 720). Where the room is short it shrinks to fit.
inline constexpr float kBodyDesignPixels = 24;
// The window pixels a text of `designPixels` is drawn at, at `scale` window pixels a unit.
inline float DrawnPixels(float designPixels, float scale) {
  return std::max(std::max(designPixels, kBodyDesignPixels) * scale, kMinTextPixels);
}

// One shown object of the interface, laid out in the window.
struct InterfaceBox {
  engine::GameObject* object = nullptr;  // valid until the tree changes
  engine::Rect rect;                     // window pixels from the top left, before rotation
  float rotationDegrees = 0;             // counter-clockwise, about the pivot
  engine::Vector2 pivot{0.5f, 0.5f};     // a fraction of the rect
  engine::Rect clip{0, 0, -1, -1};       // a scroll view's box; a negative width: none
  float alpha = 1;                       // canvas groups and intro or outro fades
  float canvasScale = 1;                 // window pixels per canvas unit
  float scale = 1;                       // the same with the object's own scale: its texts' size
  // The rect's centre as the game reads it: the screen point its pointer events carry.
  engine::Vector2 gameCentre{};
  // A press can reach it: not under a blocking popup, and no canvas group above it refuses.
  bool reachable = true;
  bool inButton = false;  // drawn as part of a button (its label, icon or mark)
  bool screenRoot = false;  // the root of a screen (not of a popup or overlay)
  // A screen root drawn as a card round what it shows: the card's box.
  std::optional<engine::Rect> card;
  bool wrapText = true;     // its text wraps at the box's width
  bool textBelow = false;   // it or an object below it shows a text
  // The plain colour drawn behind the box's middle, when pictures of known colour lie there
  // (not the 3D world or a picture with pixels).
  std::optional<engine::Color> behind;
};

// The interface tree at the window's size: each root under its canvas, scaled from the
// canvas's reference resolution, canvases by sorting order, children in sibling order.
//
// A rect transform places its object: the pivot at the object's place, the size its own or
// stretched between its anchors. Objects without one are where the game puts them when it
// gives them a place; objects left at their parent's origin are laid out as the design's
// layout groups would: in rows from the top, each row centred, sized by their texts.
class InterfaceLayout {
 public:
  using Roots = std::vector<engine::GameObject*>;

  // The three layers as the front ends read them: screens, popups over them, overlays over both.
  InterfaceLayout(const Roots& screens, const Roots& popups, const Roots& overlays, int width, int height);

  // Back to front.
  const std::vector<InterfaceBox>& boxes() const { return boxes_; }

  // The topmost widget a press at the window point reaches (a button, toggle, slider, field,
  // scroll view, or anything that hears pointer events), or null.
  const InterfaceBox* WidgetAt(float x, float y) const;
  // The game's screen point for a window point, as seen over the given box.
  static engine::Vector2 GamePoint(const InterfaceBox& box, float x, float y);

  const InterfaceBox* Find(const engine::GameObject& object) const;

  // The boxes of `root` and all below it but a backdrop covering the window, scaled by `k`
  // about `about`, then moved by `by` (a popup fitted between the screen's bars). Presses
  // follow: a box keeps the game point it stands for.
  void Move(const engine::GameObject& root, engine::Vector2 about, float k, engine::Vector2 by);
  // The boxes of `root` and all below it laid again across `to`, the root's new box in the
  // window, with its height kept: what spans the root's width spans the new one; small parts
  // (a badge's dot) keep their width and their place's share of it. Presses follow.
  void Stretch(const engine::GameObject& root, const engine::Rect& to);
  // The same across both sides: the root's box becomes `to`, all below it mapped alike (a
  // popup's body given the card's width and its words' height).
  void Place(const engine::GameObject& root, const engine::Rect& to);
  // The object's own box alone made `to` (a card grown round its laid-out content).
  void Resize(const engine::GameObject& object, const engine::Rect& to);

 private:
  std::vector<InterfaceBox> boxes_;
  float width_ = 0, height_ = 0;
};

// About the size a text takes at a font size, lines wider than `available` wrapped (0: none).
engine::Vector2 MeasureText(const std::string& text, float fontSize, float available);

// The contrast of two colours, from 1 (the same) to 21 (black and white).
float ContrastRatio(const engine::Color& a, const engine::Color& b);
// The text's colour, or the nearest colour to it towards black or white that reads against
// `behind` at 4.5 : 1 at least.
engine::Color ReadableInk(const engine::Color& ink, const engine::Color& behind);

// The object reacts to presses or pointer events of its own.
bool IsWidget(const engine::GameObject& object);
// An active and enabled component of the object hears pointer events.
bool HearsPointerEvents(const engine::GameObject& object);
// A control in this box runs along its height: taller than wide, or square.
inline bool IsVertical(const engine::Rect& r) { return r.height >= r.width; }

// A colour picker's parts in its box: the saturation-value square at the left, the hue bar
// (red at the top) beside it, the swatch of the chosen colour at the right.
struct PickerParts {
  engine::Rect square, hue, swatch;
};
PickerParts PickerPartsOf(const engine::Rect& box);

}  // namespace app
