#pragma once
#include "modes/ModeStoriesController.h"
#include "platform/engine/ResourceStore.h"

namespace content {

// The mission holder's editor record: the four stories of twenty levels each, every level
// of the kind its goal line names, each story starting at its first level.
ModeStoriesController::ModeStories DefaultModeStories();

// The mission holder at its manager path.
void RegisterModeStoriesTemplates(engine::ResourceStore& store);

}  // namespace content
