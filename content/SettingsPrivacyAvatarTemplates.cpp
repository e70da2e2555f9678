/*
 * Builds the settings, credits, privacy, update notice, confirmation and avatar screens, each by a
 * function registered under its UIPath. A builder adds the screen's component to the root it is
 * given, creates the child objects, stores references to them in the component and binds clicks to
 * its methods. Colours mostly go through gUISkin.imageLists, which pairs a palette colour with
 * images and is therefore filled once the images exist; the update notice sets its colours
 * directly. Click handlers capture the component by reference, which works because it lives on the
 * same root the listeners are registered with.
 */
#include "content/SettingsPrivacyAvatarTemplates.h"

#include <string>
#include <string_view>
#include <vector>

#include "content/MainMenuTemplates.h"
#include "content/TemplateBuilder.h"
#include "frame/ColorPalette.h"
#include "frame/GUISkin.h"
#include "frame/UICredits.h"
#include "frame/UIPlayerProfileAvatar.h"
#include "frame/UIPopupAppUpdateInfo.h"
#include "frame/UIPopupConfirm.h"
#include "frame/UIPrefabNames.h"
#include "frame/UIPrivacyPolicy.h"
#include "frame/UISetttings.h"
#include "frame/UITemplateTopBottom.h"
#include "platform/engine/Asset.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/StateMark.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

