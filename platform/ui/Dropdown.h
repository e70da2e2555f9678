#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/Object.h"
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace ui {

// A choice among options. The value is an option's position, kept within the options;
// the caption Text, when set, shows the chosen option.
class Dropdown : public Selectable {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<const engine::Sprite> image;
  };

  std::vector<OptionData> options;
  engine::Ref<Text> captionText;
  Event<int> onValueChanged;

  int value() const { return value_; }
  // Raises onValueChanged when the value changed.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);

  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // Shows the chosen option in the caption.
  void RefreshShownValue();

  // A player's choice; nothing when not interactable.
  bool Choose(int v);

 private:
  int Clamp(int v) const;
  int value_ = 0;
};

}  // namespace ui
