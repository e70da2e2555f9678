#include "content/GamePauseTemplates.h"

#include <string>
#include <vector>

#include "content/TemplateBuilder.h"
#include "driving/UIGamePause.h"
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

void BuildGamePause(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& pause = root.AddComponent<UIGamePause>();

  pause.GameMenuText = &AddText(root, "GameMenuText", 0, 420, kTitleSize);
  pause.PageNameText = &AddText(root, "PageNameText", 0, 340, kTitleSize);
  pause.SeasonInfoText = &AddText(root, "SeasonInfoText", -200, 280);
  pause.SeasonComplateText = &AddText(root, "SeasonComplateText", 200, 280);

  struct Entry {
    const char* name;
    const char* labelName;
    engine::Ref<ui::Text> UIGamePause::*label;
    void (UIGamePause::*press)();
  };
  const Entry entries[] = {
      {"ContinueButton", "ContinueText", &UIGamePause::ContinueText, &UIGamePause::SetContinueButton},
      {"SettingsButton", "SettingsText", &UIGamePause::SettingsText, &UIGamePause::SetSettingsButton},
      {"RestartButton", "RestartText", &UIGamePause::RestartText, &UIGamePause::SetRestartButton},
      {"LeaveButton", "LeaveText", &UIGamePause::LeaveText, &UIGamePause::SetLeaveButton},
      {"PhotoModeButton", "PhotoModeText", &UIGamePause::PhotoModeText, &UIGamePause::SetPhotoMode},
  };
  std::vector<engine::Ref<ui::Image>> buttonImages;
  float y = 160;
  for (const Entry& entry : entries) {
    engine::GameObject& object = AddObject(root, entry.name, 0, y);
    buttonImages.push_back(&object.AddComponent<ui::Image>());
    auto& button = object.AddComponent<ui::Button>();
    pause.*entry.label = &AddText(object, entry.labelName, 0, 0);
    const auto press = entry.press;
    button.onClick.AddListener(root, [&pause, press] { (pause.*press)(); });
    if (entry.press == &UIGamePause::SetRestartButton) pause.RestartButton = &object;
    y -= 110;
  }

  pause.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::Orange, buttonImages},
  };
}

}  // namespace

void RegisterGamePauseTemplates(engine::ResourceStore& store) {
  store.RegisterTemplate("UI/" + std::string(engine::EnumName(UIPrefabNames::GamePause)), BuildGamePause);
}

}  // namespace content
