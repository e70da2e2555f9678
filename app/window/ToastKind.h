#pragma once
// A toast's kind as its icon shows it: a warning for what went wrong (a failed save, a room
// refused, the server out of reach), a note for the rest.
#include <string>

#include "app/window/Theme.h"
#include "platform/engine/GameObject.h"

namespace app {

struct ToastKind {
  char32_t mark;
  theme::Role disc;  // the colour of the disc the mark stands on
};

// The kind of a toast saying `text`, known by the text-table entry it was made from.
ToastKind KindOfToast(const std::string& text);

// The object is a toast's words.
bool IsToastText(const engine::GameObject& object);

}  // namespace app