namespace content {
namespace {

// The chosen control scheme; the palette's green.
constexpr engine::Color kChosenSchemeColor{0.30f, 0.78f, 0.35f, 1};
// Drawn on the ticks and the chosen avatar, so a text front end shows them too.
constexpr const char* kTick = "\xE2\x9C\x93";

// Lays the popup out from top to bottom: title, control schemes, three switches, graphics level,
// credits. Images are gathered by colour along the way and handed to the skin at the end.
void BuildSettings(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& settings = root.AddComponent<UISetttings>();
  // The same constant as the tint of the scheme buttons' state marks below. The two must stay
  // equal, or a front end that reads the choice from the tint would miss it.
  settings.GreenGUISkin = kChosenSchemeColor;

  // The balances over the popup; the screen below already carries the navigation.
  UITemplateTopBottom& bar =
      BuildTemplateTopBottom(root, {.NotificationActivedThisUI = false, .avatar = true, .navigation = false, .insidePopup = true});
  settings.UITemplateTopBottomObject = &bar.gameObject();

  settings.SettingsText = &AddText(root, "SettingsText", 0, 370, kTitleSize);
  ButtonParts close = AddButton(root, "CloseButton", 790, 370);
  AddText(close.object, "CloseLabel", 0, 0, kBodySize, "X");
  close.button.onClick.AddListener(root, [&settings] { settings.CloseButton(); });

  settings.ControllerText = &AddText(root, "ControllerText", -480, 270);
  // One row of the table below. The pointers to members let a single loop fill a different field
  // of UISetttings for each button.
  struct SchemeButton {
    const char* name;
    const char* labelName;
    engine::Ref<ui::Image> UISetttings::*image;
    engine::Ref<ui::Text> UISetttings::*label;
  };
  // The order is part of the behaviour: a row's index is the number passed to SetMobileController,
  // so arrows are 0, sliders 1, wheel 2 and tilt 3. Moving a row changes which scheme its button
  // selects.
  const SchemeButton schemes[] = {
      {"ArrowButton", "ArrowsText", &UISetttings::ArrowButton, &UISetttings::ArrowsText},
      {"SlidersButton", "SlidersText", &UISetttings::SlidersButton, &UISetttings::SlidersText},
      {"WheelButton", "WheelText", &UISetttings::WheelButton, &UISetttings::WheelText},
      {"TiltButton", "TiltText", &UISetttings::TiltButton, &UISetttings::TiltText},
  };
  // The bound has to match the number of rows in the table.
  for (int scheme = 0; scheme < 4; ++scheme) {
    const SchemeButton& s = schemes[scheme];
    // Side by side as one segmented control, each an icon beside its word.
    ButtonParts button = AddButton(root, s.name, -270 + 180.0f * static_cast<float>(scheme), 270);
    // Centres are 180 apart (-270, -90, 90, 270), so a width of 176 leaves gaps of 4. The control
    // runs from -358 to 358, the same 716 as the switch rows below.
    SizeAt(button.object, {176, 104});
    // The scheme images go into none of the skin's lists at the end, since their colour depends on
    // the choice. The screen reaches them through these fields.
    settings.*s.image = &button.image;
    // The chosen scheme is painted green; a front end without colours reads it from the tint.
    auto& chosen = button.object.AddComponent<ui::StateMark>();
    chosen.kind = ui::StateMark::Kind::Choice;
    chosen.tint = kChosenSchemeColor;
    settings.*s.label = &AddText(button.object, s.labelName, 0, 0);
    // The index is captured by value, because the loop variable is gone by the time a click
    // arrives.
    button.button.onClick.AddListener(root, [&settings, scheme] { settings.SetMobileController(scheme); });
  }

  // Images for the grey-blue list: the three switches, and later the two graphics step buttons.
  std::vector<engine::Ref<ui::Image>> switchImages;
  // Like SchemeButton, but with the tick object and the method to call on a press, as each switch
  // has a method of its own.
  struct Switch {
    const char* name;
    const char* labelName;
    const char* tickName;
    engine::Ref<ui::Text> UISetttings::*label;
    engine::Ref<engine::GameObject> UISetttings::*tick;
    void (UISetttings::*press)();
  };
  const Switch switches[] = {
      {"AcceleratorSensitivityButton", "AcceleratorSensitivityText", "AcceleratorSensitivityCheckmarkBG",
       &UISetttings::AcceleratorSensitivityText, &UISetttings::AcceleratorSensitivityCheckmarkBG,
       &UISetttings::AcceleratorSensitivityButton},
      {"MusicButton", "MusicText", "MusicCheckmarkBG", &UISetttings::MusicText, &UISetttings::MusicCheckmarkBG,
       &UISetttings::MusicButton},
      {"SoundButton", "SoundText", "SoundCheckmarkBG", &UISetttings::SoundText, &UISetttings::SoundCheckmarkBG,
       &UISetttings::SoundButton},
  };
  // Kept apart from switchImages because the ticks are painted green and not grey-blue.
  std::vector<engine::Ref<ui::Image>> tickImages;
  // Centre of the first switch row. With a step of 120 the rows stand at 150, 30 and -90, each 80
  // high with 40 between them.
  float y = 150;
  for (const Switch& s : switches) {
    // Rows as wide as the schemes' control over them: the words at the left, the switch (the
    // tick while on) at the right end.
    ButtonParts button = AddButton(root, s.name, 0, y);
    SizeAt(button.object, {716, 80});
    switchImages.push_back(&button.image);
    settings.*s.label = &AddText(button.object, s.labelName, -80, 0);
    // Centred at -80, the words span -340 to 180. The tick, 80 wide around 290, spans 250 to 330,
    // so the two stay clear of each other and inside the row's half width of 358.
    SizeAt((settings.*s.label)->gameObject(), {520, 70});
    auto& tick = AddObject(button.object, s.tickName, 290, 0);
    SizeAt(tick, {80, 44});
    tickImages.push_back(&tick.AddComponent<ui::Image>());
    AddText(tick, "Tick", 0, 0, kBodySize, kTick);
    // The screen is given the whole tick object and not just its image, so hiding it hides the
    // drawn tick as well.
    settings.*s.tick = &tick;
    AddStateMark(button.object, tick, true);
    // Copied out of the table row, because the table is local to this function and a captured
    // reference to the row would dangle once the screen is built.
    const auto press = s.press;
    button.button.onClick.AddListener(root, [&settings, press] { (settings.*press)(); });
    y -= 120;
  }

  // The step buttons and the level between them side by side, one segmented control of the
  // three levels in the window.
  settings.GraphicsText = &AddText(root, "GraphicsText", -480, -220);
  ButtonParts down = AddButton(root, "GraphicsDownButton", -239, -220);
  // Three parts 238 wide with centres 239 apart leave gaps of 1 and again span -358 to 358, in
  // line with the rows above.
  SizeAt(down.object, {238, 80});
  AddText(down.object, "GraphicsDownLabel", 0, 0, kBodySize, "<");
  // The argument is a step and not a level: -1 here, 1 on the other button.
  down.button.onClick.AddListener(root, [&settings] { settings.SetGraphics(-1); });
  settings.SetGraphicsText = &AddText(root, "SetGraphicsText", 0, -220);
  // The level's text takes the same size as the buttons beside it, so a long word has the full
  // middle part to itself.
  SizeAt(settings.SetGraphicsText->gameObject(), {238, 80});
  ButtonParts up = AddButton(root, "GraphicsUpButton", 239, -220);
  SizeAt(up.object, {238, 80});
  AddText(up.object, "GraphicsUpLabel", 0, 0, kBodySize, ">");
  up.button.onClick.AddListener(root, [&settings] { settings.SetGraphics(1); });
  // The step buttons share the switches' colour, so they join that list, which has to happen
  // before it is copied into the skin.
  switchImages.push_back(&down.image);
  switchImages.push_back(&up.image);

  ButtonParts credits = AddButton(root, "CreditsButton", 0, -380);
  SizeAt(credits.object, {280, 76});
  settings.SettingCreditsText = &AddText(credits.object, "SettingCreditsText", 0, 0);
  credits.button.onClick.AddListener(root, [&settings] { settings.CreditsButton(); });

  // The vectors are copied here, so every push_back must come earlier. The scheme buttons are
  // absent on purpose: a fixed palette colour would compete with the green of the chosen one.
  settings.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::GreyBlue, switchImages},
      {ColorPalette::Green, tickImages},
      {ColorPalette::Orange, {&credits.image, &close.image}},
  };
}

