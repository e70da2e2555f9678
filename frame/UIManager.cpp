/*
 * Shows screens and popups on two separate layers. An ordinary request takes its layer's busy flag
 * and starts a coroutine that loads the template, stages it inactive, plays the outros of what is
 * showing, clears the layer, activates the new object and releases the flag. Three popups go
 * through CreatePopupAtOnce instead and are ready in the calling frame. The remaining code derives
 * the margin and canvas scaling from the screen size, paints images from the palette and passes
 * refreshes on to live screens.
 */
#include "frame/UIManager.h"

#include <algorithm>
#include <charconv>

#include "frame/AppValueFlags.h"
#include "frame/AppValueNames.h"
#include "frame/DesignEvents.h"
#include "frame/SoundManager.h"
#include "frame/UIPopupConfirm.h"
#include "frame/UIScreenRefresh.h"
#include "frame/UITemplateTopBottom.h"
#include "platform/device/Device.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/UIAnimation.h"

engine::Ref<UIManager> UIManager::Instance;

namespace {

// Shortest text that reads back as the same float.
std::string FloatText(float value) {
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the string is built from the range that ends at the
  // returned pointer.
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

void PlayClick() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(SoundID::Click);
}

// Children of a layer, closed and detached at once so the layer is empty in this very frame:
// a screen shown next opens after the old one's close, which would otherwise undo its opening
// (the driving screen's close freezes the car that the new one had freed).
void RemoveChildrenAtOnce(engine::GameObject* layer) {
  if (!layer) return;
  // Copied into a local before the loop, because each removal changes the layer's own set of
  // children.
  const auto children = layer->transform().Children();
  for (engine::Transform* child : children) {
    child->gameObject().SetActive(false);
    layer->world().RemoveAtOnce(&child->gameObject());
  }
}

// Starts every outro on the layer's children; returns the longest outro's duration.
float PlayOutros(engine::GameObject* layer) {
  float longest = 0;
  if (!layer) return longest;
  const auto children = layer->transform().Children();
  for (engine::Transform* child : children) {
    if (auto* animation = child->gameObject().GetComponent<ui::UIAnimation>()) {
      animation->PlayOutro();
      // The outros run side by side, so the wait is the longest and not the sum: 0.3 s and 0.5 s
      // give 0.5 s.
      longest = std::max(longest, animation->OutroDuration());
    }
  }
  return longest;
}

// Puts a staged screen or popup on its layer and shows it.
bool ShowOnLayer(engine::GameObject& shown, engine::GameObject* layer) {
  if (!layer) {
    engine::Log::Error("UIManager -> no layer to show " + shown.name + " on");
    // The staged object has no other owner to show it later, so it is destroyed here rather than
    // left hidden; callers must not use it after false.
    shown.world().Destroy(&shown);
    return false;
  }
  RemoveChildrenAtOnce(layer);
  shown.transform().SetParent(&layer->transform(), false);
  shown.SetActive(true);
  return true;
}

// The component a popup shown at once must carry: one of this folder's by its type, a higher
// subsystem's by the table id it answers to.
template <class T>
struct OfType {
  static bool In(const engine::GameObject& popup, UIPrefabNames) { return popup.GetComponent<T>() != nullptr; }
};
struct NamedScreen {
  static bool In(const engine::GameObject& popup, UIPrefabNames id) {
    // A popup may carry several of these components; one that answers to the id is enough.
    for (const UIScreenRefresh* screen : popup.GetComponents<UIScreenRefresh>()) {
      if (screen->IsUIPrefab(id)) return true;
    }
    return false;
  }
};

}  // namespace

void UIManager::Awake() { ClaimPersistentInstance(Instance, *this); }

void UIManager::Start() {
  CheckSafeArea();
  CheckTabletMode();
}

void UIManager::SendUIStart(UIPrefabNames id) const {
  DesignEvents* analytics = DesignEvents::Live();
  if (!analytics) return;
  // An id outside the table of names is sent by its number, as the enumeration prints it.
  std::string name(engine::EnumName(id));
  if (name.empty()) name = std::to_string(static_cast<int>(id));
  analytics->AnalyticDiscover(analytics->Counter_UI_Start + name);
}

