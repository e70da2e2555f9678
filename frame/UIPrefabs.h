#pragma once
#include <string>

#include "frame/UIPrefabNames.h"
#include "platform/engine/Asset.h"

// One entry of UIManager's screen table: the id and where its template lives below the
// manager's resource folder. `prefab` is only used by CreateAllUI.
struct UIPrefabs {
  std::string name;
  ::UIPrefabNames UIPrefabNames = ::UIPrefabNames::None;
  engine::Prefab prefab;
  std::string UIResourcesName;
};
