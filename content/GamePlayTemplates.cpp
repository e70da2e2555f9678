#include "content/GamePlayTemplates.h"

#include <functional>
#include <memory>
#include <string>

#include "content/DrivingScreenTemplate.h"
#include "content/TemplateBuilder.h"
#include "driving/MyRCC_UIJoystick.h"
#include "driving/MyRCC_UISteeringWheelController.h"
#include "driving/ParkGearControl.h"
#include "driving/UIGamePlay.h"
#include "driving/UIGamePlayTutorial.h"
#include "frame/ColorPalette.h"
#include "frame/UIPrefabNames.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Blocker.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"
#include "platform/vehicle/MyRCC_UIController.h"

namespace content {
namespace {

// The mission panel: dark enough for its white texts over any of the city.
constexpr engine::Color kMissionPanelColour{0.06f, 0.08f, 0.14f, 0.92f};

// The career's top bar.
void BuildCareerReadouts(engine::GameObject& normal, UIGamePlay& screen) {
  // The season, its progress and the crashes along the top, each in its own room.
  // A card along the top: the season over its percent at the left, the crashes beside their
  // warning mark in the middle; the distance to the spot fills its right part.
  engine::GameObject& top = AddObject(normal, "TopBG", 0, 480);
  SizeAt(top, {960, 100});
  top.AddComponent<ui::Image>().color = {0.08f, 0.11f, 0.18f, 1};
  screen.TopBG = &top;
  screen.SeasonText = &AddText(top, "SeasonText", -360, 18);
  SizeAt(screen.SeasonText->gameObject(), {200, 36});
  screen.SeasonProgressText = &AddText(top, "SeasonProgressText", -360, -20);
  SizeAt(screen.SeasonProgressText->gameObject(), {200, 32});
  screen.CrashCountText = &AddText(top, "CrashCountText", -30, 0, kTitleSize);
  SizeAt(screen.CrashCountText->gameObject(), {140, 60});
  screen.TopModeBG = &AddObject(normal, "TopModeBG", 0, 480);
}

// Right of the driving screen's left column of buttons, under the map.
constexpr float kMissionCardX = -500;

void BuildMissionPanels(engine::GameObject& root, UIGamePlay& screen, ImageLists& look) {
  const engine::Object& owner = screen;
  UIGamePlay* s = &screen;

  // A card under the map in the window's top left corner, beside the column of buttons: the
  // story's goal, then accept or decline.
  engine::GameObject& offer = AddObject(root, "ModeAcceptBG", kMissionCardX, 50);
  SizeAt(offer, {560, 260});
  look.images.push_back(&offer.AddComponent<ui::Image>());
  screen.ModeAcceptBG = &offer;
  // The goal under the story's name, which the window draws over it.
  screen.StoryDescriptionText = &AddText(offer, "StoryDescriptionText", 0, 20, 20);
  SizeAt(screen.StoryDescriptionText->gameObject(), {500, 96});
  engine::GameObject& accept = AddLabelledButton(offer, "AcceptButton", "AcceptText", screen.AcceptText, owner,
                                                 [s] { s->SetAcceptModeStart(true); });
  accept.transform().localPosition = {-130, -75, 0};
  // As large as the decline's word beside its icon.
  screen.AcceptText->fontSize = 30;
  SizeAt(accept, {230, 76});
  engine::GameObject& reject = AddLabelledButton(offer, "RejectButton", "RejectText", screen.RejectText, owner,
                                                 [s] { s->SetAcceptModeStart(false); });
  reject.transform().localPosition = {130, -75, 0};
  SizeAt(reject, {230, 76});

  // In the same place once accepted: the story, then its rows one under another.
  // Its lines from the top down, the card no taller than they need.
  engine::GameObject& stories = AddObject(root, "ModeStories", kMissionCardX, -10);
  SizeAt(stories, {560, 400});
  stories.AddComponent<ui::Image>().color = kMissionPanelColour;
  auto& lines = stories.AddComponent<ui::LayoutGroup>();
  lines.vertical = true;
  lines.spacing = 6;
  lines.fromTop = true;
  screen.ModeStories = &stories;
  screen.ModeNameText = &AddText(stories, "ModeNameText", 0, 120, kTitleSize);
  screen.ModeDescriptionText = &AddText(stories, "ModeDescriptionText", 0, 80);
  screen.ModeStoryDescriptionText = &AddText(stories, "ModeStoryDescriptionText", 0, 40);
  // Each row's text is its first child: the mission rules write into it.
  struct Row {
    const char* name;
    const char* text;
    engine::Ref<engine::GameObject> UIGamePlay::*field;
  };
  const Row rows[] = {
      {"ModeTarget1BG", "ModeTarget1Text", &UIGamePlay::ModeTarget1BG},
      {"ModeCurrent1BG", "ModeCurrent1Text", &UIGamePlay::ModeCurrent1BG},
      {"ModeTarget2BG", "ModeTarget2Text", &UIGamePlay::ModeTarget2BG},
      {"ModeCurrent2BG", "ModeCurrent2Text", &UIGamePlay::ModeCurrent2BG},
      {"ModeInfoBG", "ModeInfoText", &UIGamePlay::ModeInfoBG},
  };
  float y = 0;
  for (const Row& row : rows) {
    engine::GameObject& panel = AddObject(stories, row.name, 0, y);
    // Read at a glance while driving: body size, not small print.
    AddLabel(panel, row.text, 24);
    screen.*row.field = &panel;
    y -= 40;
  }
  // The result as a band across the top of the view while it stays.
  screen.ModeGameFinishText = &AddText(root, "ModeGameFinishText", 0, 300, 40);
  SizeAt(screen.ModeGameFinishText->gameObject(), {900, 96});
}

// The four steps: belt, engine, the lever to D, the gas pedal. Each control also completes
// its step when it is used.
void BuildTutorial(engine::GameObject& root, UIGamePlay& screen, UIGamePlayTutorial& tutorial) {
  // Over the whole window, whatever its shape.
  engine::GameObject& dark = Child(root, "TutorialBG");
  PlaceAt(dark, {0.5f, 0.5f}, {});
  dark.AddComponent<ui::Image>().color = {0, 0, 0, 0.7f};
  // The dark catches every touch but on the step's control, lifted above it.
  dark.AddComponent<ui::Blocker>();
  tutorial.TutorialBG = &dark;
  engine::GameObject& arrow = Box(root, "TutorialArrowBG", 0, 0, 120, 80);
  arrow.AddComponent<ui::Image>();
  arrow.AddComponent<animation::Animator>();
  // The arrow moves under the control of the step: it reads beside that control.
  NoteOn(arrow, "<- tutorial: use this next");
  tutorial.TutorialArrowBG = &arrow;
  tutorial.TutorialSaveName = kGamePlayTutorialSaveName;

  UIGamePlayTutorial* t = &tutorial;
  auto completes = [t] { t->TutorialStepCompleted(); };
  screen.SafetyBeltButton->GetComponent<ui::Button>()->onClick.AddDesignBinding(tutorial, completes);
  screen.StartEngineButton->GetComponent<ui::Button>()->onClick.AddDesignBinding(tutorial, completes);
  for (engine::GameObject* control : {&screen.GearScrollbar->gameObject(), &screen.GasNormalButton->gameObject(),
                                      &screen.GasGradualButton->gameObject()}) {
    control->AddComponent<ui::EventTrigger>().onPointerDown.AddDesignBinding(tutorial, completes);
  }

  tutorial.tutorialSteps = {
      {TutorialStepName::SafetyBelt, screen.SafetyBeltButton, false, {-20, 0}, false, {1, 0.5f}},
      {TutorialStepName::StartEngine, screen.StartEngineButton, false, {-20, 0}, false, {1, 0.5f}},
      {TutorialStepName::ShiftToD, &screen.GearScrollbar->gameObject(), false, {-20, -120}, true, {1, 0.5f}},
      {TutorialStepName::GasPedal, &screen.GasGradualButton->gameObject(), false, {-20, 0}, false, {1, 0.5f}},
  };
}

void BuildGamePlay(engine::GameObject& root) {
  auto& intro = AddAnimation(root);
  auto& screen = root.AddComponent<UIGamePlay>();
  auto& tutorial = root.AddComponent<UIGamePlayTutorial>();
  UIGamePlayTutorial* t = &tutorial;
  intro.onIntroEnd.AddDesignBinding(tutorial, [t] { t->TutorialCheckFromUIAnimator(); });

  ImageLists controls{ColorPalette::White, {}};
  ImageLists buttons{ColorPalette::DarkBlue, {}};
  ImageLists panels{ColorPalette::GreyBlue, {}};

  engine::GameObject& normal = AddObject(root, "NormalMode");
  screen.NormalMode = &normal;
  BuildCareerReadouts(normal, screen);
  BuildDrivingControls(normal, screen, controls, buttons);
  // The gear label beside the shared speedometer.
  if (engine::Transform* gauge = normal.transform().Find("Speedometer")) {
    screen.GearText = &AddText(gauge->gameObject(), "GearText", 120, -60);
  }

  BuildMissionPanels(root, screen, panels);
  BuildDrivingPhotoPanels(root, screen, buttons);
  BuildTutorial(root, screen, tutorial);

  // Over everything: the black fade and its input blocker.
  engine::GameObject& fade = Child(root, "LowDeviceFadeBG");
  PlaceAt(fade, {0.5f, 0.5f}, {});
  auto& black = fade.AddComponent<ui::Image>();
  black.color = engine::Color::Black();
  screen.LowDeviceFadeBG = &black;
  engine::GameObject& blocker = Box(root, "LowDeviceDonClickAnything", 0, 0, 1920, 1080);
  blocker.SetActive(false);
  screen.LowDeviceDonClickAnything = &blocker;

  screen.gUISkin.imageLists = {controls, buttons, panels};
  screen.cameraMode = DrivingCameraPresets();
}

}  // namespace

void RegisterGamePlayTemplates(engine::ResourceStore& store) { store.RegisterTemplate(UIPath(UIPrefabNames::GamePlay), BuildGamePlay); }

}  // namespace content
