#pragma once
// The driving screen's right column (the lights, the hazard, the indicators, the gearbox's
// switch) says what each control is: its short word at the labels' size on a backing, at the
// left of the control, where nothing else stands.
#include <vector>

#include "app/window/InterfaceLayout.h"
#include "platform/render/Frame.h"

namespace app {

// The text-table entry of the word beside a control of the column; empty: none.
std::string_view WordBesideEntry(const engine::GameObject& object);

// Drawn with the control's box.
void DrawDiscWordBeside(const InterfaceLayout& layout, const InterfaceBox& b, std::vector<render::Item2D>& items);

}  // namespace app
