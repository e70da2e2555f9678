/*
 * Builds the store, badge and popup templates together with the data behind them, and registers
 * each builder under a path. A screen builder creates widgets below its root, points the
 * controller component's fields at them, connects buttons to controller methods, and finally
 * groups images by palette colour for the skin. Button listeners hold a Ref to the controller and
 * test it before each call. One badge table supplies both the achievement dataset and the badge
 * sprites, so the two stay in step.
 */
#include "content/StoreAndBadgeTemplates.h"

#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/MainMenuTemplates.h"
#include "content/TemplateBuilder.h"
#include "frame/ColorPalette.h"
#include "frame/GUISkin.h"
#include "frame/GameSettings.h"
#include "frame/UIPrefabNames.h"
#include "platform/engine/Asset.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"
#include "services/AchievementButton.h"
#include "services/AchievementManager.h"
#include "services/PurchaserIAPStore.h"
#include "services/UIAchievements.h"
#include "services/UIPopupDailyAdLimit.h"
#include "services/UIPopupDirectStore.h"
#include "services/UIStore.h"

namespace content {
namespace {

// The flag and the reward have to be changed together: gold rows pay between 0 and 500, the others
// between 2500 and 50000, so flipping the flag alone changes the scale of the reward.
struct BadgeDefault {
  AchievementsID id;
  int target;
  bool gold;
  int reward;
};

// Targets as the badge descriptions name them. Signing in is its own reward: the online badge
// pays nothing.
constexpr BadgeDefault kBadges[] = {
    {AchievementsID::BadgeOnline, 1, true, 0},
    {AchievementsID::BadgeEnthusiastic, 1, false, 2500},
    {AchievementsID::BadgeExperienced, 1, true, 25},
    {AchievementsID::BadgeMasterDriver, 10, true, 25},
    {AchievementsID::BadgeCarrier, 1, false, 10000},
    {AchievementsID::BadgeVIPTaxi, 1, false, 10000},
    {AchievementsID::BadgeSplendidDriver, 1, false, 10000},
    {AchievementsID::BadgeCartel, 1, false, 10000},
    {AchievementsID::BadgeFlashyPattern, 1, false, 5000},
    {AchievementsID::BadgeBellicose, 1, false, 5000},
    {AchievementsID::BadgeZombie, 1, true, 50},
    {AchievementsID::BadgeFlag, 1, true, 50},
    {AchievementsID::BadgeKing, 1, true, 50},
    {AchievementsID::BadgeProfessional, 1, true, 50},
    {AchievementsID::BadgeMaster, 1, true, 50},
    {AchievementsID::BadgeSparekey, 1, false, 5000},
    {AchievementsID::BadgeVehicleCollector, 10, true, 50},
    {AchievementsID::BadgeStorePerson, 25, true, 25},
    {AchievementsID::BadgeHighPassion, 5, false, 15000},
    {AchievementsID::BadgeClassDrive, 5, false, 15000},
    {AchievementsID::BadgeSportsman, 5, false, 15000},
    {AchievementsID::BadgePassionate, 5, false, 15000},
    {AchievementsID::BadgeClassical, 1, false, 5000},
    {AchievementsID::BadgeCool, 5, false, 15000},
    {AchievementsID::BadgeUninhibited, 35, true, 100},
    {AchievementsID::BadgeGoldBusiness, 2000, false, 50000},
    {AchievementsID::BadgePelkClass, 1000000, true, 200},
    {AchievementsID::BadgeStable, 7, true, 50},
    {AchievementsID::BadgeInvincible, 1, true, 500},
};

// The dataset is generated anew for each manager that is built, straight from the badge table.
void BuildAchievementManager(engine::GameObject& root) {
  root.AddComponent<AchievementManager>().saveAchievementDataset = DefaultAchievementDataset();
}

void BuildPurchaserIAPStore(engine::GameObject& root) {
  auto& holder = root.AddComponent<PurchaserIAPStore>();
  using List = SocialAndRewardedVideoList;
  // Links are read from GameSettings when this builder runs, not at registration, so the settings
  // have to be available by then. The rewarded video entry has no page to open and carries an
  // empty link.
  holder.socialAndRewardedVideo = {
      {List::RewardedVideo, false, "", 5, 5, 2500},
      {List::Instagram, false, GameSettings::Get("InstagramLink"), 0, 10, 5000},
      {List::Youtube, false, GameSettings::Get("YoutubeLink"), 0, 10, 5000},
      {List::Twitter, false, GameSettings::Get("TwitterLink"), 0, 10, 5000},
  };
}

// One social card: header, second header line, link line, both rewards and the button.
// A store card, wide enough for its link at the least text size in a small window.
constexpr engine::Vector2 kStoreCardSize{860, 330};

// A card's two rewards side by side, each its amount with the currency's coin after it.
engine::GameObject& RewardRow(engine::GameObject& card, const std::string& name) {
  // Wrapping is turned off so that both amounts and their coins stay on one line. The row is
  // filled by later calls to Reward, and the order of those calls is the order along the line.
  engine::GameObject& row = AddObject(card, name);
  auto& line = row.AddComponent<ui::LayoutGroup>();
  line.wrap = false;
  line.spacing = 8;
  return row;
}
// Adds two siblings to the row, the amount first and then its coin. Calling it for gold and then
// for money gives gold amount, gold coin, money amount, money coin. The one flag picks unit,
// colour and icon, so these can't disagree. The returned text is what the store keeps, to write
// the number later.
ui::Text& Reward(engine::GameObject& row, const std::string& name, bool gold) {
  ui::Text& amount = AddText(row, name, 0, 0);
  NamePrice(amount, gold ? kGoldUnit : kMoneyUnit);
  amount.color = gold ? kGoldColour : kMoneyColour;
  SizeAt(AddCurrencyIcon(row, name + "Coin", gold).gameObject(), {28, 28});
  return amount;
}

// Pointers to UIStore members let one loop in BuildStore fill different fields for each social
// card. The text members share one type, so two swapped entries still compile and simply send a
// text to the wrong widget; keep the initialisers in the order declared here.
struct SocialCardParts {
  engine::Ref<ui::Text> UIStore::*header;
  engine::Ref<ui::Text> UIStore::*headerTwo;
  engine::Ref<ui::Text> UIStore::*linkInfo;
  engine::Ref<ui::Text> UIStore::*gold;
  engine::Ref<ui::Text> UIStore::*money;
  engine::Ref<ui::Text> UIStore::*buttonText;
  void (UIStore::*press)();
};

// Creates the controller first, then the cards, binding each widget to its UIStore field as it is
// made. The skin lists come last because they need the images gathered from all the cards.
void BuildStore(engine::GameObject& root) {
  ui::UIAnimation& animation = AddAnimation(root, kScreenIntro, kScreenOutro);
  ui::Image& background = root.AddComponent<ui::Image>();
  auto& store = root.AddComponent<UIStore>();
  engine::Ref<UIStore> self(&store);
  // The controller's finish action waits for the end of the intro animation. The listener captures
  // a Ref instead of a plain reference, so it does nothing once the store component is gone.
  animation.onIntroEnd.AddListener(root, [self] {
    if (UIStore* s = self.get()) s->UIAnimationFinishAction();
  });
  BuildTemplateTopBottom(root);

  store.EarnFreeText = &AddText(root, "EarnFreeText", 0, 380, kTitleSize);
  // The cards in two rows of two between the bars, each its texts one under another.
  auto& view = AddObject(root, "GeneralScrollView", 0, -40);
  // The size fits the grid exactly enough: two cards of 860 plus 16 spacing take 1736 of the 1760
  // width, and two rows of 330 plus 16 take 676 of the 700 height. Larger cards or spacing would
  // break the two-by-two arrangement.
  SizeAt(view, {1760, 700});
  auto& scroll = view.AddComponent<ui::ScrollRect>();
  scroll.vertical = false;
  auto& content = AddObject(view, "Content");
  content.AddComponent<ui::LayoutGroup>().spacing = 16;
  scroll.content = &content;
  // Makes an empty card whose own layout group stacks its children, so texts appear in the order
  // they are added. The x values passed in are 400 apart while a card is 860 wide, so it is the
  // layout group on the content object that keeps cards from overlapping.
  auto card = [](engine::GameObject& parent, const std::string& name, float x) -> engine::GameObject& {
    auto& object = AddObject(parent, name, x, 0);
    SizeAt(object, kStoreCardSize);
    auto& lines = object.AddComponent<ui::LayoutGroup>();
    lines.vertical = true;
    lines.spacing = 6;
    return object;
  };
  store.GeneralScrollView = &scroll;

  // Both lists grow as cards are built and are copied into the skin at the end; a card or button
  // that is not pushed here gets no palette colour from it.
  std::vector<engine::Ref<ui::Image>> cards;
  std::vector<engine::Ref<ui::Image>> buttons;
  // Turns a UIStore method into a click handler. The inner lambda copies self and press because it
  // outlives this function; root is captured by reference just for the bind calls made while
  // building.
  auto bind = [&root, self](ui::Button& button, void (UIStore::*press)()) {
    button.onClick.AddListener(root, [self, press] {
      if (UIStore* s = self.get()) (s->*press)();
    });
  };

  // The video card is built by hand because it has three info lines and no link, so it doesn't fit
  // the social card table. It goes in first, ahead of the social cards.
  auto& video = card(content, "RewardedVideoCard", -600);
  cards.push_back(&video.AddComponent<ui::Image>());
  store.WatchADAndWinText = &AddText(video, "WatchADAndWinText", 0, 200, kTitleSize);
  store.IAPAdInfoText = &AddText(video, "IAPAdInfoText", 0, 120);
  store.IAPAdInfoTwoText = &AddText(video, "IAPAdInfoTwoText", 0, 80);
  store.IAPAdInfoThreeText = &AddText(video, "IAPAdInfoThreeText", 0, 40);
  engine::GameObject& videoRewards = RewardRow(video, "IAPADRewards");
  store.IAPADRozoZiruCountText = &Reward(videoRewards, "IAPADRozoZiruCountText", true);
  store.IAPADPelkMoneyCountText = &Reward(videoRewards, "IAPADPelkMoneyCountText", false);
  ButtonParts watch = AddButton(video, "IAPWatchRewardedADSButton", 0, -160);
  store.IAPADWatchRewardedADSText = &AddText(watch.object, "IAPADWatchRewardedADSText", 0, 0);
  bind(watch.button, &UIStore::SetIAPWatchRewardedADSButton);
  buttons.push_back(&watch.image);
  // Together with the pushes in the loop below, this gives the order rewarded video, Instagram,
  // Youtube, Twitter, the same as the entries in BuildPurchaserIAPStore.
  store.UIMainGameobjectLists.push_back(&video);

  struct Card {
    const char* name;
    SocialCardParts parts;
  };
  // The name is the prefix of the object names in a card: "Youtube" yields "YoutubeCard",
  // "YoutubeHeaderText", "YoutubeRewards", "YoutubeButton" and so on.
  const Card socials[] = {
      {"Instagram",
       {&UIStore::InstagramHeaderText, &UIStore::InstagramHeaderTwoText, &UIStore::InstagramLinkInfoText,
        &UIStore::InstagramRozoZiruCountText, &UIStore::InstagramPelkMoneyCountText, &UIStore::InstagramFollowUsText,
        &UIStore::SetIAPInstagramButton}},
      {"Youtube",
       {&UIStore::YoutubeHeaderText, &UIStore::YoutubeHeaderTwoText, &UIStore::YoutubeLinkInfoText,
        &UIStore::YoutubeRozoZiruCountText, &UIStore::YoutubePelkMoneyCountText, &UIStore::YoutubeSubsribeText,
        &UIStore::SetIAPYoutubeButton}},
      {"Twitter",
       {&UIStore::TwitterHeaderText, &UIStore::TwitterHeaderTwoText, &UIStore::TwitterLinkInfoText,
        &UIStore::TwitterRozoZiruCountText, &UIStore::TwitterPelkMoneyCountText, &UIStore::TwitterFollowUsText,
        &UIStore::SetIAPTwitterButton}},
  };
  float x = -200;
  for (const Card& social : socials) {
    const std::string n = social.name;
    auto& holder = card(content, n + "Card", x);
    cards.push_back(&holder.AddComponent<ui::Image>());
    // Member access binds tighter than the pointer-to-member operator, so social.parts.header is
    // read first and then applied to store. For the first row this assigns
    // store.InstagramHeaderText.
    store.*social.parts.header = &AddText(holder, n + "HeaderText", 0, 200, kTitleSize);
    store.*social.parts.headerTwo = &AddText(holder, n + "HeaderTwoText", 0, 150);
    store.*social.parts.linkInfo = &AddText(holder, n + "LinkInfoText", 0, 90);
    engine::GameObject& rewards = RewardRow(holder, n + "Rewards");
    store.*social.parts.gold = &Reward(rewards, n + "RozoZiruCountText", true);
    store.*social.parts.money = &Reward(rewards, n + "PelkMoneyCountText", false);
    ButtonParts press = AddButton(holder, n + "Button", 0, -160);
    store.*social.parts.buttonText = &AddText(press.object, n + "ButtonText", 0, 0);
    bind(press.button, social.parts.press);
    buttons.push_back(&press.image);
    store.UIMainGameobjectLists.push_back(&holder);
    x += 400;
  }

  // Pointers to images are stored here, so this has to follow the loop; assigned earlier, the
  // lists would lack the social cards and their buttons.
  store.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::GreyBlue, cards},
      {ColorPalette::Green, buttons},
  };
}

