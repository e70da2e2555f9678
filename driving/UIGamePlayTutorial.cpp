/*
 * Walks a new player through the driving controls one step at a time. TutorialCheckFromUIAnimator
 * decides whether the tutorial runs, UITutorialTriggerCheck puts the first unfinished step in
 * front with the arrow on it, and TutorialStepCompleted ticks that step off and checks again. A
 * mark in the player prefs, stored once no step is left, keeps the tutorial from returning.
 * TutorialActive follows these decisions and gates the completion calls.
 */
#include "driving/UIGamePlayTutorial.h"

#include "driving/UIGamePlay.h"
#include "modes/CityManager.h"
#include "modes/ParkLevelController.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/RectTransform.h"

// Hidden until the check decides, so players who do not need the tutorial do not see it.
void UIGamePlayTutorial::Start() { ShowBackground(false); }

void UIGamePlayTutorial::ShowBackground(bool shown) {
  if (engine::GameObject* bg = TutorialBG.get()) bg->SetActive(shown);
  if (engine::GameObject* arrow = TutorialArrowBG.get()) arrow->SetActive(shown);
}

// The name serves as both key and value, since readers only test whether the stored text is empty.
void UIGamePlayTutorial::StoreMark() { prefs::PlayerPrefs::SetString(TutorialSaveName, TutorialSaveName); }

void UIGamePlayTutorial::TutorialCheckFromUIAnimator() {
  // No stored mark means the tutorial has not been finished yet; the level test below can still
  // turn it off.
  TutorialActive = prefs::PlayerPrefs::GetString(TutorialSaveName).empty();
  const CityManager* city = CityManager::Instance.get();
  // The test drive keeps the category copies of an earlier set-up (level 0 of the career on a
  // fresh scene) but is immortal, as only career levels are not.
  const bool firstCareerLevel = city && !city->ImmortalActive &&
                                city->gameModeCategoryIndex == static_cast<int>(ParkLevelController::GameModeList::CAREER) &&
                                city->levelIndex == 0;
  if (firstCareerLevel && TutorialActive) {
    // The gradual pedal is the one the last step points at; it stays the player's choice after.
    prefs::PlayerPrefs::SetString("AcceleratorSensitivity", "1");
    // The preference is stored first so that this refresh of the controls can pick it up.
    if (auto* screen = gameObject().GetComponent<UIGamePlay>()) screen->CheckMobileUIControllers();
    UITutorialTriggerCheck();
  } else {
    TutorialActive = false;
  }
  // Read again because the check above stores the mark itself when it finds no unfinished step.
  if (!prefs::PlayerPrefs::GetString(TutorialSaveName).empty()) TutorialActive = false;
  ShowBackground(TutorialActive);
}

void UIGamePlayTutorial::UITutorialTriggerCheck() {
  // Assumed true until an unfinished step is found, so an empty list counts as completed and
  // stores the mark.
  TutorialAllStepsCompleted = true;
  for (TutorialSteps& step : tutorialSteps) {
    if (step.isComplete) continue;
    TutorialAllStepsCompleted = false;
    if (engine::GameObject* control = step.UIObjectToFocus.get()) {
      engine::Transform& own = transform();
      // The control is moved under this object so that it shares siblings with the background; a
      // control already there is not moved again.
      if (control->transform().parent() != &own) control->transform().SetParent(&own);
      // Last among the siblings draws in front: the control above the dark background.
      if (engine::GameObject* bg = TutorialBG.get()) bg->transform().SetAsLastSibling();
      if (engine::GameObject* arrow = TutorialArrowBG.get()) arrow->transform().SetAsLastSibling();
      control->transform().SetAsLastSibling();
      UITutorialArrowSetPosition(*control, step.anchoredPosition, step.AnimationVerticalActive, step.AnimationPivot);
    }
    // Stops at the first unfinished step, even one without a control: it still counts as the
    // current step and keeps the background up.
    break;
  }
  if (TutorialAllStepsCompleted) StoreMark();
  ShowBackground(!TutorialAllStepsCompleted);
  TutorialActive = !TutorialAllStepsCompleted;
}

// Hangs the arrow on the control, so its position is relative to the control and follows it.
void UIGamePlayTutorial::UITutorialArrowSetPosition(engine::GameObject& target, engine::Vector2 anchoredPosition,
                                                    bool vertical, engine::Vector2 pivot) {
  engine::GameObject* arrow = TutorialArrowBG.get();
  if (!arrow) return;
  arrow->transform().SetParent(&target.transform(), false);
  if (auto* rect = arrow->GetComponent<ui::RectTransform>()) {
    // The middle of the control's left edge.
    rect->anchorMin = {0, 0.5f};
    rect->anchorMax = {0, 0.5f};
    rect->pivot = pivot;
    rect->SetAnchoredPosition(anchoredPosition);
  } else {
    // Without a RectTransform the same offset becomes a local position, and the pivot is not used.
    arrow->transform().localPosition = {anchoredPosition.x, anchoredPosition.y, 0};
  }
  if (auto* animator = arrow->GetComponent<animation::Animator>()) animator->SetBool("vertical", vertical);
}

void UIGamePlayTutorial::TutorialStepCompleted() {
  // Completion calls outside a running tutorial must not tick off steps.
  if (!TutorialActive) return;
  for (TutorialSteps& step : tutorialSteps) {
    if (step.isComplete) continue;
    // One step per call, in list order: with the first of three done, this call finishes the
    // second and the check below moves on to the third. After the last one, the check stores the
    // mark and hides the background.
    step.isComplete = true;
    break;
  }
  UITutorialTriggerCheck();
}
