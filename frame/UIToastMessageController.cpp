/*
 * Creates a toast object under ToastContent and hands it text, colour and duration. The toast
 * type's number is the index into toastProperties, so that list must follow the enumeration's
 * order.
 */
#include "frame/UIToastMessageController.h"

#include <string>
#include <utility>

#include "frame/UIToastPrefab.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

engine::Ref<UIToastMessageController> UIToastMessageController::Instance;

void UIToastMessageController::Awake() {
  // The first controller to wake keeps the instance; a later one does not replace it.
  if (!Instance) Instance = this;
}

void UIToastMessageController::ShowToast(ToastType toastType, std::string text, engine::Color color) {
  // An empty list turns toasts off silently, without the warning below.
  if (toastProperties.empty()) return;
  const auto position = static_cast<long long>(toastType);
  if (position < 0 || position >= static_cast<long long>(toastProperties.size())) {
    // A design error: without its duration the toast would never leave.
    engine::Log::Warning("UIToastMessageController has no toast properties for type " + std::to_string(position));
    return;
  }
  const float time = toastProperties[static_cast<size_t>(position)].time;
  engine::GameObject* toast =
      world().Instantiate(UIToastPrefab, ToastContent.get() ? &ToastContent->transform() : nullptr);
  if (!toast) return;
  if (auto* view = toast->GetComponent<::UIToastPrefab>()) view->Init(std::move(text), color, time);
}
