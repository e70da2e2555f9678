#pragma once
#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"

// The screen and popup manager's object: the manager with its screen table and palette, the
// interface canvas and its scaler, the screen layer, the popup layer over it, the staging
// parent and the safe area. Screen and popup templates live at "UI/<id name>".
engine::Prefab UIManagerTemplate();
void BuildUIManager(engine::GameObject& root);
