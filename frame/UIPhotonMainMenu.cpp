/*
 * Draws the menu hub and turns its button taps into calls on the game's managers. OnEnable
 * repaints the screen through UIUpdate and SetLanguage, shows the chosen vehicle and then fills in
 * the region label; from then on Update keeps the status line and the connection-dependent buttons
 * current. A region choice runs from CreateServerSelectPrefabs, whose entries call
 * ServerSelectPrefab, which starts the change as a coroutine on this component. The helpers that
 * paint, open screens or show toasts test their pointer first, so a missing manager or an unlinked
 * field just drops that step.
 */
#include "frame/UIPhotonMainMenu.h"

#include <utility>
#include <vector>

#include "frame/AppValueNames.h"
#include "frame/AppValuePlayerRecord.h"
#include "frame/DailyRewardGate.h"
#include "frame/AutoQualityDetect.h"
#include "frame/DesignEvents.h"
#include "frame/MainMenuCommon.h"
#include "frame/MenuGarage.h"
#include "frame/MenuOnline.h"
#include "frame/MenuSignIn.h"
#include "frame/NotificationManager.h"
#include "frame/PlayerAvatarPicture.h"
#include "frame/PlayerSignIn.h"
#include "frame/UIManager.h"
#include "frame/UIToastMessageController.h"
#include "platform/device/Device.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "texts/LanguageManager.h"

namespace {

void SetText(const engine::Ref<ui::Text>& field, std::string value) {
  if (ui::Text* text = field.get()) text->text = std::move(value);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  // Update calls this each frame, so SetActive is reached only when the state really changes.
  if (engine::GameObject* o = object.get(); o && o->activeSelf() != shown) o->SetActive(shown);
}

void OpenScreen(UIPrefabNames id) {
  if (UIManager* manager = UIManager::Instance.get()) manager->UICreatePrefabs(id);
}

void OpenPopup(UIPrefabNames id) {
  if (UIManager* manager = UIManager::Instance.get()) manager->UIPopupCreatePrefabs(id);
}

void SendDesignEvent(const std::string& name) {
  if (DesignEvents* analytics = DesignEvents::Live()) analytics->AnalyticDiscover(name);
}

void Toast(ToastType type, std::string text) {
  if (UIToastMessageController* toasts = UIToastMessageController::Instance.get()) {
    toasts->ShowToast(type, std::move(text), engine::Color::Black());
  }
}

// Null without a language manager; callers test it and fall back to an empty text or leave their
// labels alone.
const LanguageManager* Texts() { return LanguageManager::Instance.get(); }

// OnEnable reads this key and SetMultiplayerButton writes it, so both must get it here. The
// literal stands in only while no notification manager exists.
std::string MultiplayerNewKey() {
  if (NotificationManager* notifications = NotificationManager::Instance.get()) {
    return notifications->MultiplayerButtonUIPhotonGamePlayText;
  }
  return "MultiplayerButtonUIPhotonGamePlay";
}

}  // namespace

// Ping below 300 is green, 300 to 449 yellow and 450 or more red, so 320 ms gives a yellow "PING =
// 320ms". Without a connection the other two arguments are ignored. The colour tags are part of
// the text, so the field has to render rich text.
std::string UIPhotonMainMenu::NetworkInfo(bool connected, int ping, int onlinePlayers) {
  if (!connected) return "NETWORK STATUS = <color=red>NOT CONNECTED</color>";
  const char* colour = ping < 300 ? "<color=green>PING = " : ping < 450 ? "<color=yellow>PING = " : "<color=red>PING = ";
  return colour + std::to_string(ping) + "ms</color>" +
         " | NETWORK STATUS = <color=green>CONNECTED</color> | ONLINE PLAYER = " + std::to_string(onlinePlayers);
}

void UIPhotonMainMenu::OnEnable() {
  MainMenuCommon::PrepareMenu();
  SetShown(ServerSelectScrollView, false);
  UIUpdate();
  ShowSelectedVehicle();

  MenuOnline* photon = MenuOnline::Live();
  std::vector<MenuOnline::RegionsDataClass>* regions = photon ? photon->GetRegionsList() : nullptr;
  // Until the service delivered its regions the label and the mark stay as designed.
  if (!regions) return;
  // The service knows its current region by code while the label needs a name, so the name is
  // looked up here. If no code matches, the name selected earlier stays and is what the label
  // shows.
  for (const MenuOnline::RegionsDataClass& region : *regions) {
    if (region.RegionCode == photon->MenuCurrentRegionCode()) photon->MenuSelectRegionName(region.RegionName);
  }
  SetText(ServerSelectText, photon->MenuSelectedRegionName());
  // The mark shows until the key exists, whatever its value; the first tap on the multiplayer
  // button creates it.
  SetShown(NotificationNew, !prefs::PlayerPrefs::HasKey(MultiplayerNewKey()));
}

