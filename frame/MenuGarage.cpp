/*
 * Holds the garage last claimed and casts it to MenuGarage on lookup.
 */
#include "frame/MenuGarage.h"

namespace {
engine::Ref<engine::Component> live;
}

MenuGarage* MenuGarage::Live() { return dynamic_cast<MenuGarage*>(live.get()); }

void MenuGarage::Claim(engine::Component& garage) { live = &garage; }
