/*
 * Builds the screens for a car's paint, skins and decals, and a colour palette that leads back to
 * the car shop, as object trees assembled in code. A screen builder adds its panel component to
 * the root, creates the child widgets, stores pointers to them in the panel and connects controls
 * to the panel's methods. List entries such as tabs, skins, decals and swatches are handed to the
 * panels as prefabs made from their own small build functions. Registration at the end ties the
 * screens to "UI/" paths and adds a picture asset for each decal id.
 */
#include "content/PaintPanelTemplates.h"

#include <memory>
#include <string>

#include "content/PaintPictures.h"
#include "content/TemplateBuilder.h"
#include "frame/ModificationDecalCategory.h"
#include "frame/ModificationDecalID.h"
#include "frame/UIManager.h"
#include "frame/UIPrefabNames.h"
#include "garage/DecalController.h"
#include "garage/UIModificationColor.h"
#include "garage/UIModificationColorPrefab.h"
#include "garage/UIModificationColorV2.h"
#include "garage/UIModificationSkin.h"
#include "garage/UIModificationSkinCategoryButton.h"
#include "garage/UIModificationSkinPrefab.h"
#include "garage/UIModificationWrap.h"
#include "garage/UIModificationWrapEntries.h"
#include "platform/engine/Asset.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/HSVPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

