/*
 * Fills and drives the screen shown after a career attempt. Start copies the career and city state
 * into fields, and UIUpdate paints from those fields and from the live city values. Enabling the
 * screen changes the canvas scale and borrows the player camera, and disabling it gives both back.
 * Update runs the countdown whose end sets timerActive, which NextButton needs before it restarts
 * the game. Managers are looked up at the moment of use and may be absent, in which case texts
 * fall back to empty strings or zeros and buttons do nothing.
 */
#include "driving/UIGameEnd.h"

#include <string>

#include "driving/EndScreenCommon.h"
#include "frame/AppValueNames.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/MainMenuCommon.h"
#include "frame/NumberText.h"
#include "frame/UILoading.h"
#include "frame/UIManager.h"
#include "modes/CityManager.h"
#include "modes/LevelEndReward.h"
#include "modes/ParkLevelController.h"
#include "platform/engine/Time.h"
#include "services/AdsManager.h"
#include "texts/LanguageManager.h"

using EndScreenCommon::SetText;
using EndScreenCommon::Show;

namespace {

// The palette entries the next button's background takes while counting and once it works.
constexpr size_t kWhiteEntry = 4;
constexpr size_t kOrangeEntry = 9;

// Falls back to white when there is no UIManager or the palette is too short: a list of 9 colours
// has positions 0 to 8, so entry 9 gives white instead of reading past the end.
engine::Color PaletteEntry(size_t position) {
  const UIManager* manager = UIManager::Instance.get();
  if (!manager || position >= manager->gUIController.uIColorLists.size()) return engine::Color::White();
  return manager->gUIController.uIColorLists[position].color;
}

// The multiple is 3 when the app values are not held, so the offer can still be painted.
int Multiple() {
  const AppValueNames* values = AppValueNames::Held();
  return values ? values->ADSRewardGameEndMultiple : 3;
}

}  // namespace

// The fields must be filled before UIUpdate, which reads seasonIndex, seasonProgress and
// SeasonUnlock. Without a career controller they keep their zeros and the screen shows season 1.
void UIGameEnd::Start() {
  GUISkinWhite = PaletteEntry(kWhiteEntry);
  GUISkinOrange = PaletteEntry(kOrangeEntry);
  if (ParkLevelController* career = ParkLevelController::Instance.get()) {
    // Runs before the copies below, so they take the controller's values as this call leaves them.
    career->GetParkSystem();
    levelIndex = career->LevelIndex;
    seasonIndex = career->SeasonIndex;
    currentSeasonIndex = career->SeasonIndex;
    seasonProgress = career->SeasonProgress;
  }
  // Read once here: a later UIUpdate repaints with the same choice of buttons.
  if (const CityManager* city = CityManager::Instance.get()) SeasonUnlock = city->SeasonUnlock;
  UIUpdate();
}

void UIGameEnd::OnEnable() {
  if (UIManager* manager = UIManager::Instance.get()) manager->SetCanvasScaler(0.5f);
  FrameCar();
}

void UIGameEnd::OnDisable() {
  if (UIManager* manager = UIManager::Instance.get()) manager->SetCanvasScaler(0);
  UnframeCar();
}

// Takes over the active player camera and remembers how it stood, so that UnframeCar can put it
// back. Does nothing if a camera is already held: a second call would otherwise save the end
// screen's own pose as the driving one.
void UIGameEnd::FrameCar() {
  vehicle::VehicleCamera* camera = vehicle::VehicleCamera::ActivePlayerCamera();
  if (!camera || driving_.camera.get()) return;
  // The pose has to be saved before the three changes below overwrite it.
  driving_ = {camera, camera->cameraMode, camera->TPSHeight, camera->TPSDistance};
  camera->cameraMode = vehicle::VehicleCameraMode::Chase;
  camera->TPSHeight = kEndCameraHeight;
  camera->SetChaseDistance(kEndCameraDistance);
}

// Restores the camera that was saved, not whichever is active now, since the pose belongs to that
// one. If FrameCar found no camera, there is nothing to restore.
void UIGameEnd::UnframeCar() {
  vehicle::VehicleCamera* camera = driving_.camera.get();
  if (camera) {
    camera->cameraMode = driving_.mode;
    camera->TPSHeight = driving_.height;
    camera->SetChaseDistance(driving_.distance);
  }
  // Emptying the record lets the next FrameCar save a fresh pose; with a camera left in it, that
  // call would return early.
  driving_ = {};
}

void UIGameEnd::UIUpdate() {
  MainMenuCommon::PaintGUISkin(gUISkin);
  SetLanguage();
  UIGame();
  // The season button and the garage and next pair exclude each other, so SeasonUnlock alone
  // decides which way leads on from here.
  Show(GarageButtonGameobject, !SeasonUnlock);
  Show(NextButtonGameobject, !SeasonUnlock);
  Show(SeasonUnlockButtonGameobject, SeasonUnlock);
}

