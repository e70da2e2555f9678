/*
 * Builds the car modification screens: a hub, a parts list with its entry tile, and a tuning
 * panel. Each screen builder lays out a frame, adds the screen's own component to the root, then
 * creates the controls, stores references to them in that component and sorts the images by
 * palette colour for its skin. Tables of member pointers tie a control's name to the field and
 * handler it belongs to. Back buttons lead from parts and tuning to the hub, and from the hub to
 * the car shop. Registration also names the part pictures as assets.
 */
#include "content/ModificationTemplates.h"

#include <iterator>
#include <string>
#include <vector>

#include "content/TemplateBuilder.h"
#include "frame/VehicleCatalogue.h"
#include "frame/ColorPalette.h"
#include "frame/GUISkin.h"
#include "frame/UIManager.h"
#include "frame/UIPrefabNames.h"
#include "garage/UIModificationMain.h"
#include "garage/UIModificationPartPrefab.h"
#include "garage/UIModificationParts.h"
#include "garage/UIModificationTuning.h"
#include "platform/engine/Asset.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

namespace content {
namespace {

// Height of one category element of the parts scroller; the content starts at 600, so the
// fourth category (spoilers) is nearest the centre at the opening.
constexpr float kCategoryHeight = 200;
// Drawn on owned entries, so a text front end shows them too.
constexpr const char* kTick = "\xE2\x9C\x93";
constexpr const char* kLock = "\xF0\x9F\x94\x92";
constexpr engine::Color kTileColour{0.86f, 0.89f, 0.94f, 1};
constexpr engine::Color kLockBadge{0.12f, 0.14f, 0.2f, 1};


// A back control opening another screen.
ui::Image& AddBack(engine::GameObject& root, UIPrefabNames target) {
  // The image is returned so that the caller can list it in its skin; the button itself needs no
  // further wiring.
  ButtonParts back = AddButton(root, "BackButton", -760, 420);
  AddText(back.object, "BackLabel", 0, 0, kBodySize, "<");
  // The target is captured by value because the listener outlives this call. The manager is looked
  // up at the press, so a screen can be built before one exists, and a press without one does
  // nothing.
  back.button.onClick.AddListener(root, [target] {
    if (UIManager* manager = UIManager::Instance.get()) manager->UICreatePrefabs(target);
  });
  return back.image;
}

void BuildModificationMain(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& hub = root.AddComponent<UIModificationMain>();
  ui::Image& back = AddBack(root, UIPrefabNames::CarShop);
  struct Entry {
    const char* name;
    const char* labelName;
    engine::Ref<ui::Text> UIModificationMain::*label;
    void (UIModificationMain::*press)();
  };
  // One row per tile, tying its label field to its press method. A new tile needs a row here and
  // room in the layout below.
  const Entry entries[] = {
      {"PaintButton", "PaintText", &UIModificationMain::PaintText, &UIModificationMain::SetPaintButton},
      {"PartsButton", "PartsText", &UIModificationMain::PartsText, &UIModificationMain::SetPartsButton},
      {"TuningButton", "TuningText", &UIModificationMain::TuningText, &UIModificationMain::SetTuningButton},
      {"SkinsButton", "SkinsText", &UIModificationMain::SkinsText, &UIModificationMain::SetSkinsButton},
      {"WrapButton", "WrapText", &UIModificationMain::WrapText, &UIModificationMain::SetWrapButton},
  };
  std::vector<engine::Ref<ui::Image>> buttons;
  // Large tiles side by side along the foot, the car clear above them.
  float x = -680;
  // The tiles are 300 wide and 340 apart, which leaves gaps of 40. Five of them centre at -680,
  // -340, 0, 340 and 680, so the row is symmetric; a sixth would land at 1020 and need a new
  // starting x.
  for (const Entry& e : entries) {
    ButtonParts button = AddButton(root, e.name, x, -360);
    SizeAt(button.object, {300, 200});
    buttons.push_back(&button.image);
    hub.*e.label = &AddText(button.object, e.labelName, 0, 0);
    // Copied out of the row, because the table is local and gone by the time the button is
    // pressed. The hub may be captured by reference, as it lives on the root.
    const auto press = e.press;
    button.button.onClick.AddListener(root, [&hub, press] { (hub.*press)(); });
    x += 340;
  }
  hub.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::GreyBlue, buttons},
      {ColorPalette::Orange, {&back}},
  };
}