// A notice with one way out: the close button is the single control, and it calls the controller's
// CloseButton. Title and body are bound to fields for the controller to fill, whereas the "X" is
// fixed text with no field.
void BuildDailyAdLimit(engine::GameObject& root) {
  AddAnimation(root, kScreenIntro, kScreenOutro);
  ui::Image& background = root.AddComponent<ui::Image>();
  auto& popup = root.AddComponent<UIPopupDailyAdLimit>();
  // Title, body and button close together: a card sized to what it says.
  popup.WarningText = &AddText(root, "WarningText", 0, 150, kTitleSize);
  popup.DailyAdLimitDescriptionText = &AddText(root, "DailyAdLimitDescriptionText", 0, 30);
  // The body wraps inside the card.
  SizeAt(popup.DailyAdLimitDescriptionText->gameObject(), {1100, 170});
  ButtonParts close = AddButton(root, "CloseButton", 0, -110);
  AddText(close.object, "CloseLabel", 0, 0, kBodySize, "X");
  engine::Ref<UIPopupDailyAdLimit> self(&popup);
  close.button.onClick.AddListener(root, [self] {
    if (UIPopupDailyAdLimit* p = self.get()) p->CloseButton();
  });
  popup.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::Orange, {&close.image}},
  };
}

// Offers two exits, each with its own controller method: accept calls SetAcceptButton and the
// corner mark calls SetCloseButton. Their images go into separate palette groups, so the two
// choices differ in colour.
void BuildDirectStore(engine::GameObject& root) {
  AddAnimation(root, kScreenIntro, kScreenOutro);
  ui::Image& background = root.AddComponent<ui::Image>();
  auto& popup = root.AddComponent<UIPopupDirectStore>();
  engine::Ref<UIPopupDirectStore> self(&popup);
  popup.InsufficientBalanceText = &AddText(root, "InsufficientBalanceText", 0, 150, kTitleSize);
  popup.VisitTheStoreDescriptionText = &AddText(root, "VisitTheStoreDescriptionText", 0, 30);
  // The body wraps inside the card.
  SizeAt(popup.VisitTheStoreDescriptionText->gameObject(), {1100, 170});
  ButtonParts accept = AddButton(root, "AcceptButton", 0, -110);
  popup.VisitTheStoreText = &AddText(accept.object, "VisitTheStoreText", 0, 0);
  accept.button.onClick.AddListener(root, [self] {
    if (UIPopupDirectStore* p = self.get()) p->SetAcceptButton();
  });
  // The close mark at the card's top right corner.
  ButtonParts close = AddButton(root, "CloseButton", 500, 150);
  AddText(close.object, "CloseLabel", 0, 0, kBodySize, "X");
  close.button.onClick.AddListener(root, [self] {
    if (UIPopupDirectStore* p = self.get()) p->SetCloseButton();
  });
  popup.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::Green, {&accept.image}},
      {ColorPalette::Red, {&close.image}},
  };
}

