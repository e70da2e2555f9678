/*
 * Draws the mode screen and handles its four mode buttons. UIUpdate has ParkLevelController check
 * the modes, then swaps the open and locked containers and picks the matching tips, while Update
 * only refreshes the countdowns of open modes. Drift, free and mods share one course: play the
 * sound, ask for an ad and stop if the mode is locked, otherwise set the flags and load a scene.
 * Career has no ad, and when open it leads to the season screen instead of a scene.
 * ParkLevelController is needed to enter a mode; other managers, when absent, only lose their own
 * part.
 */
#include "modes/UISelectMode.h"

#include <algorithm>
#include <cstdio>

#include "frame/AppValueFlags.h"
#include "frame/AppValueNames.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/SoundManager.h"
#include "frame/UIManager.h"
#include "modes/ParkLevelController.h"
#include "platform/device/LocalClock.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/RandomSource.h"
#include "platform/prefs/PlayerPrefs.h"
#include "services/AdsManager.h"
#include "services/GameAnalyticsManager.h"
#include "texts/LanguageManager.h"

namespace {

using Mode = ParkLevelController::GameModeList;

void PlayModeSound() {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(SoundID::OYUN_MODU_BUTONLARI);
}

void StoreCategory(Mode mode) {
  const std::string key = AppValueNames::Held() ? AppValueNames::Held()->GameModeCategoryIndexText
                                                : std::string("GameModeCategoryIndex");
  // Stored first, so the new mode is already in the preferences when GetParkSystem runs.
  prefs::PlayerPrefs::SetInt(key, static_cast<int>(mode));
  if (ParkLevelController* career = ParkLevelController::Instance.get()) career->GetParkSystem();
}

void Discover(Mode mode) {
  if (GameAnalyticsManager* analytics = GameAnalyticsManager::Instance.get()) {
    // The prefix is the same for each mode and only the text from EnumName differs, so changing
    // those enum names changes the reported events.
    analytics->AnalyticDiscover("Counter_Button_Career:" + std::string(engine::EnumName(mode)));
  }
}

void ShowAd(const char* placement) {
  if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowAdReward(placement);
}

// Sets the two containers to opposite states, so a card never shows both or neither when both are
// assigned.
void Show(const engine::Ref<engine::GameObject>& open, const engine::Ref<engine::GameObject>& locked, bool isOpen) {
  if (engine::GameObject* o = open.get()) o->SetActive(isOpen);
  if (engine::GameObject* l = locked.get()) l->SetActive(!isOpen);
}

void SetText(const engine::Ref<ui::Text>& target, const std::string& text) {
  if (ui::Text* t = target.get()) t->text = text;
}

const std::string& Element(const std::vector<std::string>& list, size_t index) {
  // The function returns a reference, so the fallback has to outlive the call. An index past the
  // end gives this blank text instead of reading outside the list.
  static const std::string empty;
  return index < list.size() ? list[index] : empty;
}

}  // namespace

void UISelectMode::Start() { UIUpdate(); }

void UISelectMode::UIUpdate() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& group : gUISkin.imageLists) manager->SetColorPalette(group.colorPalette, group.images);
  }
  SetLanguage();
  ParkLevelController* career = ParkLevelController::Instance.get();
  if (!career) return;
  // Has to come before the flags are read, so that containers and tips show the state it leaves
  // behind.
  career->CheckModeActive();
  Show(CareerOpenContainer, CareerLockContainer, career->CareerModeActive);
  Show(DriftOpenContainer, DriftLockContainer, career->DriftModeActive);
  Show(FreeOpenContainer, FreeLockContainer, career->FreeModeActive);
  if (const LanguageManager* texts = LanguageManager::Instance.get()) {
    // Entry 1 is the tip for an open mode and entry 0 the one for a locked mode. A list that lacks
    // the entry blanks the text.
    SetText(DriftTipText, Element(texts->DriftTipText, career->DriftModeActive ? 1 : 0));
    SetText(FreeTipText, Element(texts->FreeTipText, career->FreeModeActive ? 1 : 0));
  }
}

