#pragma once
#include "platform/engine/Component.h"

// The confirmation and one-button popup that UIManager's factories hand to their callers.
// Only the type exists so far; the popups' own issue adds its texts and buttons.
class UIPopupConfirm : public engine::Component {};
