/*
 * Holds a field's UTF-8 text, cut to the limit before it is stored, and copies its shown form to
 * the text component. Typing goes through SetText, so a change is announced before the end of the
 * edit.
 */
#include "platform/ui/InputField.h"

#include <utility>

#include "platform/engine/Utf8Text.h"

namespace ui {

int InputField::CharacterCount(std::string_view value) { return static_cast<int>(engine::Utf8CharacterCount(value)); }

std::string InputField::Truncate(std::string_view value, int limit) {
  if (limit <= 0) return std::string(value);
  return std::string(value.substr(0, engine::Utf8PrefixBytes(value, static_cast<std::size_t>(limit))));
}

void InputField::Show() {
  if (Text* shown = textComponent.get()) shown->text = ShownText();
}

void InputField::SetText(std::string_view value) {
  std::string next = Truncate(value, characterLimit);
  // Compared after the cut: with a limit of 3 and "abc" held, setting "abcd" raises nothing.
  if (next == text_) return;
  text_ = std::move(next);
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string_view value) {
  text_ = Truncate(value, characterLimit);
  Show();
}

bool InputField::TypeText(std::string_view typed) {
  if (!IsInteractable() || gameObject().IsPendingDestroy()) return false;
  SetText(typed);
  onEndEdit.Invoke(text_);
  return true;
}

}  // namespace ui
