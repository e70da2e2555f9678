#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "frame/DefaultModifications.h"
#include "frame/GUISkin.h"
#include "frame/ModificationNeonID.h"
#include "frame/ModificationRoofID.h"
#include "frame/ModificationSpoilerID.h"
#include "frame/ModificationWheelID.h"
#include "garage/UIModificationPartPrefab.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"

// The parts panel: spoilers, roofs, wheels and neon on a vertical fisheye scroller of
// categories; the current category's list previews, buys, selects and removes parts of the
// shown car. Every category switch and the panel's enabling and disabling put the car's saved
// parts back, so no preview outlives them.
class UIModificationParts : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> BuyText;
  engine::Ref<ui::Text> NeonText;
  engine::Ref<ui::Text> WheelsText;
  engine::Ref<ui::Text> RoofsText;
  engine::Ref<ui::Text> SpoilersText;
  engine::Ref<ui::Text> TotalPartHaveText;
  engine::Ref<ui::Text> SelectText;
  engine::Ref<engine::GameObject> PartsListScrollViewContent;
  engine::Prefab UIModificationPartPrefab;
  engine::Ref<engine::GameObject> BuyButton;
  engine::Ref<engine::GameObject> SelectButton;
  engine::Ref<engine::GameObject> WheelColorSelectParent;
  int WheelColorMatIndex = 0;
  float QualitySettingslodBias = 0;
  Wheels SelectedWheelData;
  bool SelectedCheckBuy = true;
  engine::Ref<ui::ScrollRect> scrollRect;
  engine::Ref<ui::RectTransform> _scrollingPanel;
  std::vector<engine::Ref<engine::GameObject>> _arrayOfElements;
  engine::Ref<ui::RectTransform> _center;
  int StartingIndex = -1;
  engine::Ref<engine::GameObject> ScrollUpButton;
  engine::Ref<engine::GameObject> ScrollDownButton;
  std::vector<float> distReposition;
  std::vector<float> distance;
  int minElementsNum = 0;
  int elementLength = 0;
  int SelectedPartIndex = 0;
  int SelectedPartIndexTemp = 0;
  float FishEyeAnimationSpeed = 1;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  void ScrollUp();
  void ScrollDown();
  // Bound to each category element's button: puts that category at the centre.
  void ScrollToCategory(int index);

  void AwakeFisheyeAnimation();
  void StartFisheyeAnimation();
  void UIUpdate();
  void SetLanguage();
  void SwitchParts(int indexPart);
  void ScrollingElements(float position);
  // Puts the saved spoiler, roof, wheels and neon back on the shown car.
  void SetResetButton();
  void SetNeonsButton();
  void SetWheelsButton();
  void SetRoofsButton();
  void SetSpoilersButton();

  // List builds: empty the list, wait a frame, fill it. Only the build started last fills.
  engine::Routine Clear();
  engine::Routine CreatePartSpoilerPalette(std::uint64_t build);
  engine::Routine CreatePartRoofPalette(std::uint64_t build);
  engine::Routine CreatePartWheelPalette(std::uint64_t build);
  engine::Routine CreatePartNeonPalette(std::uint64_t build);

  // Entry taps: preview the part and offer Buy or Select.
  void SetSelectSpoilerButton(bool owned, Spoilers entry, engine::GameObject& entryObject);
  void SetSelectRoofButton(bool owned, Roofs entry, engine::GameObject& entryObject);
  void SetSelectWheelButton(bool owned, Wheels entry, engine::GameObject& entryObject);
  void SetSelectNeonButton(bool owned, Neons entry, engine::GameObject& entryObject);

  // Select: free save of an owned part.
  void SetSpoiler(ModificationSpoilerID id, int paintMatIndex);
  void SetRoof(ModificationRoofID id, int paintMatIndex, bool doubleSided);
  void SetWheel(ModificationWheelID id, int colorIndex);
  void SetNeon(ModificationNeonID id, engine::Color neonColor);

  // Buy: charge the money price, then save.
  void BuySpoilerMoney(ModificationSpoilerID id, int price, int paintMatIndex);
  void BuyRoofMoney(ModificationRoofID id, int price, int paintMatIndex, bool doubleSided);
  void BuyWheelMoney(ModificationWheelID id, int price, int colorIndex);
  void BuyNeonMoney(ModificationNeonID id, int price, engine::Color neonColor);

  void SaveAndUIUpdateSpoilerForVehicle(ModificationSpoilerID id, int paintMatIndex);
  void SaveAndUIUpdateRoofForVehicle(ModificationRoofID id, int paintMatIndex, bool doubleSided);
  void SaveAndUIUpdateWheelForVehicle(ModificationWheelID id, int colorIndex);
  void SaveAndUIUpdateNeonForVehicle(ModificationNeonID id, engine::Color neonColor);

  // The last entry of each list: no part (wheels: the car's factory wheel), stored at once.
  void SetDefaultSpoilersButton();
  void SetDefaultRoofsButton();
  void SetDefaultWheelsButton();
  void SetDefaultNeonsButton();

  // Bound to each wheel colour button with its colour position.
  void SetWheelIndex(int wheelIndex);

 private:
  enum class Kind { Spoiler, Roof, Wheel, Neon };

  void StartListBuild(Kind kind);
  bool Current(std::uint64_t build) const { return build == buildCounter_; }
  // Template instance under the list, named; nullptr without a template or list.
  ::UIModificationPartPrefab* AddEntry(const std::string& name);
  void ShowSprite(::UIModificationPartPrefab& entry, const std::string& folder, const std::string& name);
  void MarkEntry(::UIModificationPartPrefab& entry, bool owned, bool soldForMoney, int price);
  void AddDefaultEntry(const std::string& name, const std::string& sprite, void (UIModificationParts::*press)());
  void SetTotal(int owned, std::size_t total);
  void HideActionButtons();
  void ClearActionListeners();
  // Offers Select (owned, not fitted) or Buy (not owned, sold for money), or neither.
  template <class Select, class Buy>
  void OfferAction(bool owned, bool fitted, bool soldForMoney, Select select, Buy buy);
  // Save steps shared by every kind after its store: re-link, restore the kind, rebuild,
  // and the analytics event.
  void AfterPartSave(Kind kind, const std::string& vehicleID, bool sendEvent);
  void RestoreKind(Kind kind);
  void ShowWheelColors(bool show);
  void AimCamera(int category);

  std::uint64_t buildCounter_ = 0;
};
