/*
 * Holds the widgets and state of one skin entry: a selection highlight, a skin button and two
 * price groups, of which SetBuyWithGold shows one.
 */
#pragma once
#include "frame/GUISkin.h"
#include "frame/ModificationSkinCategory.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

// One skin entry of the skins panel.
class UIModificationSkinPrefab : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<engine::GameObject> SelectedBG;
  // Active for a gold price; PelkMoneyParent is active otherwise.
  engine::Ref<engine::GameObject> RozoZiruParent;
  engine::Ref<engine::GameObject> PelkMoneyParent;
  engine::Ref<ui::Button> SkinBGButton;
  engine::Ref<ui::Image> SkinBGButtonBG;
  ModificationSkinCategory modificationSkinCategory{};
  bool isBuyed = false;

  void Awake() override;
  void Start() override;
  void SetSelectedBGActive(bool active);
  void SetBuyWithGold(bool gold);
};
