#include "content/TemplateBuilder.h"

#include "platform/engine/EnumName.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

namespace content {

std::string UIPath(UIPrefabNames id) { return "UI/" + std::string(engine::EnumName(id)); }

engine::GameObject& AddObject(engine::GameObject& parent, const std::string& name, float x, float y) {
  engine::GameObject& object = parent.world().CreateObject(name, &parent.transform());
  object.transform().localPosition = {x, y, 0};
  return object;
}

ui::Text& AddText(engine::GameObject& parent, const std::string& name, float x, float y, int size, std::string text) {
  auto& label = AddObject(parent, name, x, y).AddComponent<ui::Text>();
  label.fontSize = size;
  label.text = std::move(text);
  return label;
}

ButtonParts AddButton(engine::GameObject& parent, const std::string& name, float x, float y) {
  engine::GameObject& object = AddObject(parent, name, x, y);
  auto& image = object.AddComponent<ui::Image>();
  auto& button = object.AddComponent<ui::Button>();
  return {object, button, image};
}

ui::UIAnimation& AddAnimation(engine::GameObject& root, float intro, float outro) {
  auto& animation = root.AddComponent<ui::UIAnimation>();
  animation.introDuration = intro;
  animation.outroDuration = outro;
  return animation;
}

ui::Image& AddFrame(engine::GameObject& root, float intro, float outro) {
  AddAnimation(root, intro, outro);
  return root.AddComponent<ui::Image>();
}

}  // namespace content
