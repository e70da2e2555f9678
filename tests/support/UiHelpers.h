#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

namespace testing_support {

// Registers a screen or popup template at `path`: a root with a UIAnimation of the given
// durations and a child Text showing the template's name; `extra` adds to the root.
inline void RegisterScreen(engine::World& world, const std::string& path, float outro, float intro = 0,
                           std::function<void(engine::GameObject&)> extra = {}) {
  world.resources().RegisterTemplate(path, [path, outro, intro, extra](engine::GameObject& root) {
    auto& animation = root.AddComponent<ui::UIAnimation>();
    animation.introDuration = intro;
    animation.outroDuration = outro;
    auto& title = root.world().CreateObject("Title", &root.transform());
    title.AddComponent<ui::Text>().text = engine::ResourceStore::NameOf(path);
    if (extra) extra(root);
  });
}

// The names of an object's children, in order (the screens or popups on a layer).
inline std::vector<std::string> ChildNames(const engine::GameObject* parent) {
  std::vector<std::string> names;
  if (!parent) return names;
  for (const engine::Transform* child : parent->transform().Children()) names.push_back(child->gameObject().name);
  return names;
}

}  // namespace testing_support
