#pragma once
#include "app/window/InterfaceLayout.h"

namespace app {

// A match's chat, player list and voice discs stand in a row along the top, left of the target
// distance, each with its word under it: beside the lights' column they left those no room for
// their words. The open chat card stands a gap clear of the lights' words.
void FitMatchButtons(InterfaceLayout& layout);

}  // namespace app
