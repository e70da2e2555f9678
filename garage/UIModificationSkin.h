#pragma once
#include <string>

#include "frame/DefaultModifications.h"
#include "frame/GUISkin.h"
#include "frame/ModificationColorID.h"
#include "frame/ModificationSkinCategory.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"

class UIModificationSkinCategoryButton;
class UIModificationSkinPrefab;

// The skins panel: the catalogue's gold colours in six category tabs. A tap previews the skin;
// a skin the car lacks is bought with gold, an owned one selected for free; either stores the
// car in skin mode, which removes its paint mode and any saved decal.
class UIModificationSkin : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> BuyText;
  engine::Ref<ui::Text> SelectText;
  engine::Ref<ui::Text> PriceSkinText;
  engine::Ref<engine::GameObject> BuyButton;
  engine::Ref<engine::GameObject> SelectButton;
  engine::Prefab UIModificationSkinCategoryButtonPrefab;  // the tab template
  engine::Prefab UIModificationSkinPrefabTemplate;        // the entry template
  engine::Ref<engine::GameObject> UISkinCategoryListParent;
  engine::Ref<engine::GameObject> SkinListsParent;
  int UICarShopSkinCategoryIndex = 0;
  ModificationColorID modificationColorIDTemp{};

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  void UIUpdate();
  void SetChangeSkinCategory(int step);
  void SetSelectSkinCategoryButton(UIModificationSkinCategoryButton* tab, ModificationSkinCategory category);
  void SetSelectButton(bool checkBuy, Colors colors, UIModificationSkinPrefab* entry);
  void BuyGoldColor(ModificationColorID id, int Price);
  void SetSkinSave(Colors colors);
  void SaveAndUIUpdateColorForVehicle();
  engine::Routine UIUpdateThenSave();
  void SetFakeSkin(std::string skinID);
  void SetResetButton();

 private:
  void UICreateSkinCategoryList();
  void OpenRememberedTab();
  void CreateSkinList(ModificationSkinCategory category);
};
