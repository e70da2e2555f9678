#pragma once
#include "frame/DefaultModifications.h"
#include "frame/GUISkin.h"
#include "frame/ModificationColorID.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class UIModificationColorPrefab;

// The first-generation paint palette: every catalogue colour as a swatch, previewed on the
// browsed car and applied for free, for a rewarded video or for gold. Leaving puts the stored
// colour back.
class UIModificationColor : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> BuyText;
  engine::Ref<ui::Text> ColorWatchAdInfoText;
  engine::Ref<ui::Text> SelectColorText;
  engine::Ref<ui::Text> PriceColorText;
  engine::Ref<engine::GameObject> ColorPaletteParent;
  engine::Prefab UIModificationColorPrefabTemplate;
  engine::Ref<ui::Button> BuyButton;
  engine::Ref<ui::Button> WatchAdsButton;
  engine::Ref<ui::Button> SelectButton;
  ModificationColorID modificationColorIDTemp{};

  void OnEnable() override;
  void OnDisable() override;

  void UIUpdate();
  void SetLanguage();
  void CreateColorPalette();
  void SetSelectButton(bool owned, Colors colors, UIModificationColorPrefab* swatch);
  void SetColor(ModificationColorID id);
  void BuyGoldColor(ModificationColorID id, Colors colors);
  void BuyAdColor(ModificationColorID id);
  // Applies and stores modificationColorIDTemp; the palette's video grant calls it too.
  void SaveAndUIUpdateColorForVehicle();
};
