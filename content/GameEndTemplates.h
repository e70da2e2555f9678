#pragma once
#include "platform/engine/ResourceStore.h"

namespace content {

// The screens that close an attempt in the parking city: the end screen, the continue popup,
// the season-unlock screen and the test-drive end screen, with the season-unlock pictures.
void RegisterGameEndTemplates(engine::ResourceStore& store);

}  // namespace content
