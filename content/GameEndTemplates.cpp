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

// One card at the right of the car, clear of the map in the window's top left corner: the
// result, the rewards, the season, the video offer and the two ways on, one under another.
constexpr float kCardX = 560;
constexpr float kCardWidth = 680;
ui::Text& Sized(ui::Text& text, engine::Vector2 size) {
  SizeAt(text.gameObject(), size);
  return text;
}
// A label and the number beside it on one row, inside its panel.
void AddRow(engine::GameObject& parent, const std::string& name, float y, engine::Ref<ui::Text>& label,
            engine::Ref<ui::Text>& count, int size = kBodySize) {
  engine::GameObject& row = AddObject(parent, name, 0, y);
  label = &Sized(Label(row, name + "Text", -130, 0, size), {360, 44});
  count = &Sized(Label(row, name + "CountText", 150, 0, size), {150, 44});
  // Labels down one edge, figures down the other, so the rows read as columns.
  label->alignment = ui::TextAnchor::MiddleLeft;
  count->alignment = ui::TextAnchor::MiddleRight;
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

  screen.CongratulationsText = &Sized(Label(root, "CongratulationsText", kCardX, 440), {kCardWidth, 36});
  screen.SuccessText = &Sized(Label(root, "SuccessText", kCardX, 392, kTitleSize), {kCardWidth, 56});

  engine::GameObject& awards = AddObject(root, "AwardsPanel", kCardX, 212);
  SizeAt(awards, {kCardWidth, 250});
  panels.images.push_back(&awards.AddComponent<ui::Image>());
  screen.AwardsText = &Sized(Label(awards, "AwardsText", 0, 92, kTitleSize), {600, 48});
  AddRow(awards, "ComplateReward", 40, screen.ComplateRewardText, screen.ComplateRewardCountText);
  AddRow(awards, "AccidentReward", -6, screen.AccidentRewardText, screen.AccidentRewardCountText);
  // The total large.
  AddRow(awards, "TotalCredits", -66, screen.TotalCreditsText, screen.TotalCreditsCountText, kTitleSize);
  // Its word just after the total's coin, read with the figure.
  screen.CreditsText = &Sized(Label(awards, "CreditsText", 277, -66), {100, 40});
  screen.CreditsText->alignment = ui::TextAnchor::MiddleLeft;

  engine::GameObject& season = AddObject(root, "SeasonPanel", kCardX, -22);
  SizeAt(season, {kCardWidth, 190});
  panels.images.push_back(&season.AddComponent<ui::Image>());
  screen.SeasonText = &Sized(Label(season, "SeasonText", 0, 62, kTitleSize), {600, 48});
  screen.SeasonComplateText = &Sized(Label(season, "SeasonComplateText", -160, 16), {300, 36});
  screen.SeasonComplateSlider = &AddObject(season, "SeasonComplateSlider", 150, 16).AddComponent<ui::Slider>();
  SizeAt(screen.SeasonComplateSlider->gameObject(), {300, 16});
  screen.SeasonAwardsText = &Sized(Label(season, "SeasonAwardsText", -160, -44), {300, 36});
  screen.SeasonAwardsGoldCountText = &Sized(Label(season, "SeasonAwardsGoldCountText", 60, -44), {130, 36});
  screen.SeasonAwardsMoneyCountText = &Sized(Label(season, "SeasonAwardsMoneyCountText", 220, -44), {170, 36});
  // The season's labels start where the rewards' labels above them do.
  screen.SeasonComplateText->alignment = ui::TextAnchor::MiddleLeft;
  screen.SeasonAwardsText->alignment = ui::TextAnchor::MiddleLeft;
  screen.SeasonAwardsGoldCountText->alignment = ui::TextAnchor::MiddleRight;
  screen.SeasonAwardsMoneyCountText->alignment = ui::TextAnchor::MiddleRight;

  // The triple-reward offer, hidden once the video was watched; the folding line takes its place.
  engine::GameObject& video = AddBoundButton(root, "GreenBGWatchAds", screen, [self] { self->WatchRewardADSButton(); },
                                             &offer);
  video.transform().localPosition = {kCardX, -226, 0};
  SizeAt(video, {kCardWidth, 170});
  screen.GreenBGWatchAds = &video;
  screen.X3NowText = &Sized(Label(video, "X3NowText", 0, 50, kTitleSize), {600, 48});
  screen.FoldYourText = &Sized(Label(video, "FoldYourText", -210, 0), {180, 36});
  screen.X3Text = &Sized(Label(video, "X3Text", -60, 0), {80, 36});
  screen.EarnText = &Sized(Label(video, "EarnText", 70, 0), {140, 36});
  screen.TotalEarnText = &Sized(Label(video, "TotalEarnText", 230, 0, kTitleSize), {150, 44});
  screen.WatchADSText = &Sized(Label(video, "WatchADSText", 0, -50), {600, 36});
  screen.FoldingText = &Sized(Label(root, "FoldingText", kCardX, -226), {kCardWidth, 40});

  // The garage the calm way out beside next, the way on; wide enough for its words on one line.
  engine::GameObject& garage = AddLabelledButton(root, "GarageButton", "GoGarageText", screen.GoGarageText, screen,
                                                 [self] { self->GarageButton(); }, &panels);
  garage.transform().localPosition = {kCardX - 155, -400, 0};
  SizeAt(garage, {370, 84});
  screen.GarageButtonGameobject = &garage;
  // The next button's background follows the countdown, not the palette pass.
  engine::GameObject& next =
      AddLabelledButton(root, "NextButton", "NextText", screen.NextText, screen, [self] { self->NextButton(); });
  next.transform().localPosition = {kCardX + 195, -400, 0};
  SizeAt(next, {290, 84});
  screen.NextButtonGameobject = &next;
  screen.WhiteNextBG = next.GetComponent<ui::Image>();
  screen.NextText->color = kNextInk;
  engine::GameObject& unlock = AddLabelledButton(root, "SeasonUnlockButton", "SeasonComplatedText",
                                                 screen.SeasonComplatedText, screen,
                                                 [self] { self->SeasonUnlockButton(); }, &buttons);
  unlock.transform().localPosition = {kCardX, -400, 0};
  SizeAt(unlock, {kCardWidth, 84});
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

  // Over the road ahead, clear of the car: the result, the question over the time left to
  // answer it, the video as the way on and the decline under it once offered.
  popup.FailText = &Sized(Label(root, "FailText", 0, 300, kTitleSize), {640, 60});
  popup.ContinueText = &Sized(Label(root, "ContinueText", 0, 230), {640, 44});
  popup.TimerSlider = &AddObject(root, "TimerSlider", 0, 175).AddComponent<ui::Slider>();
  SizeAt(popup.TimerSlider->gameObject(), {480, 16});
  engine::GameObject& video = AddLabelledButton(root, "ContinueAdsButton", "WatchAdsText", popup.WatchAdsText, popup,
                                                [self] { self->ContinueAdsButton(); }, &buttons);
  video.transform().localPosition = {0, 70, 0};
  SizeAt(video, {440, 90});
  engine::GameObject& noThanks = AddLabelledButton(root, "NoThanksButton", "NoThanksText", popup.NoThanksText, popup,
                                                   [self] { self->NoThanksButton(); }, &decline);
  noThanks.transform().localPosition = {0, -45, 0};
  SizeAt(noThanks, {320, 70});
  noThanks.SetActive(false);
  popup.NoThanksButtonGameobject = &noThanks;

  popup.gUISkin.imageLists = {background, buttons, decline};
}

