/*
 * Small helpers for the room screens, each of which quietly does nothing when its object or
 * singleton is absent.
 */
#include "multiplayer/RoomScreenShared.h"

#include <utility>

#include "frame/UIToastMessageController.h"

namespace RoomScreenShared {

void SetShown(engine::GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void Toast(ToastType type, std::string text) {
  if (UIToastMessageController* toasts = UIToastMessageController::Instance.get()) {
    toasts->ShowToast(type, std::move(text), engine::Color::Black());
  }
}

void ShortToast(std::string LanguageManager::*field) {
  // The field is a member pointer, so the text is read from the current language table at the
  // moment of the call.
  if (const LanguageManager* texts = LanguageManager::Instance.get()) Toast(ToastType::Short, texts->*field);
}

}  // namespace RoomScreenShared
