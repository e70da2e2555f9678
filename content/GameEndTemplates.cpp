#include "content/GameEndTemplates.h"

#include <string>

#include "content/TemplateBuilder.h"
#include "driving/UIGameEnd.h"
#include "driving/UIGameEndSeasonUnlock.h"
#include "driving/UIPopupGameEndContinue.h"
#include "driving/UITestDriveEnd.h"
#include "frame/ColorPalette.h"
#include "frame/GUISkin.h"
#include "frame/UIPrefabNames.h"
#include "platform/engine/Asset.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace content {
namespace {

// The season-unlock screen's backgrounds, under "Sprites/".
constexpr const char* kSeasonUnlockPictures[] = {"SeasonUnlockBG_1", "SeasonUnlockBG_2", "SeasonUnlockBG_3"};

ui::Text& Label(engine::GameObject& parent, const std::string& name, float x, float y, int size = kBodySize) {
  return AddText(parent, name, x, y, size);
}

// The two panels either side of the car, clear of the map in the window's top left corner.
constexpr engine::Vector2 kPanelSize{500, 460};
constexpr float kPanelX = 330;
constexpr float kPanelY = 110;
// A label and the number beside it on one row, inside its panel.
void AddRow(engine::GameObject& parent, const std::string& name, float y, engine::Ref<ui::Text>& label,
            engine::Ref<ui::Text>& count) {
  engine::GameObject& row = AddObject(parent, name, 0, y);
  label = &Label(row, name + "Text", -100, 0);
  count = &Label(row, name + "CountText", 170, 0);
}
// Dark on the next button, whether white while it counts down or in the palette's orange after.
constexpr engine::Color kNextInk{0.08f, 0.1f, 0.15f, 1};

void BuildGameEnd(engine::GameObject& root) {
  ImageLists background{ColorPalette::DarkBlue, {&AddFrame(root)}};
  ImageLists panels{ColorPalette::Blue, {}};
  ImageLists offer{ColorPalette::Green, {}};
  ImageLists buttons{ColorPalette::Orange, {}};
  auto& screen = root.AddComponent<UIGameEnd>();
  UIGameEnd* self = &screen;

  screen.CongratulationsText = &Label(root, "CongratulationsText", 0, 460);
  screen.SuccessText = &Label(root, "SuccessText", 0, 400, kTitleSize);

  engine::GameObject& awards = AddObject(root, "AwardsPanel", -kPanelX, kPanelY);
  SizeAt(awards, kPanelSize);
  panels.images.push_back(&awards.AddComponent<ui::Image>());
  screen.AwardsText = &Label(awards, "AwardsText", 0, 200, kTitleSize);
  AddRow(awards, "ComplateReward", 120, screen.ComplateRewardText, screen.ComplateRewardCountText);
  AddRow(awards, "AccidentReward", 60, screen.AccidentRewardText, screen.AccidentRewardCountText);
  AddRow(awards, "TotalCredits", -20, screen.TotalCreditsText, screen.TotalCreditsCountText);
  screen.CreditsText = &Label(awards, "CreditsText", 150, -60);

  engine::GameObject& season = AddObject(root, "SeasonPanel", kPanelX, kPanelY);
  SizeAt(season, kPanelSize);
  panels.images.push_back(&season.AddComponent<ui::Image>());
  screen.SeasonText = &Label(season, "SeasonText", 0, 200, kTitleSize);
  screen.SeasonComplateText = &Label(season, "SeasonComplateText", 0, 140);
  screen.SeasonComplateSlider = &AddObject(season, "SeasonComplateSlider", 0, 100).AddComponent<ui::Slider>();
  screen.SeasonAwardsText = &Label(season, "SeasonAwardsText", 0, 40);
  screen.SeasonAwardsGoldCountText = &Label(season, "SeasonAwardsGoldCountText", -100, -10);
  screen.SeasonAwardsMoneyCountText = &Label(season, "SeasonAwardsMoneyCountText", 100, -10);

  // The triple-reward offer, hidden once the video was watched; the folding line takes its place.
  engine::GameObject& video = AddBoundButton(root, "GreenBGWatchAds", screen, [self] { self->WatchRewardADSButton(); },
                                             &offer);
  video.transform().localPosition = {0, -240, 0};
  SizeAt(video, {760, 200});
  screen.GreenBGWatchAds = &video;
  screen.X3NowText = &Label(video, "X3NowText", 0, 60, kTitleSize);
  screen.FoldYourText = &Label(video, "FoldYourText", -200, 10);
  screen.X3Text = &Label(video, "X3Text", 0, 10);
  screen.EarnText = &Label(video, "EarnText", 200, 10);
  screen.TotalEarnText = &Label(video, "TotalEarnText", 200, -30);
  screen.WatchADSText = &Label(video, "WatchADSText", 0, -60);
  screen.FoldingText = &Label(root, "FoldingText", 0, -240);

  engine::GameObject& garage = AddLabelledButton(root, "GarageButton", "GoGarageText", screen.GoGarageText, screen,
                                                 [self] { self->GarageButton(); }, &buttons);
  garage.transform().localPosition = {-300, -420, 0};
  screen.GarageButtonGameobject = &garage;
  // The next button's background follows the countdown, not the palette pass.
  engine::GameObject& next =
      AddLabelledButton(root, "NextButton", "NextText", screen.NextText, screen, [self] { self->NextButton(); });
  next.transform().localPosition = {300, -420, 0};
  screen.NextButtonGameobject = &next;
  screen.WhiteNextBG = next.GetComponent<ui::Image>();
  screen.NextText->color = kNextInk;
  engine::GameObject& unlock = AddLabelledButton(root, "SeasonUnlockButton", "SeasonComplatedText",
                                                 screen.SeasonComplatedText, screen,
                                                 [self] { self->SeasonUnlockButton(); }, &buttons);
  unlock.transform().localPosition = {0, -420, 0};
  unlock.SetActive(false);
  screen.SeasonUnlockButtonGameobject = &unlock;

  screen.gUISkin.imageLists = {background, panels, offer, buttons};
}

void BuildGameEndContinue(engine::GameObject& root) {
  ImageLists background{ColorPalette::DarkBlue, {&AddFrame(root)}};
  ImageLists buttons{ColorPalette::Green, {}};
  ImageLists decline{ColorPalette::Grey, {}};
  auto& popup = root.AddComponent<UIPopupGameEndContinue>();
  UIPopupGameEndContinue* self = &popup;

  popup.FailText = &Label(root, "FailText", 0, 220, kTitleSize);
  popup.ContinueText = &Label(root, "ContinueText", 0, 140);
  popup.TimerSlider = &AddObject(root, "TimerSlider", 0, 80).AddComponent<ui::Slider>();
  AddLabelledButton(root, "ContinueAdsButton", "WatchAdsText", popup.WatchAdsText, popup,
                    [self] { self->ContinueAdsButton(); }, &buttons)
      .transform()
      .localPosition = {0, -20, 0};
  engine::GameObject& noThanks = AddLabelledButton(root, "NoThanksButton", "NoThanksText", popup.NoThanksText, popup,
                                                   [self] { self->NoThanksButton(); }, &decline);
  noThanks.transform().localPosition = {0, -140, 0};
  noThanks.SetActive(false);
  popup.NoThanksButtonGameobject = &noThanks;

  popup.gUISkin.imageLists = {background, buttons, decline};
}

void BuildGameEndSeasonUnlock(engine::GameObject& root) {
  ImageLists background{ColorPalette::DarkBlue, {&AddFrame(root)}};
  ImageLists buttons{ColorPalette::Orange, {}};
  auto& screen = root.AddComponent<UIGameEndSeasonUnlock>();
  UIGameEndSeasonUnlock* self = &screen;

  screen.BG = &AddImage(root, "BG");
  for (const char* picture : kSeasonUnlockPictures) screen.BGSpriteNames.emplace_back(picture);
  screen.GameEndSeasonUnlockTipText = &Label(root, "GameEndSeasonUnlockTipText", 0, 300, kTitleSize);
  AddLabelledButton(root, "GarageButton", "GarageText", screen.GarageText, screen, [self] { self->GarageButton(); },
                    &buttons)
      .transform()
      .localPosition = {-300, -420, 0};
  AddLabelledButton(root, "NextButton", "NextText", screen.NextText, screen, [self] { self->NextButton(); }, &buttons)
      .transform()
      .localPosition = {300, -420, 0};

  screen.gUISkin.imageLists = {background, buttons};
}

void BuildTestDriveEnd(engine::GameObject& root) {
  ImageLists background{ColorPalette::DarkBlue, {&AddFrame(root)}};
  auto& screen = root.AddComponent<UITestDriveEnd>();
  screen.WarningText = &Label(root, "WarningText", 0, 200, kTitleSize);
  screen.TestEndDescriptionText = &Label(root, "TestEndDescriptionText", 0, 100);
  screen.CounterText = &Label(root, "CounterText", 0, -60, kTitleSize);
  screen.gUISkin.imageLists = {background};
}

}  // namespace

void RegisterGameEndTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate(UIPath(UIPrefabNames::GameEnd), BuildGameEnd);
  store.RegisterTemplate(UIPath(UIPrefabNames::UIPopupGameEndContinue), BuildGameEndContinue);
  store.RegisterTemplate(UIPath(UIPrefabNames::GameEndSeasonUnlock), BuildGameEndSeasonUnlock);
  store.RegisterTemplate(UIPath(UIPrefabNames::TestDriveEnd), BuildTestDriveEnd);
  for (const char* picture : kSeasonUnlockPictures) {
    std::string path = "Sprites/";
    path.append(picture);
    store.RegisterAsset<engine::Sprite>(std::move(path));
  }
}

}  // namespace content
