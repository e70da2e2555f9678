/*
 * Fills the badges popup from the achievement manager's list and shows one badge in a detail pane.
 * Start paints the skin, sets the title and builds a button for each badge that is not hidden.
 * Entry 0, when it has a button, is selected at once; a tap selects another, and both go through
 * SetAchievementButton. That method sets a target fraction, and Update eases two images toward it
 * frame by frame.
 */
#include "services/UIAchievements.h"

#include <algorithm>
#include <string>

#include "frame/AppValueNames.h"
#include "frame/MainMenuCommon.h"
#include "frame/SoundManager.h"
#include "frame/UIManager.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Math.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "services/AchievementButton.h"
#include "services/AchievementManager.h"
#include "texts/LanguageManager.h"

namespace {

// Tests a range of enum values, so an id inserted between BadgeZombie and BadgeMaster would be
// hidden as well.
bool IsHidden(AchievementsID id) {
  const int value = static_cast<int>(id);
  return value >= static_cast<int>(AchievementsID::BadgeZombie) && value <= static_cast<int>(AchievementsID::BadgeMaster);
}

// The text lists are indexed by enum value. An id past the end gives an empty text, and so does a
// negative one, which turns into a huge size_t.
std::string TextAt(const std::vector<std::string>& list, AchievementsID id) {
  const auto index = static_cast<size_t>(id);
  return index < list.size() ? list[index] : std::string();
}

std::string NameOf(AchievementsID id) {
  const LanguageManager* texts = LanguageManager::Instance.get();
  return texts ? TextAt(texts->AchievementsNameText, id) : std::string();
}

// Progress as a fraction of the target; a target of 0 or less counts as reached.
float Progress(long long counter, int target) {
  return target > 0 ? static_cast<float>(static_cast<double>(counter) / target) : 1.0f;
}

void Ease(ui::Image* fill, float target, float speed) {
  // Each frame closes a share of the remaining gap, so the motion slows near the target: at speed
  // 1 with frames of 0.1 s, a fill going from 0 to 1 reads 0.1, then 0.19.
  if (fill) fill->SetFillAmount(engine::Mathf::Lerp(fill->fillAmount(), target, speed * engine::Time::deltaTime()));
}

}  // namespace

void UIAchievements::Start() { UIUpdate(); }

void UIAchievements::Update() {
  Ease(SelectedAchievementFillAmount.get(), SelectedTargetSlideValue, SelectedAnimSpeed);
  Ease(SelectedAchievementStepValue.get(), SelectedTargetSlideValue, SelectedAnimSpeed);
}

void UIAchievements::UIUpdate() {
  MainMenuCommon::PaintGUISkin(gUISkin);
  SetLanguage();
  CreateAchievementPalette();
}

void UIAchievements::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  if (ui::Text* t = AchievementsText.get()) t->text = texts->AchievementsText;
}