// One list entry: picture, price, not-owned mark, owned label.
void BuildPartEntry(engine::GameObject& root) {
  // This builder runs for an entry of the list, not for the screen. It sets its colours directly
  // and fills no skin list.
  auto& entry = root.AddComponent<UIModificationPartPrefab>();
  // A tile of the list: the part's picture over its price, the lock in its corner.
  SizeAt(root, {200, 200});
  auto& tile = root.AddComponent<ui::Image>();
  tile.color = kTileColour;
  entry.PartBG = &tile;
  // The button sits on the tile's root, so the whole tile is the control and not just a part of
  // it.
  entry.myButton = &root.AddComponent<ui::Button>();
  entry.PricePartText = &AddText(root, "PricePartText", 0, -72, 18);
  entry.PricePartText->color = kMoneyColour;
  NamePrice(*entry.PricePartText, kMoneyUnit);
  // The badge is 64 wide and centred at 62, so it spans 30 to 94 on both axes and stays 6 inside
  // the corner of a tile that reaches to 100.
  engine::GameObject& info = AddObject(root, "Info", 62, 62);
  SizeAt(info, {64, 64});
  info.AddComponent<ui::Image>().color = kLockBadge;
  AddText(info, "InfoMark", 0, 0, kBodySize, kLock);
  entry.Info = &info;
  // Takes the same place as the price, so the two texts would overlap if both were shown. Both are
  // left active here.
  entry.OwnedText = &AddText(root, "OwnedText", 0, -72, 18, kTick);
  entry.OwnedText->color = kMoneyColour;
}

