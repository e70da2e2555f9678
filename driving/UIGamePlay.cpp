#include "driving/UIGamePlay.h"

engine::Routine UIGamePlay::UIAnimationStop() { co_return; }