// The region picker and the multiplayer button appear only with a connection, the login button
// only without one, so the two sets swap as the connection comes and goes.
void UIPhotonMainMenu::Update() {
  const MenuOnline* photon = MenuOnline::Live();
  const bool connected = photon && photon->MenuNetworkActive();
  SetShown(ServerSelectButtonGameobject, connected);
  SetShown(MultiplayerButton, connected);
  SetShown(LoginButton, !connected);
  // A true connected implies a non-null photon, which is why the ping and the player count are
  // read without another test.
  std::string line = connected ? NetworkInfo(true, photon->MenuPing(), photon->MenuPlayerCount()) : NetworkInfo(false, 0, 0);
  // A failed set-up says why here, not only in the log: the room servers' setting or connection,
  // and a refused sign-in, after which no connection is tried.
  if (!connected) {
    if (const std::string problem = photon ? photon->MenuConnectionProblem() : std::string(); !problem.empty()) {
      line.append(" | ").append(problem);
    }
    const MenuSignIn* signIn = MenuSignIn::Live();
    if (const std::string problem = signIn ? signIn->MenuSignInProblem() : std::string(); !problem.empty()) {
      line.append(" | ").append(problem);
    }
  }
  SetText(NetworkInfoText, std::move(line));
}

// The number comes from the button's binding and must be a value of UIPrefabNames; renumbering
// that enum would send bound buttons to other screens.
void UIPhotonMainMenu::UIChange(int screenId) { OpenScreen(static_cast<UIPrefabNames>(screenId)); }

void UIPhotonMainMenu::SetShowOnlyMyOwnVehicles(bool showMyGarage) {
  if (MenuGarage* garage = MenuGarage::Live()) garage->SetShowOnlyMyOwnVehicles(showMyGarage);
}

void UIPhotonMainMenu::SetPlayerAvatarButton() { OpenScreen(UIPrefabNames::UIPlayerProfileAvatar); }

void UIPhotonMainMenu::SetLuckyWheel() {
  SendDesignEvent("Counter_Button_LuckyWheel:");
  OpenPopup(UIPrefabNames::LuckyWheel);
}

void UIPhotonMainMenu::SetAchievement() { OpenPopup(UIPrefabNames::UIAchievements); }

// The tap counts as having seen the novelty even when offline: the key is written before the
// connection test, so the mark is gone at the next OnEnable that gets a region list.
void UIPhotonMainMenu::SetMultiplayerButton() {
  const std::string key = MultiplayerNewKey();
  if (NotificationManager* notifications = NotificationManager::Instance.get()) {
    notifications->SetSaveNewNotification(key, notifications->NotificationDisabled);
  } else {
    prefs::PlayerPrefs::SetString(key, "NotificationDisabled");
  }

  const MenuOnline* photon = MenuOnline::Live();
  if (!photon || !photon->MenuNetworkActive()) {
    Toast(ToastType::Short, Texts() ? Texts()->ToastLoginFailed : std::string());
    return;
  }
  // Only reached when connected, so a refused tap leaves the car standing in the menu.
  // ShowSelectedVehicle brings a car back when the menu is enabled again.
  if (MenuGarage* garage = MenuGarage::Live()) {
    if (engine::GameObject* model = garage->VehicleModel(garage->GetSelectVehicle())) model->SetActive(false);
  }
  OpenScreen(UIPrefabNames::UIPhotonShowRoom);
  SendDesignEvent("Counter_Button_Multiplayer:");
}

// Rebuilds the region list from nothing. The old entries go before the service is asked, so
// without regions the list ends up empty rather than stale.
void UIPhotonMainMenu::CreateServerSelectPrefabs() {
  engine::GameObject* content = ServerSelectContent.get();
  if (!content) return;
  const auto children = content->transform().Children();
  for (engine::Transform* child : children) world().Destroy(&child->gameObject());

  MenuOnline* photon = MenuOnline::Live();
  const std::vector<MenuOnline::RegionsDataClass>* regions = photon ? photon->GetRegionsList() : nullptr;
  if (!regions) return;

  auto addEntry = [this, content](const std::string& label, std::string code, bool best) {
    engine::GameObject* entry = world().Instantiate(ServerSelectPrefabButton, &content->transform());
    if (!entry) return;
    if (engine::Transform* first = entry->transform().GetChild(0)) {
      if (auto* text = first->gameObject().GetComponent<ui::Text>()) text->text = label;
    }
    if (auto* button = entry->GetComponent<ui::Button>()) {
      // The listener runs long after this method has returned, so the code, the flag and the label
      // are captured by value. Passing this component along ties the listener to it.
      button->onClick.AddListener(*this, [this, code = std::move(code), best, label] {
        ServerSelectPrefab(code, best, label);
      });
    }
  };
  // The list is the manager's and refilled by every call: copy before adding entries.
  const std::vector<MenuOnline::RegionsDataClass> list = *regions;
  for (const MenuOnline::RegionsDataClass& region : list) addEntry(region.RegionName, region.RegionCode, false);
  // The automatic choice comes last and is the only entry with the best-region flag set; it still
  // passes "eu" as its code.
  addEntry("Automatic", "eu", true);
}