void BuildModificationParts(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& panel = root.AddComponent<UIModificationParts>();
  ui::Image& back = AddBack(root, UIPrefabNames::UIModificationMain);
  // Only the recipe for an entry is handed over; no entry is created here, and the list content
  // below starts empty.
  panel.UIModificationPartPrefab = engine::MakePrefab("UIModificationPartPrefab", BuildPartEntry);

  // The category scroller: the centre marker level with the content's origin, the elements
  // stacked down the content.
  // Along the top: the window shows the categories there as a row of chips, the arrows at
  // either end.
  engine::GameObject& scroller = AddObject(root, "CategoryScrollView", 0, 420);
  SizeAt(scroller, {1040, 90});
  auto& scroll = scroller.AddComponent<ui::ScrollRect>();
  // The scroll runs vertically even though the categories are seen as a row: the content's y
  // position is what selects a category.
  scroll.horizontal = false;
  engine::GameObject& viewport = AddObject(scroller, "Viewport");
  // The marker is a child of the viewport and not of the content, so it stays still while the
  // categories move past it.
  panel._center = &AddObject(viewport, "Center").AddComponent<ui::RectTransform>();
  engine::GameObject& content = AddObject(viewport, "Content");
  content.AddComponent<ui::RectTransform>();
  scroll.content = &content;
  panel.scrollRect = &scroll;
  struct Category {
    const char* name;
    const char* labelName;
    engine::Ref<ui::Text> UIModificationParts::*label;
  };
  // The order here is the order of the elements in _arrayOfElements and of their positions down
  // the content, so moving a row changes a category's index too.
  const Category categories[] = {
      {"NeonElement", "NeonText", &UIModificationParts::NeonText},
      {"WheelsElement", "WheelsText", &UIModificationParts::WheelsText},
      {"RoofsElement", "RoofsText", &UIModificationParts::RoofsText},
      {"SpoilersElement", "SpoilersText", &UIModificationParts::SpoilersText},
  };
  std::vector<engine::Ref<ui::Image>> categoryImages;
  float y = 0;
  for (const Category& c : categories) {
    // Each category's name is a button that brings it to the centre; the element's group,
    // which only the centred category has interactable, lies under the button so that it
    // holds no name back.
    ButtonParts element = AddButton(content, c.name, 0, y);
    element.object.AddComponent<ui::RectTransform>().sizeDelta = {300, kCategoryHeight};
    categoryImages.push_back(&element.image);
    engine::GameObject& group = AddObject(element.object, std::string(c.name) + "Group", 0, 0);
    SizeAt(group, {300, kCategoryHeight});
    group.AddComponent<ui::CanvasGroup>();
    panel.*c.label = &AddText(group, c.labelName, 0, 0);
    panel._arrayOfElements.push_back(&element.object);
    // The elements lie at 0, -200, -400 and -600. Raising the content by the same distance brings
    // an element level with the marker: 400 centres the roofs.
    y -= kCategoryHeight;
  }
  // Dragging the scroller moves the content over the range of the categories; the easing
  // then settles on the nearest one.
  const float range = kCategoryHeight * static_cast<float>(std::size(categories) - 1);
  // With four categories the range is 200 * 3 = 600. The scroll position is 1 at the top, which
  // gives y 0 and the first category; 0 gives 600 and the last, and 0.5 gives 300, midway between
  // wheels and roofs. The range is captured by value, as it is a local.
  scroll.onValueChanged.AddListener(root, [&content, range](engine::Vector2 p) {
    if (auto* rect = content.GetComponent<ui::RectTransform>()) rect->SetAnchoredPosition({0, (1 - p.y) * range});
  });
  // The scroller is 1040 wide and ends at -520 and 520, so the arrows at -610 and 610 centre 90
  // outside it. The panel receives the objects; no click listener is added here.
  ButtonParts up = AddButton(root, "ScrollUpButton", -610, 420);
  AddText(up.object, "ScrollUpLabel", 0, 0, kBodySize, "^");
  panel.ScrollUpButton = &up.object;
  ButtonParts down = AddButton(root, "ScrollDownButton", 610, 420);
  AddText(down.object, "ScrollDownLabel", 0, 0, kBodySize, "v");
  panel.ScrollDownButton = &down.object;

  // The part list of the current category: one row of tiles along the foot, under the car,
  // across the window between its margins.
  engine::GameObject& list = AddObject(root, "PartsListScrollView", 0, -275);
  SizeAt(list, {1720, 210});
  auto& listScroll = list.AddComponent<ui::ScrollRect>();
  // Sideways scrolling only, matched by a layout that does not wrap: the tiles stay in one row
  // however many there are. At 200 high they fit the list's 210.
  listScroll.vertical = false;
  engine::GameObject& listContent = AddObject(list, "PartsListScrollViewContent");
  listContent.AddComponent<ui::LayoutGroup>().wrap = false;
  listScroll.content = &listContent;
  panel.PartsListScrollViewContent = &listContent;
  panel.TotalPartHaveText = &AddText(root, "TotalPartHaveText", 40, -115);

  ButtonParts buy = AddButton(root, "BuyButton", 780, -445);
  SizeAt(buy.object, {260, 80});
  panel.BuyText = &AddText(buy.object, "BuyText", 0, 0);
  panel.BuyButton = &buy.object;
  // Select has the same place and size as Buy, so only one of them can usefully be shown at a
  // time. The panel holds both objects to switch them.
  ButtonParts select = AddButton(root, "SelectButton", 780, -445);
  SizeAt(select.object, {260, 80});
  panel.SelectText = &AddText(select.object, "SelectText", 0, 0);
  panel.SelectButton = &select.object;

  // The wheel colours: positions in the wheel's colour set.
  engine::GameObject& colors = AddObject(root, "WheelColorSelectParent", 700, 0);
  // Names, tints and the loop's count of four go together: another colour needs an entry in both
  // arrays and a higher bound.
  const char* colorNames[] = {"WheelColor_0", "WheelColor_1", "WheelColor_2", "WheelColor_3"};
  const engine::Color colorTints[] = {{0.75f, 0.75f, 0.78f, 1}, engine::Color::Black(), {0.16f, 0.45f, 0.90f, 1},
                                      {0.90f, 0.22f, 0.21f, 1}};
  for (int p = 0; p < 4; ++p) {
    ButtonParts color = AddButton(colors, colorNames[p], -150 + 100.0f * static_cast<float>(p), 0);
    // The swatches are left out of the skin lists below, since their tint stands for the wheel
    // colour and not for the palette.
    color.image.color = colorTints[p];
    // The position is captured by value, so each button keeps its own index after the loop has
    // moved on.
    color.button.onClick.AddListener(root, [&panel, p] { panel.SetWheelIndex(p); });
  }
  panel.WheelColorSelectParent = &colors;
  // Hidden at the start; the panel keeps the reference through which it can be switched on.
  colors.SetActive(false);

  panel.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::GreyBlue, categoryImages},
      {ColorPalette::Green, {&buy.image, &select.image}},
      {ColorPalette::Orange, {&back, &up.image, &down.image}},
  };
}