void UISelectMode::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  for (const auto& t : ModeText) SetText(t, texts->ModeText);
  for (const auto& t : OpenText) SetText(t, texts->OpenText);
  for (const auto& t : LockedText) SetText(t, texts->LockedText);
  SetText(CareerText, texts->CareerText);
  SetText(FinishLevelsText, texts->FinishLevelsText);
  SetText(ToEarnMoneyText, texts->ToEarnMoneyText);
  SetText(DriftText, texts->DriftText);
  SetText(DriftFreelyText, texts->DriftFreelyText);
  SetText(PushLimitsText, texts->PushLimitsText);
  SetText(ConquerText, texts->ConquerText);
  SetText(DiscoverText, texts->DiscoverText);
  SetText(TipWatchADText, texts->TipWatchADText);
  // The tip is drawn anew at each call, so a repaint can change it. The check keeps an empty list
  // from being indexed.
  if (!texts->CareerTipText.empty()) {
    const int pick = engine::Random::Range(0, static_cast<int>(texts->CareerTipText.size()));
    SetText(CareerTipText, texts->CareerTipText[static_cast<size_t>(pick)]);
  }
  SetText(FreeText, texts->MissionText);
}

std::string UISelectMode::Countdown(long long seconds) {
  // The daily clock's date can differ from the device's: its midnight may be more than a day
  // off or already past. The mode locks at the next refresh either way.
  const long long left = std::clamp(seconds, 0LL, kDaySeconds - 1);
  char buffer[48];
  // The clamp keeps the hours at two digits: 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5
  // seconds, so 01:02:05, while 90000 shows as 23:59:59 and -5 as 00:00:00.
  std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", left / 3600, left / 60 % 60, left % 60);
  return buffer;
}

void UISelectMode::Update() {
  const ParkLevelController* career = ParkLevelController::Instance.get();
  if (!career) return;
  // One reading serves both timers, so they cannot differ by a second within a frame.
  const long long now = device::LocalClock();
  // The flags are not checked afresh here, only in UIUpdate, so a countdown can rest at zero until
  // the next repaint. A locked mode's timer text is left as it was.
  if (career->DriftModeActive) {
    NextDayTimeDrift = Countdown(career->DriftModeNextDay - now);
    SetText(TimerDriftText, NextDayTimeDrift);
  }
  if (career->FreeModeActive) {
    NextDayTimeFree = Countdown(career->FreeModeNextDay - now);
    SetText(TimerQuestText, NextDayTimeFree);
  }
}

void UISelectMode::ModeCareer() {
  PlayModeSound();
  const ParkLevelController* career = ParkLevelController::Instance.get();
  // A locked career only makes the sound.
  if (!career || !career->CareerModeActive) return;
  StoreCategory(Mode::CAREER);
  if (UIManager* manager = UIManager::Instance.get()) manager->UICreatePrefabs(UIPrefabNames::SelectCareerMode);
  Discover(Mode::CAREER);
}

void UISelectMode::ModeDrift() {
  PlayModeSound();
  const ParkLevelController* career = ParkLevelController::Instance.get();
  if (!career) return;
  if (!career->DriftModeActive) {
    // Nothing here waits for the ad's result. The mode is entered only by a call that finds
    // DriftModeActive already true.
    ShowAd("rewardedOpenModeDrift");
    return;
  }
  StoreCategory(Mode::DRIFT);
  if (AppValueFlags* flags = AppValueFlags::Held()) {
    // This flag is the choice made, unlike the controller's field of the same name, which is the
    // lock. ModeMods loads the same scene with the flag off, so it must be set before LoadScene.
    flags->DriftModeActive = true;
    flags->LuckyWheelGiftOneTimeActive = true;
  }
  if (AppValueSceneLoad* scenes = AppValueSceneLoad::Held()) scenes->LoadScene(scenes->SceneModeCityIndex);
  Discover(Mode::DRIFT);
}

void UISelectMode::ModeFree() {
  PlayModeSound();
  const ParkLevelController* career = ParkLevelController::Instance.get();
  if (!career) return;
  if (!career->FreeModeActive) {
    ShowAd("rewardedOpenModeFree");
    return;
  }
  StoreCategory(Mode::FREE);
  if (AppValueFlags* flags = AppValueFlags::Held()) flags->LuckyWheelGiftOneTimeActive = true;
  // Season play loads this same scene; the category stored above is what differs.
  if (AppValueSceneLoad* scenes = AppValueSceneLoad::Held()) scenes->LoadScene(scenes->SceneCityIndex);
}

void UISelectMode::ModeMods() {
  PlayModeSound();
  const ParkLevelController* career = ParkLevelController::Instance.get();
  if (!career) return;
  // Shares the lock and the ad placement of free drive, so opening one opens the other.
  if (!career->FreeModeActive) {
    ShowAd("rewardedOpenModeFree");
    return;
  }
  if (AppValueFlags* flags = AppValueFlags::Held()) {
    flags->DriftModeActive = false;
    flags->LuckyWheelGiftOneTimeActive = true;
  }
  if (AppValueSceneLoad* scenes = AppValueSceneLoad::Held()) scenes->LoadScene(scenes->SceneModeCityIndex);
  Discover(Mode::FREE);
}