void UIManager::UICreatePrefabs(UIPrefabNames indexPrefab) {
  if (UIAnimationActive) return;
  // Taken before the coroutine starts, so a second request in the same frame is already dropped.
  UIAnimationActive = true;
  if (!gameObject().activeInHierarchy()) {
    // No coroutine will run to release the flag on this path; if it stayed set, every later screen
    // request would be dropped.
    UIAnimationActive = false;
    engine::Log::Warning("UIManager -> UICreatePrefabs -> the manager is inactive");
    return;
  }
  StartCoroutine(ScreenSwitch(indexPrefab));
}

void UIManager::UIPopupCreatePrefabs(UIPrefabNames indexPrefab) {
  // The popup layer has its own flag, so a popup can open while the screen beneath is still
  // switching.
  if (UIPopupAnimationActive) return;
  UIPopupAnimationActive = true;
  if (!gameObject().activeInHierarchy()) {
    UIPopupAnimationActive = false;
    engine::Log::Warning("UIManager -> UIPopupCreatePrefabs -> the manager is inactive");
    return;
  }
  StartCoroutine(PopupSwitch(indexPrefab));
}

// Writes its result through a pointer into the caller's coroutine frame, so the caller must await
// it and keep the Ref alive until it ends. The Ref stays empty when the id has no usable entry.
engine::Routine UIManager::StageTemplate(UIPrefabNames indexPrefab, engine::Ref<engine::GameObject>* staged) {
  std::vector<std::string> paths;
  for (const UIPrefabs& entry : UIPrefab) {
    // An entry that names no template (the one of None) shows nothing.
    if (entry.UIPrefabNames != indexPrefab || entry.UIResourcesName.empty()) continue;
    paths.push_back(UIResourcesFolderName + "/" + entry.UIResourcesName);
  }
  // Works on the copied paths, so no reference into UIPrefab has to survive the waits below.
  for (const std::string& path : paths) {
    auto request = engine::Resources::LoadAsync(path);
    while (!request->isDone) co_await engine::NextFrame{};
    engine::Prefab prefab = request->prefab();
    if (!prefab) {
      engine::Log::Warning("UIManager -> no template at " + path);
      // A template that fails to load does not end the search; another entry of the same id may
      // still be staged.
      continue;
    }
    engine::GameObject* temp = UITempTransform.get();
    engine::GameObject* made = world().Instantiate(prefab, temp ? &temp->transform() : nullptr);
    if (!made) continue;
    // Stays inactive while the old content plays its outro; ShowOnLayer activates it.
    made->SetActive(false);
    // Of several entries for one id the last is shown; an earlier copy would never be.
    if (engine::GameObject* earlier = staged->get()) world().Destroy(earlier);
    *staged = made;
  }
}

engine::Routine UIManager::ScreenSwitch(UIPrefabNames indexPrefab) {
  // A Ref and not a plain pointer, as the object has to be looked up again after several waits.
  engine::Ref<engine::GameObject> newScreen;
  co_await StageTemplate(indexPrefab, &newScreen);
  // Loading comes first, so the old screen stays in view until its replacement is ready, and only
  // then plays its outro.
  co_await UIDestroyPrefabTransformAnimation();
  engine::Resources::UnloadUnusedAssets();
  if (engine::GameObject* screen = newScreen.get()) {
    // The start hook runs only on a screen that is active on its layer; after a false the object
    // is already destroyed.
    if (ShowOnLayer(*screen, UIPrefabCreateTransform.get())) UIPrefabStart(*screen);
  }
  // Reached with or without a staged screen, so a missing template does not leave the layer
  // locked. The analytics event is sent in both cases.
  UIAnimationActive = false;
  SendUIStart(indexPrefab);
  co_await engine::NextFrame{};
}

engine::Routine UIManager::PopupSwitch(UIPrefabNames indexPrefab) {
  engine::Ref<engine::GameObject> newPopup;
  co_await StageTemplate(indexPrefab, &newPopup);
  // This removes the open popups as well, so an id without a template, such as None, simply closes
  // them.
  co_await UIPopupDestroyPrefabTransformAnimation();
  engine::Resources::UnloadUnusedAssets();
  if (engine::GameObject* popup = newPopup.get()) ShowOnLayer(*popup, UIPopupPrefabCreateTransform.get());
  UIPopupAnimationActive = false;
  SendUIStart(indexPrefab);
  co_await engine::NextFrame{};
}

engine::Routine UIManager::UIDestroyPrefabTransformAnimation() {
  PlayClick();
  const float longest = PlayOutros(UIPrefabCreateTransform.get());
  co_await engine::WaitForSeconds(longest);
}

