#pragma once
#include "platform/engine/ResourceStore.h"

namespace content {

// The loading screen's template (at paths::UILoadingCanvas) and the pictures of its
// slideshow folder "UILoading".
void RegisterLoadingScreenTemplates(engine::ResourceStore& store);

}  // namespace content
