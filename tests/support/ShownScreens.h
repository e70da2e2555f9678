#pragma once
// The screens and popups a player sees now, for tests that press through the window's tree.
#include <string_view>
#include <vector>

#include "app/ScreenSource.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/ScreenReader.h"
#include "tests/support/MatchFixture.h"

namespace testing_support {

// The screens and popups shown now, as a press reaches them.
inline std::vector<engine::GameObject*> ShownRoots() {
  std::vector<engine::GameObject*> roots = app::CurrentScreens();
  for (engine::GameObject* p : app::CurrentPopups()) roots.push_back(p);
  return roots;
}

// Presses the shown button of that name, then plays a frame; false when none took it.
inline bool PressShown(MatchFixture& m, std::string_view name) {
  const bool done = ui::PressButton(ShownRoots(), name) == ui::ActionResult::Done;
  m.Frame();
  return done;
}

// The shown screen of that kind, or null.
template <class Screen>
Screen* ShownScreen() {
  for (engine::GameObject* root : ShownRoots()) {
    if (auto* s = root->GetComponent<Screen>(); s && s->isActiveAndEnabled()) return s;
  }
  return nullptr;
}

}  // namespace testing_support
