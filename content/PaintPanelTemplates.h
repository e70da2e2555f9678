#pragma once
#include "platform/engine/ResourceStore.h"

namespace content {

// The paint panel, the skins panel, the wrap and decal panel and the first-generation palette at
// "UI/<id name>", and the decal pictures at "UIModificationDecalSprites/<decal id>".
void RegisterPaintPanelTemplates(engine::ResourceStore& store);

}  // namespace content
