#include "content/MainMenuTemplates.h"

#include <functional>
#include <string>
#include <utility>

#include "content/TemplateBuilder.h"
#include "frame/UIManager.h"
#include "frame/UIPhotonMainMenu.h"
#include "frame/UIPrefabNames.h"
#include "frame/UITemplateTopBottom.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

namespace content {
namespace {

// A menu button's parts, for the bars that recolour or rebind them.
struct MenuButton {
  engine::GameObject* object = nullptr;
  ui::Button* button = nullptr;
  ui::Image* image = nullptr;
};

MenuButton AddMenuButton(engine::GameObject& parent, const std::string& name, const engine::Object& owner,
                         std::function<void()> press) {
  engine::GameObject& object = AddBoundButton(parent, name, owner, std::move(press));
  return {&object, object.GetComponent<ui::Button>(), object.GetComponent<ui::Image>()};
}

// A menu button labelled by a text child named `labelName`.
MenuButton AddLabelledMenuButton(engine::GameObject& parent, const std::string& name, const std::string& labelName,
                                 engine::Ref<ui::Text>& label, const engine::Object& owner,
                                 std::function<void()> press) {
  MenuButton parts = AddMenuButton(parent, name, owner, std::move(press));
  label = &AddLabel(*parts.object, labelName);
  return parts;
}

// A small dot in the top right corner of the button it marks.
engine::GameObject& AddMark(engine::GameObject& parent, std::string name) {
  engine::GameObject& mark = Child(parent, std::move(name));
  PlaceAt(mark, {1, 1}, {24, 24}, {-8, -8});
  mark.AddComponent<ui::Image>();
  return mark;
}

// One entry of the region list: a button whose first child carries the region's name. The
// design closes the list view when an entry is chosen.
void BuildServerSelectEntry(engine::GameObject& root) {
  auto& button = root.AddComponent<ui::Button>();
  root.AddComponent<ui::Image>();
  AddLabel(root, "Text");
  ui::ScrollRect* list = root.GetComponentInParent<ui::ScrollRect>();
  if (!list) return;
  engine::Ref<engine::GameObject> view(&list->gameObject());
  button.onClick.AddListener(root, [view] {
    if (engine::GameObject* shown = view.get()) shown->SetActive(false);
  });
}

void BuildFullMenuBar(engine::GameObject& root) { BuildTemplateTopBottom(root); }

void BuildMainMenu(engine::GameObject& root) {
  AddAnimation(root, kScreenIntro, kScreenOutro);
  auto& menu = root.AddComponent<UIPhotonMainMenu>();
  engine::Ref<UIPhotonMainMenu> self(&menu);
  // Presses reach the menu through a handle: bound to the menu, skipped once it is gone.
  auto on = [self](void (UIPhotonMainMenu::*operation)()) {
    return [self, operation] {
      if (UIPhotonMainMenu* m = self.get()) (m->*operation)();
    };
  };
  ImageLists background{ColorPalette::DarkBlue, {}};
  ImageLists buttons{ColorPalette::Blue, {}};
  ImageLists highlights{ColorPalette::Orange, {}};
  ImageLists marks{ColorPalette::Red, {}};
  background.images.push_back(&root.AddComponent<ui::Image>());

  // The bar of the main menu: counters and the general buttons; the menu has its own avatar
  // and screen buttons.
  BuildTemplateTopBottom(root, MenuBarDesign{.NotificationActivedThisUI = true, .avatar = false, .navigation = false});

  // The player at the top left, the network at the top right, the modes above the bar at the
  // foot and the rewards down the right edge: the car stays in sight in the middle.
  engine::GameObject& player = Child(root, "PlayerInfo");
  // In the top bar's left end: the avatar disc, the name over the season line and its bar.
  static constexpr engine::Vector2 kPlayerInfo{820, kMenuBarHeight};
  PlaceAt(player, {0, 1}, kPlayerInfo, {24, 0});
  // A child's place is taken from its holder's pivot, the top left corner here.
  auto In = [](float x, float y) { return engine::Vector2{x + kPlayerInfo.x / 2, y - kPlayerInfo.y / 2}; };
  MenuButton avatar = AddMenuButton(player, "PlayerAvatarButton", menu, on(&UIPhotonMainMenu::SetPlayerAvatarButton));
  PlaceAt(*avatar.object, {0, 0.5f}, {96, 96}, In(0, 0));
  menu.PlayerAvatarBG = avatar.image;
  menu.PlayerNameText = &AddLabel(player, "PlayerNameText", 18);
  PlaceAt(menu.PlayerNameText->gameObject(), {0, 1}, {300, 54}, In(112, -6));
  menu.SeasonText = &AddLabel(player, "SeasonText");
  PlaceAt(menu.SeasonText->gameObject(), {0, 0}, {140, 44}, In(112, 8));
  menu.ComplateText = &AddLabel(player, "ComplateText");
  PlaceAt(menu.ComplateText->gameObject(), {0, 0}, {230, 44}, In(574, 8));
  menu.ComplatedCareerText = &AddLabel(player, "ComplatedCareerText");
  PlaceAt(menu.ComplatedCareerText->gameObject(), {0, 1}, {280, 44}, In(424, -10));
  engine::GameObject& seasonBar = Child(player, "SeasonProgressBar");
  PlaceAt(seasonBar, {0, 0}, {300, 14}, In(262, 23));
  menu.SeasonProgressBar = &seasonBar.AddComponent<ui::Image>();
  menu.SeasonProgressBar->SetFillAmount(0);
  highlights.images.push_back(menu.SeasonProgressBar.get());

  engine::GameObject& network = Child(root, "Network");
  constexpr engine::Vector2 kNetwork{620, 200};
  PlaceAt(network, {1, 1}, kNetwork, {-30, -kMenuBarHeight - 20});
  menu.NetworkInfoText = &AddLabel(network, "NetworkInfoText", 12);
  // A small pill at the top right, clear of the banners under the bar (placed from the
  // holder's top right pivot); the window puts the state's dot at its left.
  PlaceAt(menu.NetworkInfoText->gameObject(), {1, 1}, {520, 64}, {-kNetwork.x / 2, -kNetwork.y / 2 - 40});
  MenuButton region = AddMenuButton(network, "ServerSelectButton", menu, {});
  menu.ServerSelectButtonGameobject = region.object;
  menu.ServerSelectText = &AddLabel(*region.object, "ServerSelectText");
  menu.ServerSelectText->text = "Automatic";
  buttons.images.push_back(region.image);

  engine::GameObject& view = Child(network, "ServerSelectScrollView");
  auto& scroll = view.AddComponent<ui::ScrollRect>();
  scroll.horizontal = false;
  engine::GameObject& content = Child(view, "ServerSelectContent");
  scroll.content = &content;
  menu.ServerSelectScrollView = &view;
  menu.ServerSelectContent = &content;
  menu.ServerSelectPrefabButton = engine::MakePrefab("ServerSelectPrefabButton", BuildServerSelectEntry);
  engine::Ref<engine::GameObject> viewRef(&view);
  AddMenuButton(view, "ServerSelectCloseButton", menu, [viewRef] {
    if (engine::GameObject* shown = viewRef.get()) shown->SetActive(false);
  });
  // The region button opens the list view, then fills it; pressed again while the list is
  // open (the entry of the region it shows has its label too) it closes the list.
  region.button->onClick.AddListener(menu, [self, viewRef] {
    engine::GameObject* shown = viewRef.get();
    if (shown && shown->activeSelf()) {
      shown->SetActive(false);
      return;
    }
    if (shown) shown->SetActive(true);
    if (UIPhotonMainMenu* m = self.get()) m->CreateServerSelectPrefabs();
  });
  view.SetActive(false);
  // Until the status line runs the menu shows the disconnected state.
  region.object->SetActive(false);

  engine::GameObject& modes = Child(root, "Buttons");
  PlaceAt(modes, {0.5f, 0}, {1500, 150}, {-60, kMenuBarHeight + 30});
  auto& modeRow = modes.AddComponent<ui::LayoutGroup>();
  modeRow.wrap = false;
  modeRow.spacing = 24;
  MenuButton career = AddLabelledMenuButton(modes, "CareerButton", "CareerText", menu.CareerText, menu, [self] {
    if (UIPhotonMainMenu* m = self.get()) m->UIChange(static_cast<int>(UIPrefabNames::SelectMode));
  });
  highlights.images.push_back(career.image);
  SizeAt(*career.object, {440, 124});
  MenuButton multiplayer = AddLabelledMenuButton(modes, "MultiplayerButton", "MultiplayerText", menu.MultiplayerText,
                                              menu, on(&UIPhotonMainMenu::SetMultiplayerButton));
  menu.MultiplayerButton = multiplayer.object;
  engine::GameObject& newMark = AddMark(*multiplayer.object, "NotificationNew");
  menu.NotificationNew = &newMark;
  marks.images.push_back(newMark.GetComponent<ui::Image>());
  buttons.images.push_back(multiplayer.image);
  SizeAt(*multiplayer.object, {300, 100});
  multiplayer.object->SetActive(false);
  MenuButton login = AddMenuButton(modes, "LoginButton", menu, on(&UIPhotonMainMenu::SetLoginButton));
  menu.LoginButton = login.object;
  buttons.images.push_back(login.image);
  SizeAt(*login.object, {200, 100});
  MenuButton garage = AddLabelledMenuButton(modes, "GarageButton", "GarageText", menu.GarageText, menu, [self] {
    if (UIPhotonMainMenu* m = self.get()) {
      m->SetShowOnlyMyOwnVehicles(true);
      m->UIChange(static_cast<int>(UIPrefabNames::CarShop));
    }
  });
  buttons.images.push_back(garage.image);
  SizeAt(*garage.object, {280, 100});
  MenuButton shop = AddLabelledMenuButton(modes, "CarShopButton", "CarShopText", menu.CarShopText, menu, [self] {
    if (UIPhotonMainMenu* m = self.get()) {
      m->SetShowOnlyMyOwnVehicles(false);
      m->UIChange(static_cast<int>(UIPrefabNames::CarShop));
    }
  });
  buttons.images.push_back(shop.image);
  SizeAt(*shop.object, {300, 100});

  // Round icon buttons down the right edge, one under another.
  engine::GameObject& rewards = Child(root, "Rewards");
  PlaceAt(rewards, {1, 1}, {170, 690}, {-20, -kMenuBarHeight - 136});
  auto& column = rewards.AddComponent<ui::LayoutGroup>();
  column.vertical = true;
  column.spacing = 2;
  buttons.images.push_back(AddMenuButton(rewards, "LuckyWheelButton", menu, on(&UIPhotonMainMenu::SetLuckyWheel)).image);
  buttons.images.push_back(AddMenuButton(rewards, "BadgesButton", menu, on(&UIPhotonMainMenu::SetAchievement)).image);
  buttons.images.push_back(AddMenuButton(rewards, "DailyRewardButton", menu, on(&UIPhotonMainMenu::SetDailyReward)).image);
  MenuButton gift = AddMenuButton(rewards, "GiftButton", menu, on(&UIPhotonMainMenu::SetGiftButton));
  buttons.images.push_back(gift.image);
  engine::GameObject& giftMark = AddMark(*gift.object, "NotificationGift");
  menu.NotificationGift = &giftMark;
  marks.images.push_back(giftMark.GetComponent<ui::Image>());
  buttons.images.push_back(AddMenuButton(rewards, "DiscordButton", menu, on(&UIPhotonMainMenu::SetDiscordButton)).image);
  // Each a disc with its word under it.
  for (engine::Transform* side : rewards.transform().Children()) SizeAt(side->gameObject(), {120, 136});

  menu.gUISkin.imageLists = {background, buttons, highlights, marks};
}

}  // namespace

UITemplateTopBottom& BuildTemplateTopBottom(engine::GameObject& screenRoot, const MenuBarDesign& design) {
  engine::GameObject& root = Child(screenRoot, "TemplateTopBottom");
  auto& bar = root.AddComponent<UITemplateTopBottom>();
  bar.NotificationActivedThisUI = design.NotificationActivedThisUI;
  engine::Ref<UITemplateTopBottom> self(&bar);
  auto on = [self](void (UITemplateTopBottom::*operation)()) {
    return [self, operation] {
      if (UITemplateTopBottom* b = self.get()) (b->*operation)();
    };
  };
  const bool closePopups = design.insidePopup;
  auto toScreen = [closePopups](std::function<void()> press) {
    if (!closePopups) return press;
    return std::function<void()>([press = std::move(press)] {
      if (UIManager* m = UIManager::Instance.get()) m->UIPopupDestroyPrefabTransform();
      press();
    });
  };
  auto open = [self, toScreen](UIPrefabNames id) {
    return toScreen([self, id] {
      if (UITemplateTopBottom* b = self.get()) b->UIChange(static_cast<int>(id));
    });
  };
  ImageLists panels{ColorPalette::DarkBlue, {}};
  ImageLists buttons{ColorPalette::GreyBlue, {}};
  ImageLists moneyCounter{ColorPalette::Green, {}};
  ImageLists goldCounter{ColorPalette::Yellow, {}};
  ImageLists marks{ColorPalette::Red, {}};

  // The counters along the top of the screen, the screen buttons along its foot.
  engine::GameObject& top = Child(root, "Top");
  PlaceAt(top, {0.5f, 1}, {0, kMenuBarHeight});
  panels.images.push_back(&top.AddComponent<ui::Image>());
  // The avatar at the left end, the title in the middle, the car count and the balances at
  // the right end; a child's place is taken from the bar's pivot, its top edge.
  constexpr float kDown = -kMenuBarHeight / 2;
  if (design.avatar) {
    MenuButton avatar = AddMenuButton(top, "AvatarButton", bar, toScreen(on(&UITemplateTopBottom::SetPlayerAvatarButton)));
    PlaceAt(*avatar.object, {0, 0.5f}, {96, 96}, {24, kDown});
    bar.PlayerAvatarBG = avatar.image;
  }
  if (design.garageTitle) {
    bar.GarageTopText = &AddLabel(top, "GarageTopText", 18);
    PlaceAt(bar.GarageTopText->gameObject(), {0.5f, 0.5f}, {560, 70}, {0, kDown});
  }
  constexpr float kGap = 16, kEdge = 30, kCars = 150, kMoney = 250, kGold = 200;
  engine::GameObject& cars = Child(top, "CarHave");
  cars.AddComponent<ui::Image>();
  PlaceAt(cars, {1, 0.5f}, {kCars, 70}, {-(kEdge + kGold + kMoney + 2 * kGap), kDown});
  bar.CarHaveText = &AddLabel(cars, "CarHaveText", 26);
  MenuButton money = AddMenuButton(top, "MoneyButton", bar, toScreen(on(&UITemplateTopBottom::SetUIStoreForPelkMoney)));
  PlaceAt(*money.object, {1, 0.5f}, {kMoney, 70}, {-(kEdge + kGold + kGap), kDown});
  bar.MoneyCountText = &AddLabel(*money.object, "MoneyCountText", 26);
  NameBalance(*bar.MoneyCountText, kMoneyName);
  AddCurrencyIcon(*money.object, "MoneyIcon", false);
  moneyCounter.images.push_back(money.image);
  MenuButton gold = AddMenuButton(top, "GoldButton", bar, toScreen(on(&UITemplateTopBottom::SetUIStoreForRozoZiru)));
  PlaceAt(*gold.object, {1, 0.5f}, {kGold, 70}, {-kEdge, kDown});
  bar.RozoZiruCountText = &AddLabel(*gold.object, "RozoZiruCountText", 26);
  NameBalance(*bar.RozoZiruCountText, kGoldName);
  AddCurrencyIcon(*gold.object, "GoldIcon", true);
  goldCounter.images.push_back(gold.image);

  engine::GameObject& bottom = Child(root, "Bottom");
  PlaceAt(bottom, {0.5f, 0}, {0, kMenuBarHeight});
  panels.images.push_back(&bottom.AddComponent<ui::Image>());
  // The bar's scrollbar runs along its top edge, over the row of buttons.
  engine::GameObject& scrollbar = Child(bottom, "BottomScrollbar");
  PlaceAt(scrollbar, {0.5f, 1}, {240, 10}, {0, -2});
  bar.BottomScrollbar = &scrollbar.AddComponent<ui::Scrollbar>();
  engine::GameObject& row = Child(bottom, "Buttons");
  auto& line = row.AddComponent<ui::LayoutGroup>();
  line.wrap = false;
  line.spacing = 6;
  auto add = [&](std::string name, std::string labelName, engine::Ref<ui::Text>& label, std::function<void()> press) {
    MenuButton parts = AddLabelledMenuButton(row, std::move(name), std::move(labelName), label, bar, std::move(press));
    buttons.images.push_back(parts.image);
    return parts;
  };
  if (design.navigation) {
    add("MainMenuButton", "MainMenuText", bar.MainMenuText, open(UIPrefabNames::MainMenu));
    add("GarageButton", "GarageText", bar.GarageText, [self] {
      if (UITemplateTopBottom* b = self.get()) {
        b->SetShowOnlyMyOwnVehicles(true);
        b->SetGarageButton();
      }
    });
    add("CarShopButton", "CarShopText", bar.CarShopText, [self] {
      if (UITemplateTopBottom* b = self.get()) {
        b->SetShowOnlyMyOwnVehicles(false);
        b->UIChange(static_cast<int>(UIPrefabNames::CarShop));
      }
    });
    add("MultiplayerButton", "MultiplayerText", bar.MultiplayerText, on(&UITemplateTopBottom::SetMultiplayerButton));
    add("LuckyWheelButton", "LuckWheelText", bar.LuckWheelText, on(&UITemplateTopBottom::SetLuckyWheel));
    buttons.images.push_back(AddMenuButton(row, "DailyRewardButton", bar, on(&UITemplateTopBottom::SetDailyReward)).image);
    add("BadgesButton", "BadgesText", bar.BadgesText, on(&UITemplateTopBottom::SetBadgeButton));
  }
  MenuButton store = add("StoreButton", "StoreText", bar.StoreText, open(UIPrefabNames::Store));
  engine::GameObject& dot = AddMark(*store.object, "NotificationCircle");
  bar.NotificationCircle = &dot;
  marks.images.push_back(dot.GetComponent<ui::Image>());
  add("OtherGamesButton", "OtherGamesText", bar.OtherGamesText, on(&UITemplateTopBottom::SetOtherGames));
  add("SettingsButton", "SettingsText", bar.SettingsText, on(&UITemplateTopBottom::SettingsButton));
  buttons.images.push_back(AddMenuButton(row, "QuitButton", bar, on(&UITemplateTopBottom::QuitAplication)).image);
  // Each an icon over its short label.
  for (engine::Transform* item : row.transform().Children()) SizeAt(item->gameObject(), {158, 104});

  bar.gUISkin.imageLists = {panels, buttons, moneyCounter, goldCounter, marks};
  return bar;
}

void RegisterMainMenuTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate("UI/MainMenu", BuildMainMenu);
  store.RegisterTemplate("UI/TemplateTopBottom", BuildFullMenuBar);
}

}  // namespace content
