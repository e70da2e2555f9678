#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"

// The mission offer and panels of a driving screen, as the city missions fill them. The mission
// manager finds every shown one by this type.
class MissionPanel {
 public:
  engine::Ref<engine::GameObject> ModeAcceptBG;
  engine::Ref<engine::GameObject> ModeStories;
  engine::Ref<engine::GameObject> ModeTarget1BG;
  engine::Ref<engine::GameObject> ModeCurrent1BG;
  engine::Ref<engine::GameObject> ModeTarget2BG;
  engine::Ref<engine::GameObject> ModeCurrent2BG;
  engine::Ref<engine::GameObject> ModeInfoBG;
  engine::Ref<ui::Text> StoryDescriptionText;
  engine::Ref<ui::Text> ModeNameText;
  engine::Ref<ui::Text> ModeDescriptionText;
  engine::Ref<ui::Text> ModeStoryDescriptionText;
  engine::Ref<ui::Text> ModeGameFinishText;

  virtual void UIUpdate() = 0;
  virtual void SetAcceptModeStart(bool accept) = 0;
  // The black overlay: fading away from black (true) over about 3.3 s, or in to black over 1 s.
  virtual engine::Routine FadeImage(bool fadeAway) = 0;
  // The screen the panel belongs to, which runs its routines.
  virtual engine::Component& PanelScreen() = 0;

 protected:
  MissionPanel() = default;
  MissionPanel(const MissionPanel&) = default;
  MissionPanel& operator=(const MissionPanel&) = default;
  virtual ~MissionPanel() = default;
};
