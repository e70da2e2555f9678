/*
 * Builds the object trees of two car shop screens and registers their builders with the resource
 * store. A builder gets a root object, puts the screen component on it, hangs named children under
 * it and stores them in the component's fields, through which the screen reaches its parts. The
 * button row and the low-device layer are templates over the screen type, so both screens share
 * them. Button images are gathered by colour in lists while the tree grows, and the lists go into
 * the screen's skin as the last step, so an image to be tinted has to be added before that.
 */
#include "content/CarShopTemplates.h"

#include <functional>
#include <string>
#include <utility>

#include "content/MainMenuTemplates.h"
#include "content/TemplateBuilder.h"
#include "frame/UIPrefabNames.h"
#include "frame/UITemplateTopBottom.h"
#include "garage/UICarShop.h"
#include "garage/UICarShopV2.h"
#include "garage/UICarShopVehicleCategoryButton.h"
#include "garage/UICarShopVehiclePrefab.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

namespace content {
namespace {

// The statistics card's own panel colour: the window draws it as the theme's panel.
constexpr engine::Color kStatsCardColour{0.08f, 0.1f, 0.18f, 1};

// As PlaceAt, with the pivot kept in the box's middle: boxes placed inside it are laid out
// from there.
ui::RectTransform& PlaceCentred(engine::GameObject& holder, engine::Vector2 at, engine::Vector2 size,
                                engine::Vector2 offset = {}) {
  // The offset is shifted by half the size so that it still measures to the box's edge although
  // the pivot sits in the middle. For a 200 x 44 box at {0, 1} with offset {24, -24} the position
  // becomes {124, -46}: its left edge is 24 in and its top 24 down. At {0.5, 0.5} the shift is
  // zero.
  ui::RectTransform& rect =
      PlaceAt(holder, at, size, {offset.x + (0.5f - at.x) * size.x, offset.y + (0.5f - at.y) * size.y});
  // Has to follow PlaceAt, so that the middle pivot is the one that stands; the half-size shift
  // above is only right with it.
  rect.pivot = {0.5f, 0.5f};
  return rect;
}

ui::Slider& AddBar(engine::GameObject& parent, std::string name) {
  return Child(parent, std::move(name)).AddComponent<ui::Slider>();
}

// The black overlay and the input blocker of one-car changes, both hidden until used.
template <class Screen>
void AddLowDeviceLayer(engine::GameObject& root, Screen& screen) {
  // Both builders call this after their other objects exist. The screen keeps the overlay as an
  // image, since its colour is what changes, and the blocker as an object to switch on and off.
  ui::Image& fade = AddImage(root, "LowDeviceFadeBG");
  fade.color = engine::Color::Clear();
  fade.gameObject().SetActive(false);
  screen.LowDeviceFadeBG = &fade;
  engine::GameObject& blocker = Child(root, "LowDeviceDonClickAnything");
  // Fully clear, so that the blocker covers the screen's parts without hiding them.
  blocker.AddComponent<ui::Image>().color = engine::Color::Clear();
  blocker.SetActive(false);
  screen.LowDeviceDonClickAnything = &blocker;
}

// The browsing and buying row both shop screens share; the second generation adds the rent
// button, hidden until a car can be rented.
template <class Screen>
void AddVehicleButtons(engine::GameObject& root, Screen& shop, ImageLists& buttons, ImageLists& highlights) {
  // The test depends on the template's type, so a screen without the field gives false instead of
  // an error, and the if constexpr blocks below drop the rent code for it. Giving a screen a
  // RentDriveButton field therefore also requires RentDriveText and SetRentDriveButton.
  constexpr bool kRents = requires { shop.RentDriveButton; };
  // The handlers run long after this function has returned, so they copy this pointer; it holds
  // for as long as the screen component lives.
  Screen* self = &shop;
  engine::GameObject& row = Child(root, "Buttons");
  // The row's lower edge stands 20 above the menu bar's height and its middle 75 higher. The
  // arrows are measured from that middle, so at 250 they sit 345 above the bar, 360 to either
  // side.
  PlaceCentred(row, {0.5f, 0}, {1500, 150}, {0, kMenuBarHeight + 20});
  // The arrows stand either side of the car, level with it.
  PlaceCentred(AddBoundButton(row, "PreviousVehicleButton", shop, [self] { self->UIVehicleChange(-1); }, &buttons),
               {0.5f, 0.5f}, {120, 120}, {-360, 250});
  PlaceCentred(AddBoundButton(row, "NextVehicleButton", shop, [self] { self->UIVehicleChange(1); }, &buttons),
               {0.5f, 0.5f}, {120, 120}, {360, 250});
  // The label goes into the text field passed in, and the returned button object is kept so that
  // the screen can show or hide it. This button joins the green highlights; the others that pass a
  // list here go to the blue one.
  shop.PlayButton = &AddLabelledButton(row, "PlayButton", "PlayText", shop.PlayText, shop,
                                       [self] { self->SetPlayButton(); }, &highlights);
  shop.OnlyRewardAdsButton = &AddLabelledButton(row, "OnlyRewardAdsButton", "WatchAdText", shop.WatchAdText, shop,
                                                [self] { self->SetOnlyRewardAdsButton(); }, &buttons);
  // No list is passed, so this button's image stays out of both colour lists; the screen gets hold
  // of it through BuyButtonGreenBG instead.
  engine::GameObject& buy =
      AddLabelledButton(row, "BuyButton", "BuyText", shop.BuyText, shop, [self] { self->SetBuyButton(); });
  shop.BuyButton = &buy;
  shop.BuyButtonGreenBG = buy.GetComponent<ui::Image>();
  shop.TestDriveButton = &AddLabelledButton(row, "TestDriveButton", "TestDriveText", shop.TestDriveText, shop,
                                            [self] { self->SetTestDriveButton(); }, &buttons);
  if constexpr (kRents) {
    shop.RentDriveButton = &AddLabelledButton(row, "RentDriveButton", "RentDriveText", shop.RentDriveText, shop,
                                              [self] { self->SetRentDriveButton(); }, &buttons);
  }
  shop.EngineStartStopButton =
      &AddLabelledButton(row, "EngineStartStopButton", "EngineStartStopText", shop.EngineStartStopText, shop,
                         [self] { self->SetEngineStartButton(); }, &buttons);
  shop.CustomizeButton = &AddLabelledButton(row, "CustomizeButton", "CustomizeText", shop.CustomizeText, shop,
                                            [self] { self->SetCustomizeButton(); }, &buttons);
  AddBoundButton(row, "CameraFreeButton", shop, [self] { self->SetCameraFreeButton(); }, &buttons);
  if constexpr (kRents) shop.RentDriveButton->SetActive(false);
}

// Builds one category tab, used as a prefab by BuildCarShop. Only the background is in the tab's
// skin, so applying the skin leaves the selection frame's colour alone.
void BuildCategoryTab(engine::GameObject& root) {
  auto& tab = root.AddComponent<UICarShopVehicleCategoryButton>();
  tab.SetButton = &root.AddComponent<ui::Button>();
  auto& background = root.AddComponent<ui::Image>();
  engine::GameObject& frame = Child(root, "SelectedBG");
  frame.AddComponent<ui::Image>();
  tab.SelectedBG = &frame;
  AddStateMark(root, frame);
  tab.VehicleCategoryText = &AddLabel(root, "VehicleCategoryText");
  tab.gUISkin.imageLists = {{ColorPalette::Blue, {&background}}};
}

// Builds one car's card for the list, used as a prefab by BuildCarShop. Button, background and
// card component all sit on the root, so the whole card is what gets pressed.
void BuildVehicleCard(engine::GameObject& root) {
  auto& card = root.AddComponent<UICarShopVehiclePrefab>();
  card.VehicleBGButton = &root.AddComponent<ui::Button>();
  card.VehicleBGButtonBG = &root.AddComponent<ui::Image>();
  engine::GameObject& frame = Child(root, "SelectedBG");
  frame.AddComponent<ui::Image>();
  card.SelectedBG = &frame;
  AddStateMark(root, frame);
  // A card of the shop's list: the window names the car in its upper part, its price with the
  // currency's coin after it below.
  SizeAt(root, {440, 120});
  // Each currency has a parent holding its text and coin, so a price can be switched off as a
  // whole. Both parents get the same place: showing the two together would print one price over
  // the other.
  engine::GameObject& money = AddObject(root, "RozoZiruParent", 90, -24);
  card.PriceRozoZiruText = &AddLabel(money, "PriceRozoZiruText", 18);
  card.PriceRozoZiruText->color = kMoneyColour;
  NamePrice(*card.PriceRozoZiruText, kMoneyUnit);
  AddCurrencyIcon(money, "MoneyIcon", false);
  card.RozoZiruParent = &money;
  engine::GameObject& gold = AddObject(root, "PelkMoneyParent", 90, -24);
  card.PricePelkMoneyText = &AddLabel(gold, "PricePelkMoneyText", 18);
  card.PricePelkMoneyText->color = kGoldColour;
  NamePrice(*card.PricePelkMoneyText, kGoldUnit);
  AddCurrencyIcon(gold, "GoldIcon", true);
  card.PelkMoneyParent = &gold;
  // The reverse of the category tab: the skin colours the selection frame, while the background is
  // left to the card through VehicleBGButtonBG.
  card.gUISkin.imageLists = {{ColorPalette::Orange, {frame.GetComponent<ui::Image>()}}};
}

// Builds the second generation's screen. The order matters in two places: the component has to
// exist before the buttons bind to it, and the skin is filled last, from lists the earlier steps
// have added to.
void BuildCarShop(engine::GameObject& root) {
  AddAnimation(root, kScreenIntro, kScreenOutro);
  auto& shop = root.AddComponent<UICarShopV2>();
  UICarShopV2* self = &shop;
  ImageLists background{ColorPalette::DarkBlue, {&root.AddComponent<ui::Image>()}};
  ImageLists buttons{ColorPalette::Blue, {}};
  ImageLists highlights{ColorPalette::Green, {}};

  shop.uiTemplateTopBottom = &BuildTemplateTopBottom(root);

  // Under the top bar the categories; the car's figures on the left, its card on the right,
  // its buttons above the bottom bar: the car itself in the middle.
  engine::GameObject& tabs = Child(root, "Categories");
  PlaceAt(tabs, {0.5f, 1}, {0, 110}, {0, -kMenuBarHeight - 15});
  AddBoundButton(tabs, "CategoryPreviousButton", shop, [self] { self->SetChangeUICarShopVehicleCategory(-1); }, &buttons);
  shop.UIVehicleCategoryListParent = &Child(tabs, "UIVehicleCategoryListParent");
  AddBoundButton(tabs, "CategoryNextButton", shop, [self] { self->SetChangeUICarShopVehicleCategory(1); }, &buttons);
  // No tab or card is made here. The screen receives the two prefabs and the two parents, and the
  // lists stay empty until it fills them.
  shop.UICarShopVehicleCategoryButton = engine::MakePrefab("UICarShopVehicleCategoryButton", BuildCategoryTab);
  shop.UICarShopVehiclePrefab = engine::MakePrefab("UICarShopVehiclePrefab", BuildVehicleCard);
  shop.VehicleListsParent = &Child(root, "VehicleListsParent");
  // The cars one under another, scrolled in their box beside the car.
  PlaceAt(*shop.VehicleListsParent, {1, 0.5f}, {460, 540}, {-30, 0});
  // One object is the box, the scrolled content and the column of cards at once, so cards have to
  // be put directly under VehicleListsParent.
  auto& list = shop.VehicleListsParent->AddComponent<ui::ScrollRect>();
  list.horizontal = false;
  list.content = shop.VehicleListsParent.get();
  // Cards are 120 high and 8 apart: four take 504 of the box's 540, and a fifth would start at 512
  // and be cut off, which is where scrolling comes in.
  auto& cards = shop.VehicleListsParent->AddComponent<ui::LayoutGroup>();
  cards.vertical = true;
  cards.spacing = 8;

  // The figures on a card of their own: the category's chip at its top, then one row a
  // figure, its name at the left, its value at the right and its bar under both.
  engine::GameObject& info = Child(root, "CarInfo");
  PlaceCentred(info, {0, 0.5f}, {480, 420}, {30, 40});
  info.AddComponent<ui::Image>().color = kStatsCardColour;
  shop.VehicleCategoryText = &AddLabel(info, "VehicleCategoryText", 18);
  PlaceCentred(shop.VehicleCategoryText->gameObject(), {0, 1}, {200, 44}, {24, -24});
  engine::GameObject& newMark = Child(info, "NotificationNew");
  newMark.AddComponent<ui::Image>();
  PlaceCentred(newMark, {1, 1}, {24, 24}, {-24, -34});
  shop.NotificationNew = &newMark;
  // Top edge of the next row, measured down from the card's top. Four rows start at -92, -170,
  // -248 and -326, and the last ends at -400, leaving 20 of the card's 420. A fifth row would need
  // a taller card.
  float rowTop = -92;
  // Adds one row and fills the three fields passed by reference. It moves rowTop on by itself, so
  // the order of the calls is the order on the card. In the 432 x 74 row the name and value take
  // 300 and 130 side by side, and the 30 high bar leaves 8 free under them.
  auto statistic = [&](const char* name, engine::Ref<ui::Text>& label, engine::Ref<ui::Text>& value,
                       engine::Ref<ui::Slider>& bar) {
    engine::GameObject& row = Child(info, name);
    PlaceCentred(row, {0.5f, 1}, {432, 74}, {0, rowTop});
    rowTop -= 78;
    label = &AddLabel(row, std::string(name) + "Text", 18);
    PlaceCentred(label->gameObject(), {0, 1}, {300, 36});
    value = &AddLabel(row, std::string(name) + "InfoText", 18);
    PlaceCentred(value->gameObject(), {1, 1}, {130, 36});
    bar = &AddBar(row, std::string(name) + "Slider");
    PlaceCentred(bar->gameObject(), {0.5f, 0}, {432, 30});
  };
  statistic("Speed", shop.SpeedText, shop.SpeedInfoText, shop.SpeedSlider);
  statistic("Acceleration", shop.AccelerationText, shop.AccelerationInfoText, shop.AccelerationSlider);
  statistic("Torque", shop.TorqueText, shop.TorqueInfoText, shop.TorqueSlider);
  statistic("Control", shop.ControlText, shop.ControlInfoText, shop.ControlSlider);
  // Of the four headings, only this one is given its words in this function.
  shop.TorqueText->text = "TORQUE";

  AddVehicleButtons(root, shop, buttons, highlights);

  AddLowDeviceLayer(root, shop);
  // The braces copy the lists as they stand, so a button added to them after this line would not
  // reach the skin.
  shop.gUISkin.imageLists = {background, buttons, highlights};
}

// Builds the first generation's screen with the same steps and helpers as BuildCarShop. It has no
// category tabs, car list or torque row, and apart from the shared button row it places nothing
// itself.
void BuildFirstGenerationCarShop(engine::GameObject& root) {
  AddAnimation(root, kScreenIntro, kScreenOutro);
  auto& shop = root.AddComponent<UICarShop>();
  ImageLists background{ColorPalette::DarkBlue, {&root.AddComponent<ui::Image>()}};
  ImageLists buttons{ColorPalette::Blue, {}};
  ImageLists highlights{ColorPalette::Green, {}};

  shop.uiTemplateTopBottom = &BuildTemplateTopBottom(root);

  engine::GameObject& info = Child(root, "CarInfo");
  shop.VehicleCategoryText = &AddLabel(info, "VehicleCategoryText");
  engine::GameObject& newMark = Child(info, "NotificationNew");
  newMark.AddComponent<ui::Image>();
  shop.NotificationNew = &newMark;
  engine::GameObject& speed = Child(info, "Speed");
  shop.SpeedText = &AddLabel(speed, "SpeedText");
  shop.SpeedInfoText = &AddLabel(speed, "SpeedInfoText");
  shop.KMText = &AddLabel(speed, "KMText");
  shop.SpeedSlider = &AddBar(speed, "SpeedSlider");
  engine::GameObject& acceleration = Child(info, "Acceleration");
  shop.AccelerationText = &AddLabel(acceleration, "AccelerationText");
  shop.AccelerationInfoText = &AddLabel(acceleration, "AccelerationInfoText");
  shop.AccelerationSlider = &AddBar(acceleration, "AccelerationSlider");
  engine::GameObject& control = Child(info, "Control");
  shop.ControlText = &AddLabel(control, "ControlText");
  shop.ControlInfoText = &AddLabel(control, "ControlInfoText");
  shop.ControlSlider = &AddBar(control, "ControlSlider");

  // One text serves both currencies here: the money and gold backgrounds are separate objects, so
  // either can be shown beside the same price.
  engine::GameObject& price = Child(root, "PriceInfo");
  shop.PriceInfo = &price;
  engine::GameObject& money = Child(price, "MoneyBG");
  money.AddComponent<ui::Image>();
  shop.MoneyBG = &money;
  NamePicture(money, kMoneyName);
  engine::GameObject& gold = Child(price, "GoldBG");
  gold.AddComponent<ui::Image>();
  shop.GoldBG = &gold;
  NamePicture(gold, kGoldName);
  shop.CarPriceText = &AddLabel(price, "CarPriceText");

  AddVehicleButtons(root, shop, buttons, highlights);

  AddLowDeviceLayer(root, shop);
  shop.gUISkin.imageLists = {background, buttons, highlights};
}

}  // namespace

// Hands over the builders under their paths. The first path is made from the enumerator's name, so
// renaming CarShop in UIPrefabNames moves the template; the second is a constant shared with the
// screen table.
void RegisterCarShopTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate("UI/" + std::string(engine::EnumName(UIPrefabNames::CarShop)), BuildCarShop);
  store.RegisterTemplate(std::string(FirstGenerationCarShopPath), BuildFirstGenerationCarShop);
}

}  // namespace content