void BuildModificationTuning(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& tuning = root.AddComponent<UIModificationTuning>();
  ui::Image& back = AddBack(root, UIPrefabNames::UIModificationMain);
  struct Row {
    const char* name;
    const char* labelName;
    const char* fillName;
    engine::Ref<ui::Text> UIModificationTuning::*label;
    engine::Ref<ui::Slider> UIModificationTuning::*slider;
    engine::Ref<ui::Image> UIModificationTuning::*fill;
    void (UIModificationTuning::*handler)();
    bool height;
  };
  // A row carries everything one slider needs: its caption, slider and fill fields, its handler,
  // and whether it sets a height instead of a camber.
  const Row rows[] = {
      {"CamberFrontSlider", "CamberFrontText", "CamberFrontFillBG", &UIModificationTuning::CamberFrontText,
       &UIModificationTuning::CamberFrontSlider, &UIModificationTuning::CamberFrontFillBG,
       &UIModificationTuning::SetCamberFront, false},
      {"CamberRearSlider", "CamberRearText", "CamberRearFillBG", &UIModificationTuning::CamberRearText,
       &UIModificationTuning::CamberRearSlider, &UIModificationTuning::CamberRearFillBG,
       &UIModificationTuning::SetCamberRear, false},
      {"FrontHeightSlider", "FrontHeightText", "FrontHeightFillBG", &UIModificationTuning::FrontHeightText,
       &UIModificationTuning::FrontHeightSlider, &UIModificationTuning::FrontHeightFillBG,
       &UIModificationTuning::SetFrontHeight, true},
      {"RearHeightSlider", "RearHeightText", "RearHeightFillBG", &UIModificationTuning::RearHeightText,
       &UIModificationTuning::RearHeightSlider, &UIModificationTuning::RearHeightFillBG,
       &UIModificationTuning::SetRearHeight, true},
  };
  std::vector<engine::Ref<ui::Image>> fills;
  // A column at the right of the car: each slider under its caption, BUY and RESET below.
  constexpr float kColumnX = 600;
  // The four rows take y 330, 170, 10 and -150. A fifth would put its slider at -326, on top of
  // the buttons, which reach from -410 up to -310.
  float y = 330;
  for (const Row& r : rows) {
    // The caption starts where its slider does.
    ui::Text& caption = AddText(root, r.labelName, kColumnX - 110, y + 34);
    // A caption 300 wide centred at 490 begins at 340, and so does a slider 520 wide centred at
    // 600. Changing either width means moving the caption's centre.
    SizeAt(caption.gameObject(), {300, 40});
    caption.alignment = ui::TextAnchor::MiddleLeft;
    tuning.*r.label = &caption;
    engine::GameObject& sliderObject = AddObject(root, r.name, kColumnX, y - 16);
    SizeAt(sliderObject, {520, 44});
    auto& slider = sliderObject.AddComponent<ui::Slider>();
    // The camber sliders keep the range the slider component starts with.
    if (r.height) {
      // The design range of the ride height; the standard 0.1 lies inside.
      slider.SetMaxValue(0.3f);
      slider.SetMinValue(0.0f);
    }
    tuning.*r.slider = &slider;
    auto& fill = AddObject(sliderObject, r.fillName).AddComponent<ui::Image>();
    tuning.*r.fill = &fill;
    fills.push_back(&fill);
    const auto handler = r.handler;
    // Added after the range is set, so a value change caused by setting it cannot reach the
    // handler while the screen is half built. The handlers take no argument, so the new value is
    // dropped here.
    slider.onValueChanged.AddListener(root, [&tuning, handler](float) { (tuning.*handler)(); });
    y -= 160;
  }
  ButtonParts reset = AddButton(root, "ResetButton", kColumnX + 175, -360);
  SizeAt(reset.object, {210, 100});
  tuning.ResetText = &AddText(reset.object, "ResetText", 0, 0);
  reset.button.onClick.AddListener(root, [&tuning] { tuning.SetResetButton(true); });
  // Buy spans 330 to 650 and Reset 670 to 880, which leaves 20 between them.
  ButtonParts buy = AddButton(root, "BuyButton", kColumnX - 110, -360);
  SizeAt(buy.object, {320, 100});
  tuning.BuyText = &AddText(buy.object, "BuyText", 0, 20);
  // The price is a second line on the same button, 42 below the caption.
  tuning.PriceMoneyColorText = &AddText(buy.object, "PriceMoneyColorText", 0, -22);
  NamePrice(*tuning.PriceMoneyColorText, kMoneyUnit);
  buy.button.onClick.AddListener(root, [&tuning] { tuning.SetBuyButton(); });
  tuning.BuyButton = &buy.object;
  tuning.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::Green, fills},
      {ColorPalette::Orange, {&back, &reset.image, &buy.image}},
  };
}

