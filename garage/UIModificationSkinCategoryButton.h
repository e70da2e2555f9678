/*
 * Holds the widgets, the two label colours and the category of one tab; selecting it turns the
 * background on and recolours the label.
 */
#pragma once
#include "frame/GUISkin.h"
#include "frame/ModificationSkinCategory.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// A category tab of the skins panel.
class UIModificationSkinCategoryButton : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Button> SetButton;
  engine::Ref<engine::GameObject> SelectedBG;
  engine::Ref<ui::Text> ModificationSkinNameText;
  // Both colours are filled in Awake, before the first SetSelectedBGActive call there reads them.
  engine::Color GUISkinGreen;
  engine::Color GUISkinGreyLight;
  ModificationSkinCategory modificationSkinCategory{};

  void Awake() override;
  void Start() override;
  void SetSelectedBGActive(bool active);
};
