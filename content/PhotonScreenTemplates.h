#pragma once

#include <string>

#include "platform/engine/Object.h"

namespace engine {
class GameObject;
class ResourceStore;
}  // namespace engine
namespace ui {
class InputField;
class Text;
}  // namespace ui

namespace content {

// The room browser (screen 20), the lobby (21), the match's driving screen (23) and the room
// password popup (25).
void RegisterPhotonScreenTemplates(engine::ResourceStore& store);
void RegisterPhotonGamePlayTemplate(engine::ResourceStore& store);

// An input field with its text and, when asked, its placeholder label.
ui::InputField& AddInput(engine::GameObject& parent, const std::string& name, engine::Ref<ui::Text>* placeholder);
// A player's row of the lobby and the match screen: name, ready mark, kick, voice and chat buttons.
void BuildPlayerRow(engine::GameObject& root);
// Lays such a row out `width` design pixels wide.
void LayOutPlayerRow(engine::GameObject& root, float width);

}  // namespace content