engine::Routine UIManager::UIPopupDestroyPrefabTransformAnimation() {
  PlayClick();
  const float longest = PlayOutros(UIPopupPrefabCreateTransform.get());
  co_await engine::WaitForSeconds(longest);
  RemoveChildrenAtOnce(UIPopupPrefabCreateTransform.get());
  co_await engine::NextFrame{};
}

void UIManager::UIDestroyPrefabTransform() {
  PlayClick();
  RemoveChildrenAtOnce(UIPrefabCreateTransform.get());
}

void UIManager::UIPopupDestroyPrefabTransform() {
  PlayClick();
  RemoveChildrenAtOnce(UIPopupPrefabCreateTransform.get());
}

// Builds a popup within the call, so the caller can fill it in before the next frame. The position
// alone selects the table entry; the id only names the analytics event and goes to the component
// check, so the two must describe the same popup. Expected supplies a static In that tests for the
// component.
template <class Expected>
engine::GameObject* UIManager::CreatePopupAtOnce(std::size_t position, UIPrefabNames id, const char* caller) {
  PlayClick();
  // Everything that can fail is settled before the open popups are touched.
  if (position >= UIPrefab.size()) {
    engine::Log::Error(std::string("UIManager -> ") + caller + " -> the screen table has no entry at position " +
                       std::to_string(position));
    return nullptr;
  }
  const std::string path = UIResourcesFolderName + "/" + UIPrefab[position].UIResourcesName;
  engine::Prefab prefab = engine::Resources::LoadTemplate(path);
  engine::GameObject* layer = UIPopupPrefabCreateTransform.get();
  if (!prefab || !layer) {
    engine::Log::Error(std::string("UIManager -> ") + caller + " -> cannot load " + path);
    return nullptr;
  }
  RemoveChildrenAtOnce(layer);
  SendUIStart(id);
  engine::GameObject* popup = world().Instantiate(prefab, &layer->transform());
  if (!popup) return nullptr;
  popup->SetActive(true);
  // The popup is already active on its layer here; a null tells the caller that the component it
  // would fill in is not there.
  return Expected::In(*popup, id) ? popup : nullptr;
}

engine::GameObject* UIManager::PopupConfirmCreate() {
  // Positions count from zero, so 9 is the tenth entry of UIPrefab. Inserting, removing or moving
  // entries ahead of it changes which template is loaded.
  return CreatePopupAtOnce<OfType<UIPopupConfirm>>(9, UIPrefabNames::PopupConfirm, "PopupConfirmCreate");
}

engine::GameObject* UIManager::PopupOneAcceptCreate() {
  // Uses the same component as PopupConfirmCreate with another template, and needs a table of at
  // least 36 entries.
  return CreatePopupAtOnce<OfType<UIPopupConfirm>>(35, UIPrefabNames::UIPopupOneAccept, "PopupOneAcceptCreate");
}

engine::GameObject* UIManager::PopupPhotonPassword() {
  return CreatePopupAtOnce<NamedScreen>(25, UIPrefabNames::UIPhotonPopupEnterPassword, "PopupPhotonPassword");
}

void UIManager::SetColorPalette(ColorPalette colorPalette, const std::vector<engine::Ref<ui::Image>>& ImageList) {
  for (const UIColorList& entry : gUIController.uIColorLists) {
    if (entry.SetColorPalette != colorPalette) continue;
    for (const auto& image : ImageList) {
      if (ui::Image* i = image.get()) i->color = entry.color;
    }
  }
}

void UIManager::FittingScreenSize(int& width, int& height) {
  width = 0;
  height = 0;
  if (AppValueFlags* values = AppValueFlags::Held()) {
    width = values->ScreenWidth;
    height = values->ScreenHeight;
  }
  // One unusable side replaces both, so a stored width is never paired with a current height.
  if (width <= 0 || height <= 0) {
    width = device::Device::ScreenWidth();
    height = device::Device::ScreenHeight();
  }
}

void UIManager::CheckSafeArea() {
  engine::Transform* safeArea = transform().Find("SafeArea");
  safeAreaTransform = safeArea ? &safeArea->gameObject() : nullptr;
  int width = 0, height = 0;
  FittingScreenSize(width, height);
  // Half of the share left outside the safe width, in pixels for one side: with 94 and a width of
  // 1920, 6 * 0.5 * 1920 / 100 = 57.6.
  MarginWidth = (100 - ScreeenSafeRateWidth) * 0.5f * static_cast<float>(width) / 100;
  engine::Log::Info("Screen.safeArea.X->" + FloatText(MarginWidth));
}