// Without a language manager the labels keep the text they already have, unlike in UIGame, where
// missing texts become empty.
void UIGameEnd::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  SetText(AwardsText, texts->AwardsText);
  SetText(ComplateRewardText, texts->ComplateRewardText);
  SetText(AccidentRewardText, texts->AccidentRewardText);
  SetText(TotalCreditsText, texts->TotalCreditsText);
  SetText(SeasonAwardsText, texts->SeasonAwardsText);
  SetText(FoldYourText, texts->FoldYourText);
  SetText(CreditsText, texts->CreditsText);
  SetText(EarnText, texts->EarnText);
  SetText(WatchADSText, texts->WatchADSText);
  SetText(GoGarageText, texts->GoGarageText);
  SetText(CongratulationsText, texts->CongratulationsText);
  SetText(SeasonComplatedText, texts->SeasonComplatedText);
}

void UIGameEnd::UIGame() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  // Takes a pointer to a LanguageManager string member and returns a copy of that text, or an
  // empty string without a manager, so the lines below need no null checks.
  const auto say = [texts](std::string LanguageManager::*field) { return texts ? texts->*field : std::string(); };
  const CityManager* city = CityManager::Instance.get();
  const ParkLevelController* career = ParkLevelController::Instance.get();

  // seasonIndex counts from 0 and players count from 1, so index 0 is shown as season 1.
  SetText(SeasonText, EndScreenCommon::WithNumber(say(&LanguageManager::SeasonText), seasonIndex + 1));
  SetText(SeasonComplateText, MainMenuCommon::ComplateLine());
  if (ui::Slider* slider = SeasonComplateSlider.get()) slider->SetValue(seasonProgress);

  const bool win = city && city->GameWin;
  SetText(SuccessText, win ? say(&LanguageManager::SuccessText) : say(&LanguageManager::FailText));
  // The win and loss rewards are separate city values; without a city the count is 0.
  SetText(ComplateRewardCountText, NumberText::N0(city ? (win ? city->rewardGameWin : city->rewardGameLost) : 0));

  const bool watched = city && city->GameEndRewardedVideoWatch;
  // The offer and the folding text swap on the same flag. The reward grant repaints through
  // UIUpdate, and that is when a watched video replaces the offer.
  Show(GreenBGWatchAds, !watched);
  if (ui::Text* folding = FoldingText.get()) {
    folding->gameObject().SetActive(watched);
    folding->text = watched ? say(&LanguageManager::FoldingText) : std::string();
  }

  const int total = city ? city->TotalReward : 0;
  SetText(AccidentRewardCountText, NumberText::N0(city ? city->CarCrashReward : 0));
  SetText(TotalCreditsCountText, NumberText::N0(total));
  SetText(SeasonAwardsGoldCountText, NumberText::N0(career ? career->GetRewardGoldSeason(seasonIndex) : 0));
  SetText(SeasonAwardsMoneyCountText, NumberText::N0(career ? career->GetRewardMoneySeason(seasonIndex) : 0));

  const int multiple = Multiple();
  // Shows what the attempt would earn with the video, worked out from the same total and multiple
  // as the texts around it; nothing is paid here.
  SetText(TotalEarnText, NumberText::N0(LevelEndReward::WithVideo(total, multiple)));
  // The two labels order their parts differently: with a multiple of 3 this one reads 3, XText, a
  // space and NowText, while the one below reads XText and then 3.
  std::string now = std::to_string(multiple);
  now.append(say(&LanguageManager::XText)).append(" ").append(say(&LanguageManager::NowText));
  SetText(X3NowText, std::move(now));
  std::string times = say(&LanguageManager::XText);
  times.append(std::to_string(multiple));
  SetText(X3Text, std::move(times));
}

// CountdownStep advances TimerNext and timerActive by the frame's time. A negative result leaves
// the label alone, a positive one is the number shown beside it, and 0 shows the plain label and
// the orange background.
void UIGameEnd::Update() {
  const int shown = EndScreenCommon::CountdownStep(TimerNext, timerActive, engine::Time::deltaTime());
  if (shown < 0) return;
  const std::string label = LanguageManager::Instance ? LanguageManager::Instance->NextText : std::string();
  SetText(NextText, shown > 0 ? EndScreenCommon::WithNumber(label, shown) : label);
  if (ui::Image* background = WhiteNextBG.get()) background->color = shown > 0 ? GUISkinWhite : GUISkinOrange;
}

void UIGameEnd::NextButton() {
  if (timerActive) StartCoroutine(FakeLoadingAndShowADS());
}

// Waits for the loading display to finish before restarting, so the restart happens behind it.
// Without a UILoading the game restarts at once.
engine::Routine UIGameEnd::FakeLoadingAndShowADS() {
  if (UILoading* loading = UILoading::Instance.get()) co_await loading->FakeLoading();
  if (CityManager* city = CityManager::Instance.get()) city->RestartGame();
}

// One video per attempt: once the city's flag is set, further presses are ignored. The flag is not
// set here, and the press only asks the ads manager for the reward.
void UIGameEnd::WatchRewardADSButton() {
  const CityManager* city = CityManager::Instance.get();
  if (!city || city->GameEndRewardedVideoWatch) return;
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowAdReward(ads->rewardThreeXCoin);
}

void UIGameEnd::GarageButton() {
  if (AppValueSceneLoad* values = AppValueSceneLoad::Held()) values->LoadScene(values->SceneMenuIndex);
}

void UIGameEnd::SeasonUnlockButton() {
  if (UIManager* manager = UIManager::Instance.get()) manager->UICreatePrefabs(UIPrefabNames::GameEndSeasonUnlock);
}
