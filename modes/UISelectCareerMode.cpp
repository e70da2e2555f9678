/*
 * Shows one season at a time and starts play from it. Start takes the player's season from
 * ParkLevelController and draws it with SeasonUI(0); browsing goes through the same method, which
 * limits the index, picks skin, progress and rewards, and ends in UIUpdate for colours and fixed
 * texts. seasonIndex is the season on show and currentSeasonIndex the player's own, and the
 * difference decides both the look and whether play is allowed. Without a ParkLevelController the
 * screen draws zeros and play does nothing.
 */
#include "modes/UISelectCareerMode.h"

#include <string>

#include "frame/AppValueFlags.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/NumberText.h"
#include "frame/UIManager.h"
#include "modes/ParkLevelController.h"
#include "texts/LanguageManager.h"

namespace {

void SetText(const engine::Ref<ui::Text>& target, const std::string& text) {
  if (ui::Text* t = target.get()) t->text = text;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

void SetShown(const engine::Ref<ui::Text>& text, bool shown) {
  if (ui::Text* t = text.get()) t->gameObject().SetActive(shown);
}

}  // namespace

void UISelectCareerMode::Start() {
  if (ParkLevelController* career = ParkLevelController::Instance.get()) {
    career->GetParkSystem();
    levelIndex = career->LevelIndex;
    seasonIndex = currentSeasonIndex = career->SeasonIndex;
  }
  SeasonUI(0);
}

void UISelectCareerMode::SeasonUI(int index) {
  seasonIndex += index;
  // The browse buttons are hidden at the ends; the range holds for any other caller too.
  if (seasonIndex < 0) seasonIndex = 0;
  // With the player at index 2 and NextSeasonCount at 4 the highest index is 6, and a further step
  // forward stays there.
  if (seasonIndex > currentSeasonIndex + NextSeasonCount) seasonIndex = currentSeasonIndex + NextSeasonCount;
  const ParkLevelController* career = ParkLevelController::Instance.get();
  const GUISkin* skin = &gUISkin;
  bool received = false;
  // Only the player's own season has real progress to read. Earlier seasons count as complete and
  // later ones as untouched, so both values are fixed for them: the fraction feeds the slider, the
  // percentage the text.
  if (seasonIndex == currentSeasonIndex) {
    seasonProgress = career ? career->SeasonProgress : 0.0f;
    seasonPercentiles = career ? career->SeasonPercentiles : 0.0f;
  } else if (seasonIndex < currentSeasonIndex) {
    seasonProgress = 1;
    seasonPercentiles = 100;
    skin = &gUISkinAwardReceived;
    received = true;
  } else {
    seasonProgress = 0;
    seasonPercentiles = 0;
    skin = &gUISkinLockedReceived;
  }
  SetShown(TickBG, received);
  SetShown(AwardReceivedText, received);
  // UIUpdate paints from this copy, so it has to be set before that call at the end.
  gUISkinTemp = *skin;

  const LanguageManager* texts = LanguageManager::Instance.get();
  const std::string seasonLabel = texts ? texts->SeasonText : std::string();
  const std::string complateLabel = texts ? texts->SeasonComplateText : std::string();
  // Seasons count from 0 in the code and from 1 on the screen: index 2 is shown as 3.
  SetText(SeasonText, seasonLabel + " " + std::to_string(seasonIndex + 1));
  SetText(SeasonComplateText, "% " + NumberText::General(seasonPercentiles) + " " + complateLabel);
  if (ui::Slider* slider = SeasonComplateSlider.get()) slider->SetValue(seasonProgress);
  SetText(SeasonAwardGoldText, std::to_string(career ? career->GetRewardGoldSeason(seasonIndex) : 0));
  SetText(SeasonAwardMoneyText, std::to_string(career ? career->GetRewardMoneySeason(seasonIndex) : 0));

  SetShown(PrevButton, seasonIndex > 0);
  // Uses the same upper limit as the clamp above; the two must change together, or the button
  // would show where a step does nothing.
  SetShown(NextButton, seasonIndex < NextSeasonCount + currentSeasonIndex);
  UIUpdate();
}

void UISelectCareerMode::UIUpdate() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& group : gUISkinTemp.imageLists) manager->SetColorPalette(group.colorPalette, group.images);
  }
  SetLanguage();
}

void UISelectCareerMode::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  // Without a language manager the labels keep the text they already have.
  if (!texts) return;
  SetText(SeasonAwardsText, texts->SeasonAwardsText);
  SetText(PlayText, texts->PlayText);
  SetText(AwardReceivedText, texts->AwardReceivedText);
}

void UISelectCareerMode::PlayButton() {
  // Seasons ahead can be looked at but not played.
  if (seasonIndex > currentSeasonIndex) return;
  ParkLevelController* career = ParkLevelController::Instance.get();
  if (!career) return;
  career->GetParkSystem();
  // Assigned after GetParkSystem, so nothing that call does to the field can replace CAREER.
  career->GameModeCategoryIndex = static_cast<int>(ParkLevelController::GameModeList::CAREER);
  career->SetLevelForSeason(seasonIndex);
  if (AppValueFlags* flags = AppValueFlags::Held()) flags->LuckyWheelGiftOneTimeActive = true;
  if (AppValueSceneLoad* scenes = AppValueSceneLoad::Held()) scenes->LoadScene(scenes->SceneCityIndex);
}
