#pragma once
#include "platform/engine/Component.h"

// The room password popup that UIManager's factory hands to the room list. Only the type
// exists so far; the multiplayer screens' issue adds its field and buttons.
class UIPhotonPopupEnterPassword : public engine::Component {};