void UIAchievements::CreateAchievementPalette() {
  engine::GameObject* content = AchievementsContent.get();
  if (!content) return;
  const auto children = content->transform().Children();
  // The children were gathered into a local list first, so removing them does not disturb the
  // loop.
  for (engine::Transform* child : children) world().RemoveAtOnce(&child->gameObject());

  const AchievementManager* badges = AchievementManager::Instance.get();
  if (!badges) return;
  const AppValueNames* values = AppValueNames::Held();
  const std::string folder = values ? values->UIAchievementSpritesResourcesFolderName : std::string("UIAchievement");
  // A copy: the list is read once, and entries are fetched again at each tap.
  const std::vector<Achievements> list = badges->currentAchievementDataset.achievements;
  engine::Ref<UIAchievements> self(this);
  for (size_t index = 0; index < list.size(); ++index) {
    const Achievements& entry = list[index];
    // A skipped entry still uses up its index, which keeps the index of every later button equal
    // to its place in the manager's list.
    if (IsHidden(entry.achievementsID)) continue;
    engine::GameObject* made = world().Instantiate(AchievementButton, &content->transform());
    if (!made) continue;
    made->name = std::string(engine::EnumName(entry.achievementsID));
    ::AchievementButton* button = made->GetComponent<::AchievementButton>();
    if (!button) continue;
    button->SetSelectedBGActive(false);
    button->TargetSlideValue = Progress(entry.AchievementCurrentCounter, entry.AchievementTargetCounter);
    if (ui::Text* name = button->AchievementNameText.get()) name->text = NameOf(entry.achievementsID);
    if (ui::Image* picture = button->AchievementSprite.get()) {
      // A missing picture leaves the entry without one.
      picture->sprite = world().resources().Load<engine::Sprite>(folder + "/" + entry.resourceSpriteName);
    }
    // The listener outlives this call, so it keeps Refs instead of raw pointers and tests them at
    // each tap.
    engine::Ref<::AchievementButton> entryRef(button);
    if (ui::Button* press = button->AchievementButtonGameobject.get()) {
      press->onClick.AddListener(*made, [self, entryRef, index] {
        UIAchievements* screen = self.get();
        ::AchievementButton* pressed = entryRef.get();
        const AchievementManager* live = AchievementManager::Instance.get();
        if (!screen || !pressed || !live) return;
        const auto& now = live->currentAchievementDataset.achievements;
        // The live list may be shorter by now than the copy the buttons were made from.
        if (index >= now.size()) return;
        const ui::Image* picture = pressed->AchievementSprite.get();
        screen->SetAchievementButton(picture ? picture->sprite : nullptr, now[index], *pressed);
      });
    }
    // Takes the same path as a tap, so the selection sound also plays when the popup opens.
    if (index == 0) {
      const ui::Image* picture = button->AchievementSprite.get();
      SetAchievementButton(picture ? picture->sprite : nullptr, entry, *button);
    }
  }
}

void UIAchievements::SetAchievementButton(std::shared_ptr<const engine::Sprite> sprite,
                                          const Achievements& achievements, ::AchievementButton& button) {
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CreateSoundPrefab(SoundID::ACHIVEMENT_BUTONLARI);
  // Clears the highlight of all entries before setting one, so the previous selection need not be
  // remembered. Children without the button component are passed over.
  if (engine::GameObject* content = AchievementsContent.get()) {
    for (engine::Transform* child : content->transform().Children()) {
      if (auto* entry = child->gameObject().GetComponent<::AchievementButton>()) entry->SetSelectedBGActive(false);
    }
  }
  button.SetSelectedBGActive(true);

  // Without a language manager the translated parts stay empty, while the reward, the count and
  // the progress are still shown.
  const LanguageManager* texts = LanguageManager::Instance.get();
  const AchievementsID id = achievements.achievementsID;
  if (ui::Text* t = SelectedAchievementNameText.get()) t->text = NameOf(id);
  if (ui::Text* t = SelectedAchievementDescriptionText.get()) {
    t->text = std::to_string(achievements.rewardPrice) +
              (achievements.rewardRozoZiruActive ? " Pelk Gold \n" : " Pelk Money \n") +
              (texts ? texts->OwnText : std::string()) + "\n \n" +
              (texts ? TextAt(texts->AchievementsDescText, id) : std::string());
  }
  // Caps the count at the target, so a counter of 15 with a target of 10 reads "10/10" and the bar
  // heads for 1 instead of 1.5.
  const int shown = std::min(achievements.AchievementCurrentCounter, achievements.AchievementTargetCounter);
  if (ui::Text* t = SelectedAchievementStepValueText.get()) {
    t->text = std::to_string(shown) + "/" + std::to_string(achievements.AchievementTargetCounter) + " " +
              (texts ? texts->CompletedText : std::string());
  }
  SelectedTargetSlideValue = Progress(shown, achievements.AchievementTargetCounter);
  // A null sprite is assigned too, so the pane does not keep the picture of the badge selected
  // before.
  if (ui::Image* picture = SelectedAchievementSprite.get()) picture->sprite = std::move(sprite);
}

void UIAchievements::SetCloseButton() {
  if (UIManager* manager = UIManager::Instance.get()) StartCoroutine(manager->UIPopupDestroyPrefabTransformAnimation());
}
