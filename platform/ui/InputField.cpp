#include "platform/ui/InputField.h"

#include <utility>

namespace ui {
namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

int InputField::CharacterCount(std::string_view value) {
  int n = 0;
  for (unsigned char c : value) {
    if (!IsContinuation(c)) ++n;
  }
  return n;
}

std::string InputField::Truncate(std::string_view value, int limit) {
  if (limit <= 0) return std::string(value);
  int seen = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(value[i]))) continue;
    if (seen == limit) return std::string(value.substr(0, i));
    ++seen;
  }
  return std::string(value);
}

void InputField::Show() {
  if (Text* shown = textComponent.get()) shown->text = text_;
}

void InputField::SetText(std::string_view value) {
  std::string next = Truncate(value, characterLimit);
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
