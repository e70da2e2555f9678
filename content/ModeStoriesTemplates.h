#pragma once
#include "modes/ModeStoriesController.h"
#include "platform/engine/ResourceStore.h"

namespace content {

// The mission holder's editor record: the four stories of twenty levels each, every level
// of the kind its goal line names, each story starting at its first level.
ModeStoriesController::ModeStories DefaultModeStories();

// The version of that record's starts, finishes and chasers: raised whenever one of them moves,
// so a record stored before takes them.
inline constexpr int kModeStoriesPlacementsVersion = 1;

// The mission holder at its manager path.
void RegisterModeStoriesTemplates(engine::ResourceStore& store);

}  // namespace content