void UIManager::CheckTabletMode() {
  int width = 0, height = 0;
  FittingScreenSize(width, height);
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
  engine::Log::Info("SceleScreenWitdhHeight->" + FloatText(aspect));
  // Narrower shapes such as 4:3 (1.33) scale by width alone; 16:9 (1.78) gets a blend of width and
  // height. A height of 0 gives aspect 0 and so counts as narrow.
  if (ui::CanvasScaler* scaler = canvasScaler.get()) scaler->matchWidthOrHeight = aspect < 1.68f ? 0.0f : 0.45f;
}

void UIManager::SetCanvasScaler(float scale) {
  int width = 0, height = 0;
  FittingScreenSize(width, height);
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
  // Only screens at least twice as wide as high take the caller's value: 2400 x 1080 (2.22) does,
  // while 1920 x 1080 (1.78) keeps its present setting.
  if (aspect < 2.0f) return;
  if (ui::CanvasScaler* scaler = canvasScaler.get()) scaler->matchWidthOrHeight = scale;
}

void UIManager::UIUpdateForGoldAndMoney() {
  // The bars are searched for on each call, so they need not register, and having none on screen
  // is no error.
  for (UITemplateTopBottom* bar : engine::FindObjectsOfType<UITemplateTopBottom>()) bar->UIUpdate();
}

void UIManager::UIUpdateGamePlayForUIAnimation() {
  for (UIScreenRefresh* screen : engine::FindObjectsOfType<UIScreenRefresh>()) screen->UIUpdateForUIAnimation(*this);
}

void UIManager::UIUpdateCarShop() {
  for (UIScreenRefresh* screen : engine::FindObjectsOfType<UIScreenRefresh>()) screen->UIUpdateCarShop();
}

void UIManager::UIReloadModificationWrap() { StartCoroutine(ReloadModificationWrap()); }

engine::Routine UIManager::ReloadModificationWrap() {
  // Clears the layer without an outro. The request after the pause is an ordinary one, dropped if
  // the layer is switching by then.
  UIDestroyPrefabTransform();
  co_await engine::WaitForSeconds(0.2);
  UICreatePrefabs(UIPrefabNames::UIModificationWrap);
}

void UIManager::UIPrefabStart(engine::GameObject& screen) {
  for (UIScreenRefresh* shown : screen.GetComponents<UIScreenRefresh>()) shown->UIPrefabStart();
}

engine::Routine UIManager::CheckLuckyWheelGiftOneTime() {
  // Runs on the caller's component: reach the managers through their Instance after waits.
  const AppValueFlags* flags = AppValueFlags::Held();
  if (!flags || !flags->LuckyWheelGiftOneTimeActive) co_return;
  const std::string key = AppValueNames::Held()->LuckyWheelGiftOneTime;
  // The key's presence alone marks the gift as given; its value is not read.
  if (prefs::PlayerPrefs::HasKey(key)) co_return;
  if (UIManager* manager = Instance.get()) manager->UIPopupCreatePrefabs(UIPrefabNames::LuckyWheel);
  // Leaves the popup time to load and open. If no wheel accepts the spin after this second,
  // nothing is stored and a later call can try again.
  co_await engine::WaitForSeconds(1);
  bool spun = false;
  for (UIScreenRefresh* screen : engine::FindObjectsOfType<UIScreenRefresh>()) {
    // Stops at the first screen that accepts, so one call gives one spin at most.
    if (screen->SpinGiftOneTime()) {
      spun = true;
      break;
    }
  }
  if (!spun) co_return;  // the wheel is not showing: the gift stays due
  // Written only after an accepted spin, so a wheel that did not show does not use up the gift.
  prefs::PlayerPrefs::SetString(key, "1");
  if (AppValueFlags* after = AppValueFlags::Held()) after->LuckyWheelGiftOneTimeActive = false;
}

engine::Routine UIManager::CreateAllUI() {
  engine::GameObject* layer = UIPrefabCreateTransform.get();
  engine::Transform* parent = layer ? &layer->transform() : nullptr;
  for (const UIPrefabs& entry : UIPrefab) {
    // An entry without a template gets an empty object under its own name instead.
    engine::GameObject* made = entry.prefab ? world().Instantiate(entry.prefab, parent)
                                            : &world().CreateObject(entry.name, parent);
    if (made) made->SetActive(false);
  }
  // The objects are all made before this point; the wait is also what makes the function a
  // coroutine.
  co_await engine::NextFrame{};
}
