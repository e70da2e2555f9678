#pragma once
#include <string>
#include <string_view>

#include "platform/engine/Object.h"
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace ui {

// A text entry. characterLimit counts characters (UTF-8 code points), 0 for no limit; the
// limit is applied to every text set or typed. The shown Text, when set, follows the text.
class InputField : public Selectable {
 public:
  int characterLimit = 0;
  // A secret, as a password is: shown as one "*" a character wherever it is shown.
  bool masked = false;
  engine::Ref<Text> textComponent;
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  // The text as the field shows it: masked when the field is.
  std::string ShownText() const { return masked ? Masked(text_) : text_; }
  static std::string Masked(std::string_view value) { return std::string(static_cast<std::size_t>(CharacterCount(value)), '*'); }
  // Raises onValueChanged when the text changed.
  void SetText(std::string_view value);
  void SetTextWithoutNotify(std::string_view value);

  // A player's typing (front ends and tests): the field's text is replaced by what was
  // typed, cut to the limit; onValueChanged when it changed, then onEndEdit as the player
  // leaves the field. Nothing when not interactable or not active and enabled.
  bool TypeText(std::string_view typed);

  // The first `limit` characters of a UTF-8 text (all of it when limit <= 0).
  static std::string Truncate(std::string_view value, int limit);
  static int CharacterCount(std::string_view value);

 private:
  void Show();
  std::string text_;
};

}  // namespace ui
