#pragma once
#include "platform/engine/Component.h"

namespace ui {

// Marks a text that tells of something just done (a prize won) and then goes by itself. A front
// end that prints the screen now and then still prints each such text it did not print while
// shown.
class Notice : public engine::Component {};

}  // namespace ui
