#pragma once
#include <optional>
#include <string_view>
// Widgets the window draws as what they are, beyond a picture and a caption: each appends its
// quads and texts to the frame's interface items, over the widget's box.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace engine {
class GameObject;
}
namespace ui {
class HSVPicker;
class Slider;
}  // namespace ui

namespace app {

// The title of a customization panel's control (a slider's caption, a picker's section, the
// colour step's title): written in the labels' weight.
bool IsControlLabel(std::string_view objectName);

// The card under a panel that stands at the right of the screen, round the controls laid out
// there: its rect, none when nothing stands there.
std::optional<engine::Rect> DrawSidePanel(const InterfaceLayout& layout, int width, std::vector<render::Item2D>& items);

// The saturation-value square, the hue bar with their handles, and the swatch with its code.
void DrawPicker(const InterfaceBox& b, const ui::HSVPicker& picker, std::vector<render::Item2D>& items);

// A slider whose value a player reads as a figure (the tuning's angles and heights, the
// paint's reflection): the value with its unit over the right end, the range under its ends.
void DrawSliderReadout(const InterfaceBox& b, const ui::Slider& slider, std::vector<render::Item2D>& items);

// The driving screen's controls drawn as what they are, where the object is one: the gas and
// brake as pedals, the handbrake as a lever, the automatic lever as a P/D/R track with its
// knob, the steering wheel as a wheel turned as far as it is, the joystick's base as a disc.
// True when it drew the object whole (its picture, its caption and the texts under it).
bool DrawDrivingControl(const InterfaceBox& b, bool pressed, std::vector<render::Item2D>& items);

// What the window adds before an object's own drawing on the driving screens: the gear
// letter's ring, the crash counter's warning mark; and the target distance's label, whose
// place a flag takes. True when the object's own text is not drawn.
bool DrawDrivingDecoration(const InterfaceBox& b, std::vector<render::Item2D>& items);

// The object's text is shown as an icon in its place (the target distance's label as the
// spot's flag): its words are not laid out.
bool TextShownAsIcon(const engine::GameObject& object);

// The ring round the control the driving tutorial asks for next, over everything.
void DrawTutorialRing(const InterfaceLayout& layout, std::vector<render::Item2D>& items);

}  // namespace app
