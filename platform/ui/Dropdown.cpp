/*
 * Keeps the selected index inside the option list and the caption text in step with it. SetValue,
 * and Choose through it, notify listeners only when the clamped index changes.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

namespace ui {

int Dropdown::Clamp(int v) const {
  if (options.empty()) return 0;
  return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int v) {
  const int next = Clamp(v);
  // With three options and index 2 selected, a call with 9 clamps to 2 and raises nothing.
  if (next == value_) {
    RefreshShownValue();
    return;
  }
  // Stored before the event, so listeners that read the value see the new one.
  value_ = next;
  RefreshShownValue();
  onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int v) {
  value_ = Clamp(v);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText.get();
  if (!caption) return;
  const int v = Clamp(value_);
  caption->text = options.empty() ? std::string() : options[static_cast<size_t>(v)].text;
}

bool Dropdown::Choose(int v) {
  if (!IsInteractable()) return false;
  SetValue(v);
  return true;
}

}  // namespace ui
