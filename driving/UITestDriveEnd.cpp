/*
 * Counts down on the test drive's closing screen and then loads the menu scene. Start writes the
 * texts, and Update advances timerEnd through CountdownStep until it reports zero.
 */
#include "driving/UITestDriveEnd.h"

#include <string>

#include "driving/EndScreenCommon.h"
#include "frame/AppValueSceneLoad.h"
#include "frame/MainMenuCommon.h"
#include "platform/engine/Time.h"
#include "texts/LanguageManager.h"

using EndScreenCommon::SetText;

void UITestDriveEnd::Start() { UIUpdate(); }

void UITestDriveEnd::UIUpdate() {
  MainMenuCommon::PaintGUISkin(gUISkin);
  if (const LanguageManager* texts = LanguageManager::Instance.get()) {
    SetText(WarningText, texts->WarningText);
    SetText(TestEndDescriptionText, texts->TestEndDescriptionText);
  }
}

void UITestDriveEnd::Update() {
  bool ended = !timerActive;
  const int shown = EndScreenCommon::CountdownStep(timerEnd, ended, engine::Time::deltaTime());
  // A negative step changes nothing on screen, a positive one is the number to print, and zero
  // falls through to the exit.
  if (shown < 0) return;
  if (shown > 0) {
    SetText(CounterText, std::to_string(shown));
    return;
  }
  // Cleared before leaving, so later frames pass ended as true.
  timerActive = false;
  LeaveGame();
}

void UITestDriveEnd::LeaveGame() {
  if (AppValueSceneLoad* values = AppValueSceneLoad::Held()) values->LoadScene(values->SceneMenuIndex);
}
