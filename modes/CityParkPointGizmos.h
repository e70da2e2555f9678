#pragma once
#include "platform/engine/Component.h"

// Marks a target point for the city's editor tools; it does nothing in the game.
class CityParkPointGizmos : public engine::Component {};
