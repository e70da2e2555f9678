#pragma once

#include <string>

#include "frame/UIPrefabNames.h"

namespace engine {
class GameObject;
}
namespace ui {
class Button;
class Image;
class Text;
class UIAnimation;
}  // namespace ui

// Widget-building helpers shared by the screen and popup templates.
namespace content {

inline constexpr int kTitleSize = 28;
inline constexpr int kBodySize = 16;
// Popups and most screens open and close in this time.
inline constexpr float kFrameIntro = 0.2f;
inline constexpr float kFrameOutro = 0.2f;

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

// A button over its background image, at (x, y).
ButtonParts AddButton(engine::GameObject& parent, const std::string& name, float x, float y);

ui::UIAnimation& AddAnimation(engine::GameObject& root, float intro = kFrameIntro, float outro = kFrameOutro);

// A screen or popup root: its animation and its background.
ui::Image& AddFrame(engine::GameObject& root, float intro = kFrameIntro, float outro = kFrameOutro);

}  // namespace content
