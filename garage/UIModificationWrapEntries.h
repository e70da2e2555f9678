#pragma once
#include "frame/DefaultModifications.h"
#include "frame/ModificationDecalCategory.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

// A decal entry of the wrap panel's list.
class UIModificationWrap_AddDecalButtonPrefab : public engine::Component {
 public:
  Decals decalProperties;
  engine::Ref<ui::Image> DecalBG;
  engine::Ref<ui::Button> SetButton;
};

// A category tab of the wrap panel's list.
class UIModificationWrap_DecalCategoryButtonPrefab : public engine::Component {
 public:
  ModificationDecalCategory modificationDecalCategory{};
  engine::Ref<ui::Button> SetButton;
  engine::Ref<ui::Image> DecalCategoryBG;
};
