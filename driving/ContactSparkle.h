#pragma once
#include "platform/engine/Component.h"

// The collision-spark effect of a car. The effect itself comes with the driving scenes.
class ContactSparkle : public engine::Component {};