void BuildGameEndSeasonUnlock(engine::GameObject& root) {
  ImageLists background{ColorPalette::DarkBlue, {&AddFrame(root)}};
  ImageLists buttons{ColorPalette::Orange, {}};
  ImageLists calm{ColorPalette::Blue, {}};
  auto& screen = root.AddComponent<UIGameEndSeasonUnlock>();
  UIGameEndSeasonUnlock* self = &screen;

  screen.BG = &AddImage(root, "BG");
  for (const char* picture : kSeasonUnlockPictures) screen.BGSpriteNames.emplace_back(picture);
  PlaceAt(screen.BG->gameObject(), {0.5f, 0.5f}, {});
  screen.GameEndSeasonUnlockTipText = &Sized(Label(root, "GameEndSeasonUnlockTipText", 0, 330, kTitleSize), {1100, 60});
  engine::GameObject& garage = AddLabelledButton(root, "GarageButton", "GarageText", screen.GarageText, screen,
                                                 [self] { self->GarageButton(); }, &calm);
  garage.transform().localPosition = {-220, -400, 0};
  SizeAt(garage, {360, 84});
  engine::GameObject& next =
      AddLabelledButton(root, "NextButton", "NextText", screen.NextText, screen, [self] { self->NextButton(); }, &buttons);
  next.transform().localPosition = {220, -400, 0};
  SizeAt(next, {360, 84});

  screen.gUISkin.imageLists = {background, buttons, calm};
}

void BuildTestDriveEnd(engine::GameObject& root) {
  ImageLists background{ColorPalette::DarkBlue, {&AddFrame(root)}};
  auto& screen = root.AddComponent<UITestDriveEnd>();
  // Over the road ahead, clear of the car below it.
  screen.WarningText = &Sized(Label(root, "WarningText", 0, 400, kTitleSize), {900, 56});
  screen.TestEndDescriptionText = &Sized(Label(root, "TestEndDescriptionText", 0, 330), {900, 44});
  screen.CounterText = &Sized(Label(root, "CounterText", 0, 250, kTitleSize), {140, 70});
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
