#pragma once
// The settings card's controls as the window draws them: each on/off row with a switch at its
// right end, and the graphics level as one segmented control of its three levels laid over
// its two step buttons and the level between them.
#include <optional>
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Frame.h"

namespace app {

// A settings row that switches something on or off: its switch drawn. True when it is one.
bool DrawSettingsSwitch(const InterfaceBox& b, std::vector<render::Item2D>& items);
// The tick such a row shows while on: its switch says it instead.
bool IsSettingsSwitchMark(const engine::GameObject& o);

// The graphics level's control, where the settings show it.
struct GraphicsSegments {
  engine::Rect whole;
  int level = 0;  // the one shown, 0 low to 2 high
  engine::GameObject* down = nullptr;
  engine::GameObject* up = nullptr;
  engine::Rect Segment(int level) const;
  // The level whose segment holds the window point, or -1.
  int LevelAt(float x, float y) const;
};
std::optional<GraphicsSegments> GraphicsSegmentsOf(const InterfaceLayout& layout);

// Drawn in the step-down button's turn; the step buttons and the level's text are part of it.
bool DrawGraphicsSegments(const InterfaceBox& b, const InterfaceLayout& layout, std::vector<render::Item2D>& items);
bool PartOfGraphicsSegments(const engine::GameObject& o);

// The settings card as wide as what it shows: the sections' labels beside the controls' column,
// both centred under the title, and the close button at their right end.
void FitSettingsCard(InterfaceLayout& layout);
// A section's label (controller, graphics) in the labels' size and weight, set against its
// control.
bool DrawSettingsSectionLabel(const InterfaceBox& b, std::vector<render::Item2D>& items);
// One of the steering schemes' segments: its word under its icon at the body size.
bool IsSchemeButton(const engine::GameObject& o);

}  // namespace app
