#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

// Names a tutorial step; the steps run in their list's order.
enum class TutorialStepName : int { SafetyBelt = 0, StartEngine = 1, ShiftToD = 2, GasPedal = 3 };

// One step of the driving tutorial: the control to use and where the arrow points at it.
struct TutorialSteps {
  ::TutorialStepName TutorialStepName = ::TutorialStepName::SafetyBelt;
  engine::Ref<engine::GameObject> UIObjectToFocus;
  bool isComplete = false;
  engine::Vector2 anchoredPosition{};
  bool AnimationVerticalActive = false;
  engine::Vector2 AnimationPivot{0.5f, 0.5f};
};

// The first career level's walk through the start-up routine on the driving screen: the
// screen darkens, the current step's control is lifted above the dark and an arrow points
// at it; using it moves on. When every step is done a mark is stored and it never shows again.
class UIGamePlayTutorial : public engine::Component {
 public:
  std::vector<TutorialSteps> tutorialSteps;
  engine::Ref<engine::GameObject> TutorialBG;
  engine::Ref<engine::GameObject> TutorialArrowBG;
  bool TutorialActive = false;
  bool TutorialAllStepsCompleted = false;
  // The preference key of the completion mark; the mark's text is the key itself.
  std::string TutorialSaveName;

  void Start() override;

  // Bound to the end of the screen's intro.
  void TutorialCheckFromUIAnimator();
  // Bound to the steps' controls beside their own actions.
  void TutorialStepCompleted();
  void UITutorialTriggerCheck();
  void UITutorialArrowSetPosition(engine::GameObject& target, engine::Vector2 anchoredPosition, bool vertical,
                                  engine::Vector2 pivot);

 private:
  void ShowBackground(bool shown);
  void StoreMark();
};