// One badge entry: highlight, picture, name and progress fill on a button.
void BuildAchievementEntry(engine::GameObject& root) {
  // The component sits on the entry's root and holds references to that entry's own widgets, so
  // code that creates an entry can fill it through this component without searching for children
  // by name.
  auto& entry = root.AddComponent<AchievementButton>();
  // A card of the grid: the badge's picture at the left, its name and progress beside it (the
  // window writes the count and the reward under the bar).
  SizeAt(root, {340, 220});
  root.AddComponent<ui::Image>();
  entry.AchievementButtonGameobject = &root.AddComponent<ui::Button>();
  auto& highlight = AddObject(root, "SelectedBG", -125, 70);
  SizeAt(highlight, {64, 72});
  highlight.AddComponent<ui::Image>();
  // The mark is a child of the highlight, so it moves with it and is shown or hidden along with
  // it.
  AddText(highlight, "SelectedMark", 0, 0, kBodySize, ">");
  entry.SelectedBG = &highlight;
  AddStateMark(root, highlight);
  auto& sprite = AddObject(root, "AchievementSprite", -100, 10);
  SizeAt(sprite, {110, 110});
  entry.AchievementSprite = &sprite.AddComponent<ui::Image>();
  entry.AchievementNameText = &AddText(root, "AchievementNameText", 60, 62);
  SizeAt(entry.AchievementNameText->gameObject(), {200, 64});
  auto& fillObject = AddObject(root, "AchievementFillAmount", 60, 22);
  SizeAt(fillObject, {200, 14});
  auto& fill = fillObject.AddComponent<ui::Image>();
  // Starts empty, so an entry shows no progress until a real value is written.
  fill.SetFillAmount(0);
  entry.AchievementFillAmount = &fill;
}

