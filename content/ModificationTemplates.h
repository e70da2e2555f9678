#pragma once
#include "platform/engine/ResourceStore.h"

namespace content {

// The customization hub, the parts panel (with its list entry and the part pictures) and the
// tuning panel, at "UI/<id name>".
void RegisterModificationTemplates(engine::ResourceStore& store);

}  // namespace content
