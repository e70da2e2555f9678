#pragma once
#include <string>
#include <vector>

#include "frame/ColorPalette.h"
#include "frame/GUIController.h"
#include "frame/UIPrefabNames.h"
#include "frame/UIPrefabs.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"

// The persistent manager through which every screen and popup is shown. It owns the screen
// layer (the one current screen) and the popup layer (the one current popup over it); a
// busy flag per layer drops requests made while that layer is switching.
class UIManager : public engine::Component {
 public:
  static engine::Ref<UIManager> Instance;

  std::vector<UIPrefabs> UIPrefab;
  engine::Ref<engine::GameObject> UIPrefabCreateTransform;
  engine::Ref<engine::GameObject> UIPopupPrefabCreateTransform;
  engine::Ref<engine::GameObject> UITempTransform;
  engine::Ref<ui::CanvasScaler> canvasScaler;
  GUIController gUIController;
  float ScrollRectPositionValue = 0;
  float ScrollRectPositionForTop = 0.005f;
  float ScrollRectPositionForADS = 0.19f;
  float ScrollRectPositionForGold = 0.67f;
  float ScrollRectPositionForMoney = 1;
  bool UIAnimationActive = false;
  bool UIPopupAnimationActive = false;
  int InputFieldCharacterMaxLimit = 30;
  std::string UIResourcesFolderName;
  engine::Ref<engine::GameObject> safeAreaTransform;
  float ScreeenSafeRateWidth = 94;
  float MarginWidth = 0;

  void Awake() override;
  void Start() override;

  // Shows a screen or a popup by id; dropped while that layer is switching.
  void UICreatePrefabs(UIPrefabNames indexPrefab);
  void UIPopupCreatePrefabs(UIPrefabNames indexPrefab);

  // The outro of every screen (popup) that has one; lasts as long as the longest. The popup
  // routine then removes the popups and waits a frame.
  engine::Routine UIDestroyPrefabTransformAnimation();
  engine::Routine UIPopupDestroyPrefabTransformAnimation();
  // Click sound, then every screen (popup) is removed at once, without outro.
  void UIDestroyPrefabTransform();
  void UIPopupDestroyPrefabTransform();

  // Show their popup at once, without outro and without the busy rule, and return it for
  // the caller to fill in the same frame; nullptr when the popup lacks its component, when
  // the table has no entry at the popup's position or when the template cannot be loaded
  // (then the open popups stay).
  engine::GameObject* PopupConfirmCreate();
  engine::GameObject* PopupOneAcceptCreate();
  engine::GameObject* PopupPhotonPassword();

  // Paints the images with the palette's colour for the slot; the last entry serving the
  // slot wins, and with none the images keep their colours.
  void SetColorPalette(ColorPalette colorPalette, const std::vector<engine::Ref<ui::Image>>& ImageList);

  void CheckSafeArea();
  void CheckTabletMode();
  void SetCanvasScaler(float scale);

  // Refreshes live screens of other subsystems.
  void UIUpdateForGoldAndMoney();
  void UIUpdateGamePlayForUIAnimation();
  void UIUpdateCarShop();
  void UIReloadModificationWrap();
  // After the screen switch has shown a screen.
  void UIPrefabStart(engine::GameObject& screen);

  // The one-time lucky-wheel gift; the caller runs it as a routine of its own component.
  engine::Routine CheckLuckyWheelGiftOneTime();
  // Instantiates every table entry's template under the screen layer, inactive.
  engine::Routine CreateAllUI();

  // The stored first-run screen size, or the current screen size when either stored side is
  // missing (a migration writes missing numbers as 0).
  static void FittingScreenSize(int& width, int& height);

 private:
  engine::Routine ScreenSwitch(UIPrefabNames indexPrefab);
  engine::Routine PopupSwitch(UIPrefabNames indexPrefab);
  engine::Routine ReloadModificationWrap();
  // Loads every table entry of the id in the background and stages the last one.
  engine::Routine StageTemplate(UIPrefabNames indexPrefab, engine::Ref<engine::GameObject>* staged);
  template <class Expected>
  engine::GameObject* CreatePopupAtOnce(std::size_t position, UIPrefabNames id, const char* caller);
  void SendUIStart(UIPrefabNames id) const;
};
