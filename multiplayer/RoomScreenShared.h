#pragma once
#include <string>

#include "frame/ToastType.h"
#include "platform/engine/GameObject.h"
#include "texts/LanguageManager.h"

// What the room screens share: null-safe shows and the toasts they raise.
namespace RoomScreenShared {

// Shows or hides the object; an object already in that state is left alone.
void SetShown(engine::GameObject* object, bool shown);
void Toast(ToastType type, std::string text);
// A short toast with that text field of the language table.
void ShortToast(std::string LanguageManager::*field);

}  // namespace RoomScreenShared