namespace content {
namespace {

constexpr const char* kDecalSprites = "UIModificationDecalSprites/";

// The paint panels write at the text's own default size.
constexpr int kPanelTextSize = 14;

// Hides the shared AddText for calls in this file and fills in the text size. The content:: prefix
// reaches the shared one, which takes the size as an argument.
ui::Text& AddText(engine::GameObject& parent, const std::string& name, float x, float y, std::string text = {}) {
  return content::AddText(parent, name, x, y, kPanelTextSize, std::move(text));
}

// A placed button; a non-empty `label` adds its text child.
ButtonParts AddButton(engine::GameObject& parent, const std::string& name, float x, float y, std::string label = {}) {
  // Without content:: this call would pick the function itself again and never return, since the
  // label has a default.
  ButtonParts parts = content::AddButton(parent, name, x, y);
  if (!label.empty()) AddText(parts.object, name + "Label", 0, 0, std::move(label));
  return parts;
}

// Does nothing when there is no UIManager, so a back button can be clicked in a scene without one.
void OpenScreen(UIPrefabNames id) {
  if (UIManager* manager = UIManager::Instance.get()) manager->UICreatePrefabs(id);
}

// A picker with a button that steps its hue, so a front end without a colour wheel can turn it.
ui::HSVPicker& AddPicker(engine::GameObject& parent, const std::string& name, float x, float y) {
  engine::GameObject& object = AddObject(parent, name, x, y);
  auto& picker = object.AddComponent<ui::HSVPicker>();
  ButtonParts next = AddButton(object, name + "NextHueButton", 0, -60, ">");
  engine::Ref<ui::HSVPicker> ref(picker);
  next.button.onClick.AddListener(object, [ref] {
    // One step is a twelfth of the hue circle, and a step that would reach 1 or more goes back to
    // 0: 0.5 becomes about 0.583, 0.95 becomes 0. Saturation and value are set to full each time,
    // so a step also drops a paler or darker shade picked before. The Ref gives null once the
    // picker is gone, and the click is then ignored.
    if (ui::HSVPicker* p = ref.get()) p->AssignHSV(p->H() + 1.0f / 12.0f >= 1 ? 0 : p->H() + 1.0f / 12.0f, 1, 1);
  });
  return picker;
}

// The range is fixed at 0 to 1, so the panels get the reflection as a fraction.
ui::Slider& AddSlider(engine::GameObject& parent, const std::string& name, float x, float y) {
  auto& slider = AddObject(parent, name, x, y).AddComponent<ui::Slider>();
  slider.SetMinValue(0);
  slider.SetMaxValue(1);
  return slider;
}

// The side panel's card behind an open section's content (its picture fades with the section).
constexpr engine::Color kSectionCard{0.12f, 0.16f, 0.25f, 0.94f};

// A section at (x, y): its header of `width`, its content below it, `contentHeight` tall.
Accordions AddSection(engine::GameObject& parent, const std::string& name, float x, float y, float minHeight,
                      float maxHeight, float width = 0, float contentHeight = 0) {
  Accordions section;
  section.AccordionsName = name;
  engine::GameObject& object = AddObject(parent, name + "Section", x, y);
  if (width > 0) SizeAt(object, {width, 56});
  auto& layout = object.AddComponent<ui::LayoutElement>();
  // The header's layout height starts at the section's minimum. The panel receives this element
  // together with both limits, so it can change the height later.
  layout.preferredHeight = minHeight;
  section.layoutElementButton = &layout;
  // Half the 56-high header, a gap of 10 and half the content put the content's top edge 10 below
  // the header. With a contentHeight of 230 that is -(28 + 10 + 115) = -153. Without a height the
  // content sits at a fixed -40.
  const float below = contentHeight > 0 ? -(28 + 10 + contentHeight / 2) : -40;
  engine::GameObject& alpha = AddObject(object, name + "Content", 0, below);
  if (width > 0 && contentHeight > 0) SizeAt(alpha, {width, contentHeight});
  alpha.AddComponent<ui::Image>().color = kSectionCard;
  section.AlphaParent = &alpha;
  section.MinPreferedHeight = minHeight;
  section.MaxPreferedHeight = maxHeight;
  return section;
}

// One loop builds the three sections, and i chooses which panel fields a pass fills: a picker for
// 0 and 1, the reflection slider for 2.
void BuildPaintPanel(engine::GameObject& root) {
  AddFrame(root);
  auto& panel = root.AddComponent<UIModificationColorV2>();
  ButtonParts back = AddButton(root, "BackButton", -800, 450, "<");
  back.button.onClick.AddListener(root, [] { OpenScreen(UIPrefabNames::UIModificationMain); });

  // A column at the right of the car: each colour's header over its picker, then the
  // reflection's header over its slider, then BUY and RESET side by side.
  constexpr float kColumnX = 600, kWidth = 560;
  const char* names[] = {"MainColor", "OuterColor", "Reflection"};
  // The header positions leave room for the content of the section above. The first content is
  // centred at 410 - 153 = 257 and ends at 142, while the second header, centred at 100, starts at
  // 128. Change a content height and these must move too.
  const float headers[] = {410, 100, -205};
  for (int i = 0; i < 3; ++i) {
    const float content = i < 2 ? 230 : 70;
    Accordions section = AddSection(root, names[i], kColumnX, headers[i], 80, 260, kWidth, content);
    engine::GameObject& header = section.layoutElementButton->gameObject();
    ButtonParts open = AddButton(header, std::string(names[i]) + "HeaderButton", 0, 0);
    SizeAt(open.object, {kWidth, 56});
    ui::Text& label = AddText(open.object, std::string(names[i]) + "Text", 0, 0);
    // As wide as its header, tall enough for the labels' size.
    SizeAt(label.gameObject(), {kWidth - 40, 44});
    if (i == 0) panel.MainColorText = &label;
    if (i == 1) panel.OuterColorText = &label;
    if (i == 2) panel.ReflectionText = &label;
    // i is copied because the loop is over by the time of a click. It equals the section's index
    // in accordions, since the sections are pushed in this same order.
    open.button.onClick.AddListener(root, [&panel, i] { panel.SetAccordions(i); });
    // The section is moved into the panel at the end of the pass, but this reference stays good:
    // the section points to the object and does not contain it.
    engine::GameObject& inside = *section.AlphaParent;
    if (i == 0) panel.MainColorPicker = &AddPicker(inside, "MainColorPicker", 0, 0);
    if (i == 1) panel.OuterColorPicker = &AddPicker(inside, "OuterColorPicker", 0, 0);
    // The picker is the first child put into the content, so GetChild(0) finds it. A child added
    // before it would be resized in its place.
    if (i < 2) SizeAt(inside.transform().GetChild(0)->gameObject(), {kWidth - 40, content - 30});
    if (i == 2) {
      ui::Slider& slider = AddSlider(inside, "ReflectionSlider", 0, 0);
      SizeAt(slider.gameObject(), {kWidth - 40, 40});
      panel.ReflectionSlider = &slider;
      slider.onValueChanged.AddListener(root, [&panel](float) { panel.SetReflectionSliderOnValueChanged(); });
    }
    panel.accordions.push_back(std::move(section));
  }

  // BUY covers 330 to 650 across and RESET 670 to 880, so both stay inside the column, which runs
  // from 320 to 880, with a gap of 20 between them.
  ButtonParts buy = AddButton(root, "BuyButton", kColumnX - 110, -395);
  SizeAt(buy.object, {320, 100});
  panel.BuyText = &AddText(buy.object, "BuyText", 0, 20);
  panel.PriceMoneyColorText = &AddText(buy.object, "PriceMoneyColorText", 0, -20);
  NamePrice(*panel.PriceMoneyColorText, kMoneyUnit);
  buy.button.onClick.AddListener(root, [&panel] { panel.SetBuyButton(); });
  panel.BuyButton = &buy.object;
  buy.object.SetActive(false);
  ButtonParts reset = AddButton(root, "ResetButton", kColumnX + 175, -395);
  SizeAt(reset.object, {210, 100});
  panel.ResetText = &AddText(reset.object, "ResetText", 0, 0);
  reset.button.onClick.AddListener(root, [&panel] { panel.SetResetButton(true); });
}

// The button and its picture sit on the root, so the whole tab takes the click. The selected
// background is a child and can be switched without touching them.
void BuildSkinTab(engine::GameObject& root) {
  auto& tab = root.AddComponent<UIModificationSkinCategoryButton>();
  tab.SetButton = &root.AddComponent<ui::Button>();
  root.AddComponent<ui::Image>();
  tab.ModificationSkinNameText = &AddText(root, "ModificationSkinNameText", 0, 0);
  engine::GameObject& selected = AddObject(root, "SelectedBG");
  selected.AddComponent<ui::Image>();
  tab.SelectedBG = &selected;
  AddStateMark(root, selected);
}

void BuildSkinEntry(engine::GameObject& root) {
  auto& entry = root.AddComponent<UIModificationSkinPrefab>();
  // A swatch of the list, its price's currency marked in its foot.
  SizeAt(root, {140, 140});
  entry.SkinBGButton = &root.AddComponent<ui::Button>();
  entry.SkinBGButtonBG = &root.AddComponent<ui::Image>();
  engine::GameObject& selected = AddObject(root, "SelectedBG");
  selected.AddComponent<ui::Image>();
  entry.SelectedBG = &selected;
  AddStateMark(root, selected);
  // The gold group and the money group below share one spot at the foot and both start hidden.
  // Showing both at once would draw them over each other.
  engine::GameObject& gold = AddObject(root, "RozoZiruParent", 0, -40);
  ui::Text& goldMark = AddText(gold, "RozoZiruMark", 0, 0, "G");
  goldMark.color = kGoldColour;
  NamePrice(goldMark, kGoldUnit);
  AddCurrencyIcon(gold, "GoldIcon", true);
  gold.SetActive(false);
  entry.RozoZiruParent = &gold;
  engine::GameObject& money = AddObject(root, "PelkMoneyParent", 0, -40);
  AddText(money, "PelkMoneyMark", 0, 0, "$").color = kMoneyColour;
  AddCurrencyIcon(money, "MoneyIcon", false);
  money.SetActive(false);
  entry.PelkMoneyParent = &money;
}

void BuildSkinPanel(engine::GameObject& root) {
  AddFrame(root);
  auto& panel = root.AddComponent<UIModificationSkin>();
  ButtonParts back = AddButton(root, "BackButton", -800, 450, "<");
  back.button.onClick.AddListener(root, [] { OpenScreen(UIPrefabNames::UIModificationMain); });
  // The panel gets build recipes and not finished objects, so it can make as many tabs and
  // swatches as its lists need under the two parents below.
  panel.UIModificationSkinCategoryButtonPrefab = engine::MakePrefab("UIModificationSkinCategoryButton", BuildSkinTab);
  panel.UIModificationSkinPrefabTemplate = engine::MakePrefab("UIModificationSkinPrefab", BuildSkinEntry);
  panel.UISkinCategoryListParent = &AddObject(root, "UISkinCategoryListParent", 0, 300);
  // The tiles along the foot, the car in view above them.
  panel.SkinListsParent = &AddObject(root, "SkinListsParent", 0, -320);
  // The box reaches from -680 to 680 across, so BUY and SELECT, centred at 800, have their middles
  // to the right of it.
  SizeAt(*panel.SkinListsParent, {1360, 300});
  panel.SkinListsParent->AddComponent<ui::LayoutGroup>();
  ButtonParts buy = AddButton(root, "BuyButton", 800, -400);
  panel.BuyText = &AddText(buy.object, "BuyText", 0, 20);
  panel.PriceSkinText = &AddText(buy.object, "PriceSkinText", 0, -20);
  NamePrice(*panel.PriceSkinText, kGoldUnit);
  panel.BuyButton = &buy.object;
  buy.object.SetActive(false);
  ButtonParts select = AddButton(root, "SelectButton", 800, -300);
  panel.SelectText = &AddText(select.object, "SelectText", 0, 0, "SELECT");
  panel.SelectButton = &select.object;
  select.object.SetActive(false);
}

void BuildDecalEntry(engine::GameObject& root) {
  auto& entry = root.AddComponent<UIModificationWrap_AddDecalButtonPrefab>();
  entry.SetButton = &root.AddComponent<ui::Button>();
  entry.DecalBG = &root.AddComponent<ui::Image>();
}

void BuildDecalTab(engine::GameObject& root) {
  auto& tab = root.AddComponent<UIModificationWrap_DecalCategoryButtonPrefab>();
  tab.SetButton = &root.AddComponent<ui::Button>();
  tab.DecalCategoryBG = &root.AddComponent<ui::Image>();
}

// Builds three views under one root: the main view, the decal list and the colour step. The last
// two are switched off once they are filled, and the panel holds pointers to all three so that it
// can swap them.
void BuildWrapPanel(engine::GameObject& root) {
  AddFrame(root);
  auto& panel = root.AddComponent<UIModificationWrap>();
  // The set-up's first selection toggles the views once: it ends on the main view.
  panel.DecalListActive = true;
  panel.CameraActiveSprite = NamedSprite("UI_CameraActive");
  panel.CameraDeactiveSprite = NamedSprite("UI_CameraDeactive");
  // Sprites are pushed in enum order, so a category's value is its index in DecalCategorySprites.
  // This relies on the enum's values running from 0 without gaps.
  for (int i = 0; i < engine::EnumCount<ModificationDecalCategory>(); ++i) {
    panel.DecalCategorySprites.push_back(
        NamedSprite("UI_DecalCategory_" + std::string(engine::EnumName(static_cast<ModificationDecalCategory>(i)))));
  }
  panel.UIModificationWrap_AddDecalButtonPrefab = engine::MakePrefab("UIModificationWrap_AddDecalButtonPrefab", BuildDecalEntry);
  panel.UIModificationWrap_DecalCategoryButtonPrefab =
      engine::MakePrefab("UIModificationWrap_DecalCategoryButtonPrefab", BuildDecalTab);

  ButtonParts back = AddButton(root, "BackButton", -800, 450, "<");
  // The panel first runs its own closing step for colour editing and then asks for the hub, so
  // that step is done before the screen change begins.
  back.button.onClick.AddListener(root, [&panel] {
    panel.SetBackButtonCloseEditColor();
    OpenScreen(UIPrefabNames::UIModificationMain);
  });

  engine::GameObject& main = AddObject(root, "DecalMainParent");
  panel.DecalMainParent = &main;
  panel.AddDecalBG = &AddObject(main, "AddDecalBG", -600, 60).AddComponent<ui::Image>();
  // The chosen decal shown whole, not stretched along a strip.
  SizeAt(panel.AddDecalBG->gameObject(), {200, 200});
  ButtonParts list = AddButton(main, "OpenDecalListButton", -600, -120, "+");
  // Under the decal, as wide as it: room for an icon and its word.
  SizeAt(list.object, {200, 72});
  // The list's close button below makes the same call, so it works as a switch between the views
  // and not as a plain "open".
  list.button.onClick.AddListener(root, [&panel] { panel.SetDecalUIActive(); });
  ButtonParts camera = AddButton(main, "CameraButton", -600, -240, "CAM");
  SizeAt(camera.object, {200, 72});
  panel.CameraActiveBG = &camera.image;
  camera.button.onClick.AddListener(root, [&panel] { panel.SetCameraActive(false); });
  ButtonParts reset = AddButton(main, "ResetButton", 490, -400, "X");
  SizeAt(reset.object, {170, 72});
  reset.button.onClick.AddListener(root, [&panel] { panel.SetResetButton(true); });
  ButtonParts buy = AddButton(main, "BuyButton", 760, -400);
  SizeAt(buy.object, {300, 110});
  panel.PriceMoneyColorText = &AddText(buy.object, "PriceMoneyColorText", 0, -18);
  NamePrice(*panel.PriceMoneyColorText, kMoneyUnit);
  buy.button.onClick.AddListener(root, [&panel] { panel.SetBuyButton(); });
  panel.BuyButton = &buy.object;
  buy.object.SetActive(false);

  engine::GameObject& decals = AddObject(root, "DecalListParent");
  panel.DecalListParent = &decals;
  // A column at the right of the car: the categories along its top, between its title and its
  // close button, the decals in rows inside a scrolling box under them.
  panel.DecalCategoryParent = &AddObject(decals, "DecalCategoryParent", 470, 195);
  engine::GameObject& decalList = AddObject(decals, "ContentDecalList", 470, -150);
  SizeAt(decalList, {800, 560});
  // With sideways scrolling off, the rows move up and down inside the 800 by 560 box. The box
  // spans -430 to 130 in height, which leaves the category row at 195 above it.
  decalList.AddComponent<ui::ScrollRect>().horizontal = false;
  panel.ContentDecalList = &decalList;
  panel.ContentDecalListCreated = &AddObject(decals, "ContentDecalListCreated", 0, 0);
  ButtonParts closeList = AddButton(decals, "CloseDecalListButton", 835, 195, "X");
  closeList.button.onClick.AddListener(root, [&panel] { panel.SetDecalUIActive(); });
  decals.SetActive(false);

  // The colour step in a column at the right of the car: its title, the main colour, then the
  // reflection, then DONE.
  engine::GameObject& colour = AddObject(root, "ColorSelectParent");
  // The holder takes the whole layout area, so the column positions below can be read as offsets
  // from the middle of the screen.
  SizeAt(colour, {1920, 1080});
  panel.ColorSelectParent = &colour;
  constexpr float kColumnX = 600, kWidth = 560;
  // The spacing follows the same rule as in the paint panel, with a taller content: its centre is
  // at 300 - 188 = 112 and its foot at -38, above the Reflection header, whose top is at -82.
  Accordions section = AddSection(colour, "MainColor", kColumnX, 300, 80, 260, kWidth, 300);
  panel.MainColorText = &AddText(section.layoutElementButton->gameObject(), "MainColorText", 0, 0);
  // Each title in a box as wide as the column, tall enough for the labels' size.
  SizeAt(panel.MainColorText->gameObject(), {kWidth, 44});
  panel.MainColorPicker = &AddPicker(*section.AlphaParent, "MainColorPicker", 0, 0);
  SizeAt(panel.MainColorPicker->gameObject(), {kWidth - 40, 270});
  // MainColor goes in at index 0 and Reflection at index 1, unlike the paint panel, where
  // Reflection is at 2.
  panel.accordions.push_back(std::move(section));
  Accordions reflection = AddSection(colour, "Reflection", kColumnX, -110, 80, 260, kWidth, 70);
  panel.ReflectionText = &AddText(reflection.layoutElementButton->gameObject(), "ReflectionText", 0, 0);
  SizeAt(panel.ReflectionText->gameObject(), {kWidth, 44});
  ui::Slider& slider = AddSlider(*reflection.AlphaParent, "ReflectionSlider", 0, 0);
  SizeAt(slider.gameObject(), {kWidth - 40, 40});
  panel.ReflectionSlider = &slider;
  slider.onValueChanged.AddListener(root, [&panel](float) { panel.SetReflectionSliderOnValueChanged(); });
  panel.accordions.push_back(std::move(reflection));
  ButtonParts done = AddButton(colour, "DoneButton", kColumnX, -300);
  SizeAt(done.object, {kWidth, 90});
  panel.DoneText = &AddText(done.object, "DoneText", 0, 0);
  done.button.onClick.AddListener(root, [&panel] { panel.SetColorSelectButton(); });
  // The column's title, a size above its sections' titles.
  panel.SelectText = &content::AddText(colour, "SelectText", kColumnX, 370, 34);
  SizeAt(panel.SelectText->gameObject(), {kWidth, 56});
  colour.SetActive(false);

  // The controller gets an object of its own beside the three views, so hiding a view does not
  // switch it off.
  engine::GameObject& controller = AddObject(root, "DecalController");
  panel.decalController = &controller.AddComponent<DecalController>();
}

void BuildSwatch(engine::GameObject& root) {
  auto& swatch = root.AddComponent<UIModificationColorPrefab>();
  swatch.SetButton = &root.AddComponent<ui::Button>();
  swatch.BG = &root.AddComponent<ui::Image>();
  engine::GameObject& select = AddObject(root, "SelectBG");
  swatch.SelectBG = &select.AddComponent<ui::Image>();
  AddText(select, "SelectMark", 0, 0, "*");
  // The gold and arrow marks both hang under the icon, at its middle, so switching the icon off
  // hides the two together.
  engine::GameObject& icon = AddObject(root, "IconBG", 0, -30);
  icon.AddComponent<ui::Image>();
  swatch.IconBG = &icon;
  engine::GameObject& gold = AddObject(icon, "GoldBG");
  AddText(gold, "GoldMark", 0, 0, "G");
  swatch.GoldBG = &gold;
  engine::GameObject& arrow = AddObject(icon, "ArrowBG");
  AddText(arrow, "ArrowMark", 0, 0, "AD");
  swatch.ArrowBG = &arrow;
}

// This panel keeps the Button components, where the skin panel keeps the buttons' objects. The
// three buttons stand in a column at x 800 and all start hidden, so none can be clicked until it
// is shown.
void BuildPalette(engine::GameObject& root) {
  AddFrame(root);
  auto& palette = root.AddComponent<UIModificationColor>();
  ButtonParts back = AddButton(root, "BackButton", -800, 450, "<");
  back.button.onClick.AddListener(root, [] { OpenScreen(UIPrefabNames::CarShop); });
  palette.UIModificationColorPrefabTemplate = engine::MakePrefab("UIModificationColorPrefab", BuildSwatch);
  palette.ColorPaletteParent = &AddObject(root, "ColorPaletteParent", 0, 100);
  ButtonParts buy = AddButton(root, "BuyButton", 800, -400);
  palette.BuyText = &AddText(buy.object, "BuyText", 0, 20);
  palette.PriceColorText = &AddText(buy.object, "PriceColorText", 0, -20);
  NamePrice(*palette.PriceColorText, kGoldUnit);
  palette.BuyButton = &buy.button;
  buy.object.SetActive(false);
  ButtonParts ad = AddButton(root, "WatchAdsButton", 800, -300);
  palette.ColorWatchAdInfoText = &AddText(ad.object, "ColorWatchAdInfoText", 0, 0);
  palette.WatchAdsButton = &ad.button;
  ad.object.SetActive(false);
  ButtonParts select = AddButton(root, "SelectButton", 800, -200);
  palette.SelectColorText = &AddText(select.object, "SelectColorText", 0, 0);
  palette.SelectButton = &select.button;
  select.object.SetActive(false);
}

}  // namespace

// A screen's path comes from the enum name and not from its component: the palette is found at
// "UI/ModificationColor" although its component is UIModificationColor. A renamed enum value
// therefore changes the path.
void RegisterPaintPanelTemplates(engine::ResourceStore& store) {
  auto screen = [&store](UIPrefabNames id, void (*build)(engine::GameObject&)) {
    store.RegisterTemplate("UI/" + std::string(engine::EnumName(id)), build);
  };
  screen(UIPrefabNames::UIModificationColorV2, BuildPaintPanel);
  screen(UIPrefabNames::UIModificationSkin, BuildSkinPanel);
  screen(UIPrefabNames::UIModificationWrap, BuildWrapPanel);
  screen(UIPrefabNames::ModificationColor, BuildPalette);
  for (int i = 0; i < engine::EnumCount<ModificationDecalID>(); ++i) {
    const auto id = static_cast<ModificationDecalID>(i);
    // This registers a factory, so the decal's picture is drawn when the factory runs and not
    // during registration. The id is copied into it because the loop variable is gone by then. The
    // sprite's name is the id's name, the same as the last part of its path.
    store.Register(kDecalSprites + std::string(engine::EnumName(id)), [id]() -> std::shared_ptr<engine::Asset> {
      auto sprite = std::make_shared<engine::Sprite>();
      sprite->name = std::string(engine::EnumName(id));
      sprite->texture = MakeDecalPicture(id);
      return sprite;
    });
  }
}

}  // namespace content