// Lays out a scrolling list beside a detail panel. The list starts without entries: the screen is
// given the entry prefab and the content object to put instances in. The panel's texts and bars
// are likewise blank until the controller writes them.
void BuildAchievements(engine::GameObject& root) {
  AddAnimation(root, kScreenIntro, kScreenOutro);
  ui::Image& background = root.AddComponent<ui::Image>();
  auto& screen = root.AddComponent<UIAchievements>();
  engine::Ref<UIAchievements> self(&screen);
  screen.AchievementsText = &AddText(root, "AchievementsText", 0, 420, kTitleSize);
  ButtonParts close = AddButton(root, "CloseButton", 760, 420);
  AddText(close.object, "CloseLabel", 0, 0, kBodySize, "X");
  close.button.onClick.AddListener(root, [self] {
    if (UIAchievements* s = self.get()) s->SetCloseButton();
  });

  // The list on the left, the chosen badge's panel on the right.
  auto& view = AddObject(root, "AchievementsScrollView", -430, -40);
  // Two cards of 340 with 20 spacing take 700 of the 740 width, and a third would need 1060, which
  // gives two a row. Centred at -430, the view spans -800 to -60, and the panel, 700 wide at 430,
  // spans 80 to 780, leaving a gap between them.
  SizeAt(view, {740, 760});
  auto& scroll = view.AddComponent<ui::ScrollRect>();
  // Rows are added downwards, so just vertical scrolling is left on, the opposite of the store's
  // view.
  scroll.horizontal = false;
  auto& content = AddObject(view, "AchievementsContent");
  // Two cards a row.
  content.AddComponent<ui::LayoutGroup>().spacing = 20;
  // The scroll view and the screen share this one object, so entries the screen places in it
  // scroll with the list.
  scroll.content = &content;
  screen.AchievementsContent = &content;
  // The prefab is made again on each build of this screen. Entries made from it are not covered by
  // the skin lists below, which name just the images created in this function.
  screen.AchievementButton = engine::MakePrefab("AchievementButton", BuildAchievementEntry);

  auto& detail = AddObject(root, "SelectedAchievement", 430, -40);
  SizeAt(detail, {700, 760});
  ui::Image& pane = detail.AddComponent<ui::Image>();
  auto& picture = AddObject(detail, "SelectedAchievementSprite", 0, 230);
  SizeAt(picture, {160, 160});
  screen.SelectedAchievementSprite = &picture.AddComponent<ui::Image>();
  screen.SelectedAchievementNameText = &AddText(detail, "SelectedAchievementNameText", 0, 140, kTitleSize);
  screen.SelectedAchievementDescriptionText = &AddText(detail, "SelectedAchievementDescriptionText", 0, 20);
  // The panel has two separate bars, this thin one and the taller step bar below it. Both start
  // empty and both are coloured green by the skin.
  auto& fillObject = AddObject(detail, "SelectedAchievementFillAmount", 0, -140);
  SizeAt(fillObject, {520, 24});
  auto& fill = fillObject.AddComponent<ui::Image>();
  fill.SetFillAmount(0);
  screen.SelectedAchievementFillAmount = &fill;
  auto& stepsObject = AddObject(detail, "SelectedAchievementStepValue", 0, -200);
  SizeAt(stepsObject, {520, 48});
  auto& steps = stepsObject.AddComponent<ui::Image>();
  steps.SetFillAmount(0);
  screen.SelectedAchievementStepValue = &steps;
  // Parented to the bar rather than to the panel, so the step text stays centred on the bar if
  // that is moved.
  screen.SelectedAchievementStepValueText = &AddText(steps.gameObject(), "SelectedAchievementStepValueText", 0, 0);

  screen.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::GreyBlue, {&pane}},
      {ColorPalette::Green, {&fill, &steps}},
      {ColorPalette::Orange, {&close.image}},
  };
}


}  // namespace