// Only the three headings are stored in UICredits. The lines under them are fixed text that the
// component holds no reference to, so they stay as written here.
void BuildCredits(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& credits = root.AddComponent<UICredits>();
  // Three sections one under another in the middle, each heading over its line, the back
  // button at the top left corner of the card round them.
  credits.CreditsAndCopyrightsText = &AddText(root, "CreditsAndCopyrightsText", 0, 250, kTitleSize);
  AddText(root, "CreditsAndCopyrightsBody", 0, 190, kBodySize, "Made by the game's own team. All rights reserved.");
  // Sections are 170 apart (250, 80, -90), and each body line stands 60 under its heading.
  credits.MusicAndSoundFXText = &AddText(root, "MusicAndSoundFXText", 0, 80, kTitleSize);
  AddText(root, "MusicAndSoundFXBody", 0, 20, kBodySize, "Original music and sound effects of the game.");
  credits.GraphicLibraryText = &AddText(root, "GraphicLibraryText", 0, -90, kTitleSize);
  AddText(root, "GraphicLibraryBody", 0, -150, kBodySize, "The game's own interface and drawing toolkit.");
  // Level with the first heading, so moving that heading means moving this button too.
  ButtonParts back = AddButton(root, "BackButton", -480, 250);
  AddText(back.object, "BackLabel", 0, 0, kBodySize, "<");
  back.button.onClick.AddListener(root, [&credits] { credits.BackButton(); });
  credits.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::Orange, {&back.image}},
  };
}

// Nearly everything is a child of the panel, so positions from here on count from the panel's
// centre and the whole block moves with it. The listeners are still registered with the root.
void BuildPrivacyPolicy(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& privacy = root.AddComponent<UIPrivacyPolicy>();
  // One panel over the garage, read from the top: the title, the consent text, the three
  // documents in a row, then the button that accepts them.
  engine::GameObject& panel = AddObject(root, "PrivacyPanel", 0, -20);
  SizeAt(panel, {1280, 700});
  ui::Image& pane = panel.AddComponent<ui::Image>();
  privacy.BeforeStartingText = &AddText(panel, "BeforeStartingText", 0, 270, kTitleSize);
  privacy.PrivacyPolicyInfo = &AddText(panel, "PrivacyPolicyInfo", 0, 140);

  // The same table pattern as in the settings: where the label goes, and which method opens the
  // document.
  struct Link {
    const char* name;
    const char* labelName;
    engine::Ref<ui::Text> UIPrivacyPolicy::*label;
    void (UIPrivacyPolicy::*press)();
  };
  const Link links[] = {
      {"PrivacyButton", "PrivacyText", &UIPrivacyPolicy::PrivacyText, &UIPrivacyPolicy::PrivacyButton},
      {"UserAgreementButton", "UserAgreementText", &UIPrivacyPolicy::UserAgreementText,
       &UIPrivacyPolicy::UserAgreementButton},
      {"LicenseAgreementButton", "LicenseAgreementText", &UIPrivacyPolicy::LicenseAgreementText,
       &UIPrivacyPolicy::LicenseAgreementButton},
  };
  std::vector<engine::Ref<ui::Image>> linkImages;
  // The buttons stand at -400, 0 and 400. At 340 wide the outer ones end at 570, inside the
  // panel's half width of 640; a fourth at this step would fall outside.
  float x = -400;
  for (const Link& link : links) {
    ButtonParts button = AddButton(panel, link.name, x, -30);
    SizeAt(button.object, {340, 80});
    linkImages.push_back(&button.image);
    privacy.*link.label = &AddText(button.object, link.labelName, 0, 0);
    // A copy, since `links` does not outlive this function.
    const auto press = link.press;
    button.button.onClick.AddListener(root, [&privacy, press] { (privacy.*press)(); });
    x += 400;
  }

  // The only button here that accepts; the three above call the documents' own methods. It gets a
  // colour list to itself and so stands out in green.
  ButtonParts accept = AddButton(panel, "AcceptButton", 0, -230);
  SizeAt(accept.object, {340, 90});
  privacy.AcceptText = &AddText(accept.object, "AcceptText", 0, 0);
  accept.button.onClick.AddListener(root, [&privacy] { privacy.AcceptButton(); });
  // The frame and the panel are listed together, so they always take the same colour.
  privacy.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background, &pane}},
      {ColorPalette::GreyBlue, linkImages},
      {ColorPalette::Green, {&accept.image}},
  };
}

