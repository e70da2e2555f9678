#include "content/GamePauseTemplates.h"

#include <string>
#include <vector>

#include "content/TemplateBuilder.h"
#include "driving/UIGamePause.h"
#include "multiplayer/UIPhotonGamePause.h"
#include "frame/ColorPalette.h"
#include "frame/UIPrefabNames.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAnimation.h"

namespace content {
namespace {

constexpr engine::Vector2 kButton{520, 78};

// The title, the season line and its percent above the buttons, in the card.
void AddPauseHeader(engine::Ref<ui::Text>& gameMenu, engine::Ref<ui::Text>& pageName, engine::GameObject& root) {
  gameMenu = &AddText(root, "GameMenuText", 0, 330);
  SizeAt(gameMenu->gameObject(), {520, 40});
  pageName = &AddText(root, "PageNameText", 0, 280, kTitleSize);
  SizeAt(pageName->gameObject(), {520, 56});
}

// A column of labelled buttons, each calling one operation of the pause screen.
template <class Screen>
struct PauseEntry {
  const char* name;
  const char* labelName;
  engine::Ref<ui::Text> Screen::*label;
  void (Screen::*press)();
};

template <class Screen, std::size_t N>
std::vector<engine::Ref<ui::Image>> AddPauseButtons(engine::GameObject& root, Screen& screen,
                                                    const PauseEntry<Screen> (&entries)[N]) {
  std::vector<engine::Ref<ui::Image>> buttonImages;
  float y = 130;
  for (const PauseEntry<Screen>& entry : entries) {
    engine::GameObject& object = AddObject(root, entry.name, 0, y);
    // Stacked as wide as the card, the first one (continue) its primary.
    SizeAt(object, kButton);
    buttonImages.push_back(&object.AddComponent<ui::Image>());
    auto& button = object.AddComponent<ui::Button>();
    screen.*entry.label = &AddText(object, entry.labelName, 0, 0);
    const auto press = entry.press;
    button.onClick.AddListener(root, [&screen, press] { (screen.*press)(); });
    y -= kButton.y + 18;
  }
  return buttonImages;
}

void BuildGamePause(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& pause = root.AddComponent<UIGamePause>();

  AddPauseHeader(pause.GameMenuText, pause.PageNameText, root);
  pause.SeasonInfoText = &AddText(root, "SeasonInfoText", -130, 220);
  SizeAt(pause.SeasonInfoText->gameObject(), {250, 36});
  pause.SeasonComplateText = &AddText(root, "SeasonComplateText", 130, 220);
  SizeAt(pause.SeasonComplateText->gameObject(), {250, 36});

  using Entry = PauseEntry<UIGamePause>;
  const Entry entries[] = {
      {"ContinueButton", "ContinueText", &UIGamePause::ContinueText, &UIGamePause::SetContinueButton},
      {"SettingsButton", "SettingsText", &UIGamePause::SettingsText, &UIGamePause::SetSettingsButton},
      {"RestartButton", "RestartText", &UIGamePause::RestartText, &UIGamePause::SetRestartButton},
      {"LeaveButton", "LeaveText", &UIGamePause::LeaveText, &UIGamePause::SetLeaveButton},
      {"PhotoModeButton", "PhotoModeText", &UIGamePause::PhotoModeText, &UIGamePause::SetPhotoMode},
  };
  const auto buttonImages = AddPauseButtons(root, pause, entries);
  if (ui::Text* restart = pause.RestartText.get()) pause.RestartButton = &restart->gameObject().transform().parent()->gameObject();

  pause.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::Orange, buttonImages},
  };
}

void BuildPhotonGamePause(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& pause = root.AddComponent<UIPhotonGamePause>();
  AddPauseHeader(pause.GameMenuText, pause.PageNameText, root);

  using Entry = PauseEntry<UIPhotonGamePause>;
  const Entry entries[] = {
      {"ContinueButton", "ContinueText", &UIPhotonGamePause::ContinueText, &UIPhotonGamePause::SetContinueButton},
      {"SettingsButton", "SettingsText", &UIPhotonGamePause::SettingsText, &UIPhotonGamePause::SetSettingsButton},
      {"RepairButton", "RepairText", &UIPhotonGamePause::RepairText, &UIPhotonGamePause::SetRepairButton},
      {"LeaveButton", "LeaveText", &UIPhotonGamePause::LeaveText, &UIPhotonGamePause::SetLeaveButton},
      {"PhotoModeButton", "PhotoModeText", &UIPhotonGamePause::PhotoModeText, &UIPhotonGamePause::SetPhotoMode},
  };
  const auto buttonImages = AddPauseButtons(root, pause, entries);
  pause.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::Orange, buttonImages},
  };
}

}  // namespace

void RegisterGamePauseTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate("UI/" + std::string(engine::EnumName(UIPrefabNames::GamePause)), BuildGamePause);
  store.RegisterTemplate("UI/" + std::string(engine::EnumName(UIPrefabNames::UIPhotonGamePause)), BuildPhotonGamePause);
}

}  // namespace content
