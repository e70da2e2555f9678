/*
 * Holds the references, prefabs and working state of one garage screen, and declares the calls
 * that move it between its colour part, its decal list and the decal controller. Widgets and scene
 * objects are held as engine::Ref, sprites through shared pointers to const, and the decal in work
 * as a value of its own. Save is the one operation that runs as a routine; the others are plain
 * calls.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame/DefaultModifications.h"
#include "frame/GUISkin.h"
#include "frame/ModificationDecalCategory.h"
#include "garage/Accordions.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/paint/Texture.h"
#include "platform/ui/HSVPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// A forward declaration is enough for the engine::Ref below; a source file that uses its members
// has to include the full header.
class DecalController;
// Declared at global scope, before the class, because a member further down carries the same name.
class UIModificationWrap_DecalCategoryButtonPrefab;

// The wrap and decal panel: a painted car first picks one base colour (colour step); then
// decals are placed with the decal controller and each save costs the wrap price and reloads
// the panel, so decals pile up on the saved image. Reset goes back to the skin or paint the car
// had before its decals.
class UIModificationWrap : public engine::Component {
 public:
  GUISkin gUISkin;
  engine::Ref<ui::Text> DoneText;
  engine::Ref<ui::Text> MainColorText;
  engine::Ref<ui::Text> ReflectionText;
  engine::Ref<ui::Text> SelectText;
  engine::Ref<ui::Text> PriceMoneyColorText;
  engine::Ref<ui::Image> CameraActiveBG;
  engine::Ref<ui::Image> AddDecalBG;
  std::shared_ptr<const engine::Sprite> CameraActiveSprite;
  std::shared_ptr<const engine::Sprite> CameraDeactiveSprite;
  bool CameraActive = false;
  engine::Ref<engine::GameObject> DecalMainParent;
  engine::Ref<engine::GameObject> DecalListParent;
  engine::Ref<engine::GameObject> ColorSelectParent;
  engine::Ref<engine::GameObject> BuyButton;
  engine::Ref<engine::GameObject> ContentDecalListCreated;
  engine::Ref<engine::GameObject> ContentDecalList;
  engine::Ref<engine::GameObject> DecalCategoryParent;
  engine::Prefab UIModificationWrap_AddDecalButtonPrefab;
  // Inside this class the bare name means this prefab member and hides the component class
  // declared above.
  engine::Prefab UIModificationWrap_DecalCategoryButtonPrefab;
  engine::Ref<engine::GameObject> UIModificationWrap_DecalEditButton;
  int UIDecalCategoryIndex = 0;
  bool DecalListActive = false;
  std::vector<std::shared_ptr<const engine::Sprite>> DecalCategorySprites;
  engine::Ref<DecalController> decalController;
  // A copy held by value, so edits to it do not reach the Decals it was assigned from.
  Decals currentDecalData;
  std::string oldSkinNameSave;
  std::vector<Accordions> accordions;
  float _timeStartedLerping = 0;
  float timeTakenDuringLerp = 1;
  float AccordionAnimSpeed = 1;
  float AccordionAlphaParentSpeed = 5;
  engine::Ref<ui::HSVPicker> MainColorPicker;
  engine::Ref<ui::Slider> ReflectionSlider;

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

  // Bound in the screen design.
  void SetCameraActive(bool SetButtonEdit);
  void SetDecalUIActive();
  void SetBuyButton();
  void SetResetButton(bool defaultSettings);
  void SetColorSelectButton();
  void SetBackButtonCloseEditColor();
  void SaveDefault();
  void SetReflectionSliderOnValueChanged();
  void SetAccordions(int index);

  void UIUpdate();
  void SetLanguage();
  // Texture and sprite arrive as shared pointers by value, so both stay alive at least for the
  // length of the call, even if the caller drops its own.
  void SetSelectButton(Decals decal, std::shared_ptr<const paint::Texture> texture,
                       std::shared_ptr<const engine::Sprite> sprite, bool firstDeactive);
  void UICreateDecalCategoryList();
  // The leading :: reaches the global class; without it the name would find the Prefab member and
  // the parameter would not compile.
  void SetSelectSkinCategoryButton(::UIModificationWrap_DecalCategoryButtonPrefab* tab, ModificationDecalCategory category);
  void CreateDecalList(ModificationDecalCategory category);
  void UIPopupOneAcceptCreate();
  void UIPopupCreate();
  void SetAcceptButton();
  // A routine has to be passed to StartCoroutine or awaited by another routine to run to its end.
  engine::Routine Save();
  void MainColorPickerOnValueChanged(engine::Color color);

 private:
  void PreviewPaint();
};