void BuildAppUpdateInfo(engine::GameObject& root) {
  // The colours are written straight to the images in this popup, and no imageLists are filled. A
  // change to the palette therefore does not reach it.
  AddFrame(root).color = {0.09f, 0.13f, 0.24f, 1};
  auto& notice = root.AddComponent<UIPopupAppUpdateInfo>();
  // Title, body and button close together: a card sized to what it says.
  notice.HeaderText = &AddText(root, "HeaderText", 0, 150, kTitleSize);
  notice.DescriptionText = &AddText(root, "DescriptionText", 0, 30);
  // The body wraps inside the card.
  SizeAt(notice.DescriptionText->gameObject(), {1100, 170});
  ButtonParts accept = AddButton(root, "AcceptButton", 0, -110);
  accept.image.color = kChosenSchemeColor;
  notice.AcceptText = &AddText(accept.object, "AcceptText", 0, 0);
  // The notice has this one button and no way to decline or go back.
  accept.button.onClick.AddListener(root, [&notice] { notice.SetCloseApp(); });
}

// The confirmation popup, or with withDecline false the one-button popup.
void BuildConfirm(engine::GameObject& root, bool withDecline) {
  // Both variants share everything up to the early return, so a change above it affects the
  // one-button popup too.
  ui::Image& background = AddFrame(root);
  auto& popup = root.AddComponent<UIPopupConfirm>();
  popup.HeaderText = &AddText(root, "HeaderText", 0, 150, kTitleSize);
  popup.DescriptionText = &AddText(root, "DescriptionText", 0, 30);
  // The body wraps inside the card.
  SizeAt(popup.DescriptionText->gameObject(), {1100, 170});
  // With two buttons they mirror each other at 220 and -220; alone, Accept stands in the centre.
  ButtonParts accept = AddButton(root, "AcceptButton", withDecline ? 220.0f : 0.0f, -110);
  // No click is bound here, unlike Decline's. The popup exposes the button itself, so the action
  // can be attached for each question asked.
  popup.AcceptButton = &accept.button;
  popup.AcceptText = &AddText(accept.object, "AcceptText", 0, 0);
  popup.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::Green, {&accept.image}},
  };
  // The one-button popup ends here with its skin already set. Its DeclineButton and DeclineText
  // are left unassigned, so code that handles both popups must check them before use.
  if (!withDecline) return;
  ButtonParts decline = AddButton(root, "DeclineButton", -220, -110);
  popup.DeclineButton = &decline.button;
  popup.DeclineText = &AddText(decline.object, "DeclineText", 0, 0);
  // Declining just closes the popup; no other action is tied to it.
  decline.button.onClick.AddListener(root, [&popup] { popup.CloseButton(); });
  // Appended and not part of the assignment above, because the button and its image exist only in
  // this variant.
  popup.gUISkin.imageLists.push_back({ColorPalette::Red, {&decline.image}});
}