// The part pictures the lists name, and each kind's default picture.
void RegisterPartSprites(engine::ResourceStore& store) {
  const DefaultModifications& parts = BuiltInVehicleCatalogue().defaultModifications;
  // Assets are keyed as folder, slash, name. An empty name is skipped, or the bare folder path
  // would be registered as a picture; this covers a kind without a default picture as well.
  auto add = [&store](const char* folder, const std::string& name) {
    if (!name.empty()) store.RegisterAsset<engine::Sprite>(std::string(folder) + "/" + name);
  };
  for (const Spoilers& p : parts.spoilerSystem.spoilers) add("UIModificationSpoilerSprites", p.ResourcesSpriteName);
  add("UIModificationSpoilerSprites", parts.spoilerSystem.DefaultSprite);
  for (const Roofs& p : parts.roofSystems.roofs) add("UIModificationRoofSprites", p.ResourcesSpriteName);
  add("UIModificationRoofSprites", parts.roofSystems.DefaultSprite);
  for (const Wheels& p : parts.wheelSystem.wheels) add("UIModificationWheelSprites", p.ResourcesSpriteName);
  add("UIModificationWheelSprites", parts.wheelSystem.DefaultSprite);
  for (const Neons& p : parts.neonSystems.neons) add("UIModificationNeonSprites", p.ResourcesSpriteName);
  add("UIModificationNeonSprites", parts.neonSystems.DefaultSprite);
}

}  // namespace

// The three screens are only registered here and get built later on demand, while the sprites are
// registered at once from the built-in catalogue.
void RegisterModificationTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate(UIPath(UIPrefabNames::UIModificationMain), BuildModificationMain);
  store.RegisterTemplate(UIPath(UIPrefabNames::UIModificationParts), BuildModificationParts);
  store.RegisterTemplate(UIPath(UIPrefabNames::UIModificationTuning), BuildModificationTuning);
  RegisterPartSprites(store);
}

}  // namespace content
