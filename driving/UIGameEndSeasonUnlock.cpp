/*
 * Runs the screen that follows a completed season. Start paints the texts and picks a random
 * background, Update counts down the next button's label, and timerActive gates the restart behind
 * that button. The garage button loads the menu scene without waiting for the countdown.
 */
#include "driving/UIGameEndSeasonUnlock.h"

#include "driving/EndScreenCommon.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/MainMenuCommon.h"
#include "modes/CityManager.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "texts/LanguageManager.h"

using EndScreenCommon::SetText;

void UIGameEndSeasonUnlock::Start() { UIUpdate(); }

void UIGameEndSeasonUnlock::UIUpdate() {
  MainMenuCommon::PaintGUISkin(gUISkin);
  if (const LanguageManager* texts = LanguageManager::Instance.get()) {
    SetText(GarageText, texts->GarageText);
    SetText(GameEndSeasonUnlockTipText, texts->GameEndSeasonUnlockTipText);
  }
  // Without names the design's own picture stays.
  if (BGSpriteNames.empty()) return;
  // The pick indexes the list directly, so it must stay below the size: with 4 names, 0 to 3. The
  // empty list was ruled out above, as it has no valid index.
  const int pick = world().random().Range(0, static_cast<int>(BGSpriteNames.size()));
  std::string path = "Sprites/";
  path.append(BGSpriteNames[static_cast<size_t>(pick)]);
  if (ui::Image* background = BG.get()) {
    // The cast gives null for an asset that is not a Sprite.
    background->sprite = std::dynamic_pointer_cast<const engine::Sprite>(engine::Resources::Load(path));
  }
}

void UIGameEndSeasonUnlock::Update() {
  const int shown = EndScreenCommon::CountdownStep(TimerNext, timerActive, engine::Time::deltaTime());
  // Negative means there is nothing to repaint; otherwise the number stands beside the label until
  // it reaches 0.
  if (shown < 0) return;
  const std::string label = LanguageManager::Instance ? LanguageManager::Instance->NextText : std::string();
  SetText(NextText, shown > 0 ? EndScreenCommon::WithNumber(label, shown) : label);
}

void UIGameEndSeasonUnlock::NextButton() {
  // Presses during the countdown are dropped, not queued; the player has to press again.
  if (!timerActive) return;
  if (CityManager* city = CityManager::Instance.get()) city->RestartGame();
}

void UIGameEndSeasonUnlock::GarageButton() {
  if (AppValueSceneLoad* values = AppValueSceneLoad::Held()) values->LoadScene(values->SceneMenuIndex);
}