// Turns each table row into one dataset entry, keeping the table's order. The enum name fills two
// of the entry's fields, and the last two start at 0 and false. For example, BadgeMasterDriver
// becomes its name, its id, 10, true, 25, its name again, 0, false.
AchievementDataset DefaultAchievementDataset() {
  AchievementDataset dataset;
  dataset.AchievementsName = "Achievements";
  for (const BadgeDefault& badge : kBadges) {
    const std::string name(engine::EnumName(badge.id));
    dataset.achievements.push_back({name, badge.id, badge.target, badge.gold, badge.reward, name, 0, false});
  }
  return dataset;
}

// Hands over builder functions for the managers and screens, while the badge sprites are
// registered directly as assets.
void RegisterStoreAndBadgeTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate(std::string(paths::AchievementManager), BuildAchievementManager);
  store.RegisterTemplate(std::string(kPurchaserIAPStorePath), BuildPurchaserIAPStore);
  store.RegisterTemplate(UIPath(UIPrefabNames::Store), BuildStore);
  store.RegisterTemplate(UIPath(UIPrefabNames::PopupDailyAdLimit), BuildDailyAdLimit);
  store.RegisterTemplate(UIPath(UIPrefabNames::UIPopupDirectStore), BuildDirectStore);
  store.RegisterTemplate(UIPath(UIPrefabNames::UIAchievements), BuildAchievements);
  // Sprite paths use the same enum name as the dataset entries, such as "UIAchievement/BadgeKing",
  // so a badge's picture can be found from its name. Renaming an enum value changes both, and a
  // new table row gets its sprite here without further work.
  for (const BadgeDefault& badge : kBadges) {
    store.RegisterAsset<engine::Sprite>("UIAchievement/" + std::string(engine::EnumName(badge.id)));
  }
}

}  // namespace content