// The name is remembered and shown at once, before the coroutine has changed anything. After
// "Automatic" the label keeps that word until OnEnable finds the current code in the list and
// replaces it with that region's name.
void UIPhotonMainMenu::ServerSelectPrefab(std::string regionCode, bool bestRegion, std::string regionName) {
  MenuOnline* photon = MenuOnline::Live();
  if (photon) photon->MenuSelectRegionName(regionName);
  SetText(ServerSelectText, regionName);
  if (photon) StartCoroutine(photon->SetRegionsChange(std::move(regionCode), bestRegion));
}

void UIPhotonMainMenu::ServerSelectButton() {}

void UIPhotonMainMenu::SetLoginButton() {
  Toast(ToastType::Medium, Texts() ? Texts()->ToastLoginPlayGames : std::string());
  if (PlayerSignIn* login = PlayerSignIn::Live()) login->AuthenticateGooglePlay();
}

void UIPhotonMainMenu::SetDailyReward() {
  // The gate is told before the popup is created, so the popup opens with the gate already set.
  if (DailyRewardGate* daily = DailyRewardGate::Live()) daily->AllowDailyRewardClose();
  OpenPopup(UIPrefabNames::DailyReward);
}

void UIPhotonMainMenu::SetDiscordButton() {
  SendDesignEvent("Counter_Button_Discord:");
  device::Device::OpenURL(AppValueNames::Held() ? AppValueNames::Held()->DiscordLink : std::string());
}

void UIPhotonMainMenu::SetGiftButton() {
  if (UIManager* manager = UIManager::Instance.get()) {
    // The scroll position has to be in place before the store screen is created, so that the store
    // can open at that section.
    manager->ScrollRectPositionValue = manager->ScrollRectPositionForADS;
    manager->UICreatePrefabs(UIPrefabNames::Store);
  }
  // UIUpdate reads this flag and hides the gift mark once it is true; the mark does not change at
  // this moment.
  if (NotificationManager* notifications = NotificationManager::Instance.get()) notifications->NotificationGift = true;
}

void UIPhotonMainMenu::UIUpdate() {
  MainMenuCommon::PaintGUISkin(gUISkin);
  SetLanguage();
  SetText(ComplatedCareerText, Texts() ? Texts()->ComplatedCareerText : std::string());
  if (AppValuePlayerRecord* values = AppValuePlayerRecord::Held()) {
    // The record is read before the avatar is drawn, so the picture follows the stored choice.
    values->PlayerDataGet();
    ShowPlayerAvatar(*AppValueNames::Held(), values->playerData, PlayerAvatarBG.get());
  }
  const NotificationManager* notifications = NotificationManager::Instance.get();
  SetShown(NotificationGift, !(notifications && notifications->NotificationGift));
}

// Without a language manager the four button labels keep their designed text, but the name, the
// season lines and the bar are still written.
void UIPhotonMainMenu::SetLanguage() {
  if (const LanguageManager* texts = Texts()) {
    SetText(CareerText, texts->CareerText);
    SetText(MultiplayerText, texts->MultiplayerText);
    SetText(GarageText, texts->GarageText);
    SetText(CarShopText, texts->CarShopText);
  }
  SetText(PlayerNameText, AppValuePlayerRecord::Held() ? AppValuePlayerRecord::Held()->playerData.name : std::string());
  SetText(SeasonText, MainMenuCommon::SeasonLine());
  SetText(ComplateText, MainMenuCommon::ComplateLine());
  // The bar takes a fraction, so 45 percent becomes 0.45; dividing by the float keeps an integer
  // percent from being cut to 0.
  if (ui::Image* bar = SeasonProgressBar.get()) bar->SetFillAmount(MainMenuCommon::SeasonPercent() / 100.0f);
}

// Two ways to the same result: in low device mode the selected model is loaded by a coroutine and
// the method ends there, otherwise the models are present and only their visibility is switched.
void UIPhotonMainMenu::ShowSelectedVehicle() {
  MenuGarage* garage = MenuGarage::Live();
  if (!garage) return;
  // After a card tap the garage keeps one model only, so the selection must be loaded too.
  if ((AutoQualityDetect::Instance && AutoQualityDetect::Instance->veryLowDeviceActive) || garage->LowDeviceModeActive()) {
    StartCoroutine(garage->LowDeviceVehicleChange(garage->GetSelectVehicle(), true));
    return;
  }
  MainMenuCommon::ShowOnlySelectedVehicle();
}