// One avatar entry: the button, its caption, then the mark and the picture as first and second
// child.
void BuildAvatarEntry(engine::GameObject& root) {
  // The image, the button and the caption all sit on the root itself, so the root's children are
  // just the mark and the picture.
  root.AddComponent<ui::Image>();
  root.AddComponent<ui::Button>();
  root.AddComponent<ui::Text>();
  SizeAt(root, {200, 200});
  // Up and to the right of the entry's centre, towards the corner of the 200 square.
  auto& mark = AddObject(root, "SelectedMark", 60, 60);
  mark.AddComponent<ui::Image>().color = kChosenSchemeColor;
  AddText(mark, "SelectedTick", 0, 0, kBodySize, kTick);
  AddStateMark(root, mark);
  // Must be created after the mark: code that finds the two by child index would swap them if the
  // order changed.
  engine::GameObject& picture = AddObject(root, "AvatarPicture");
  picture.AddComponent<ui::Image>();
  // Smaller than the entry by 50, which leaves a border of 25 of the button's own image round the
  // picture.
  SizeAt(picture, {150, 150});
}

// Builds the frame, an empty scrolling grid and the back button. No avatar is created here; the
// chooser receives the content object and the entry prefab to fill it with.
void BuildAvatarChooser(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& chooser = root.AddComponent<UIPlayerProfileAvatar>();
  chooser.ChooseYourAvatarText = &AddText(root, "ChooseYourAvatarText", 0, 420, kTitleSize);
  auto& view = AddObject(root, "AvatarScrollView");
  auto& scroll = view.AddComponent<ui::ScrollRect>();
  // Leaves only vertical scrolling, so further avatars extend the grid downwards.
  scroll.horizontal = false;
  // The twelve in three rows of four.
  PlaceAt(view, {0.5f, 0.5f}, {900, 690}, {0, -40});
  auto& content = AddObject(view, "AvatarContent");
  // With entries of 200, four across take 4 * 200 + 3 * 30 = 890 of the view's 900, and three rows
  // take 660 of its 690. A wider spacing or entry would no longer fit four in a row.
  content.AddComponent<ui::LayoutGroup>().spacing = 30;
  // The scroll view and the chooser must name the same object, otherwise entries would be added to
  // something that does not scroll.
  scroll.content = &content;
  chooser.AvatarScrollView = &scroll;
  chooser.AvatarContent = &content;
  chooser.UIPlayerProfileAvatarPrefabButton = engine::MakePrefab("UIPlayerProfileAvatarPrefabButton", BuildAvatarEntry);
  ButtonParts back = AddButton(root, "BackButton", -760, 420);
  AddText(back.object, "BackLabel", 0, 0, kBodySize, "<");
  // Goes to the main menu by its screen number, whichever screen the chooser was opened from.
  back.button.onClick.AddListener(root, [&chooser] { chooser.UIChange(static_cast<int>(UIPrefabNames::MainMenu)); });
  chooser.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::Orange, {&back.image}},
  };
}


}  // namespace

// Hands over the builders without running them. The two confirmation popups share BuildConfirm
// through small lambdas, because a template function takes only the root and the flag has to be
// fixed here.
void RegisterSettingsPrivacyAvatarTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate(UIPath(UIPrefabNames::Settings), BuildSettings);
  store.RegisterTemplate(UIPath(UIPrefabNames::Credits), BuildCredits);
  store.RegisterTemplate(UIPath(UIPrefabNames::PrivacyPolicy), BuildPrivacyPolicy);
  store.RegisterTemplate(UIPath(UIPrefabNames::UIPopupAppUpdateInfo), BuildAppUpdateInfo);
  store.RegisterTemplate(UIPath(UIPrefabNames::PopupConfirm),
                         [](engine::GameObject& root) { BuildConfirm(root, true); });
  store.RegisterTemplate(UIPath(UIPrefabNames::UIPopupOneAccept),
                         [](engine::GameObject& root) { BuildConfirm(root, false); });
  store.RegisterTemplate(UIPath(UIPrefabNames::UIPlayerProfileAvatar), BuildAvatarChooser);
  // Declares one sprite for each name in the shared list, under "PlayerProfile/". A picture added
  // to that list is registered without a change here.
  for (std::string_view name : kAvatarPictureNames) {
    store.RegisterAsset<engine::Sprite>("PlayerProfile/" + std::string(name));
  }
}

}  // namespace content
