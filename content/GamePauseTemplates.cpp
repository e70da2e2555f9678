/*
 * Builds two pause screens, UIGamePause and UIPhotonGamePause, from the same parts. Each builder
 * frames the root, adds the screen component, lays out the header and a column of buttons, and
 * then sorts the images into colour lists on the screen's skin. The component has to come before
 * the helpers, which store the texts they make in its fields. A table per screen drives the
 * column, and its member pointers let one template serve both classes.
 */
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

// The height also sets the distance between rows, 78 + 18 = 96, so changing it moves the rows
// below the first.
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
  // Points to the screen's field, not to a text: the label exists only once AddPauseButtons makes
  // it and stores it through this pointer.
  engine::Ref<ui::Text> Screen::*label;
  void (Screen::*press)();
};

// The buttons' images: the first (continue) the primary, the others the card's calm ones.
struct PauseButtonImages {
  std::vector<engine::Ref<ui::Image>> primary, others;
};

// Stacked as wide as the card in the order the player reads them; leaving comes last, below
// photo mode, so it is the hardest to press by mistake.
template <class Screen, std::size_t N>
PauseButtonImages AddPauseButtons(engine::GameObject& root, Screen& screen, const PauseEntry<Screen> (&entries)[N]) {
  // The swap below goes by position, not by name, so a table must end with leave and then photo
  // mode. It needs two entries or more, as N - 2 would wrap around for one.
  PauseButtonImages images;
  float y = 130;
  for (std::size_t i = 0; i < N; ++i) {
    const PauseEntry<Screen>& entry = entries[i];
    // The tree keeps its order; only the places of leave (i == N - 2) and photo mode swap.
    const std::size_t row = i + 2 == N ? N - 1 : i + 1 == N ? N - 2 : i;
    // With five entries the first three stand at 130, 34 and -62; leave (i = 3) takes row 4 at
    // -254 and photo mode (i = 4) row 3 at -158.
    engine::GameObject& object = AddObject(root, entry.name, 0, y - static_cast<float>(row) * (kButton.y + 18));
    SizeAt(object, kButton);
    (i == 0 ? images.primary : images.others).push_back(&object.AddComponent<ui::Image>());
    auto& button = object.AddComponent<ui::Button>();
    screen.*entry.label = &AddText(object, entry.labelName, 0, 0);
    // Copied out of the entry, because the table is a local array of the builder and is gone by
    // the time a button is pressed.
    const auto press = entry.press;
    button.onClick.AddListener(root, [&screen, press] { (screen.*press)(); });
  }
  return images;
}

void BuildGamePause(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& pause = root.AddComponent<UIGamePause>();

  AddPauseHeader(pause.GameMenuText, pause.PageNameText, root);
  // Only this screen has the season texts, so they are not in AddPauseHeader. At 250 wide and
  // centred on -130 and 130, they leave a gap of 10.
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
  const PauseButtonImages buttons = AddPauseButtons(root, pause, entries);
  // AddPauseButtons returns images, not objects, so the button is reached from its label, whose
  // parent it is.
  if (ui::Text* restart = pause.RestartText.get()) pause.RestartButton = &restart->gameObject().transform().parent()->gameObject();

  // Set last, since the button images exist only after the column is built.
  pause.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::Orange, buttons.primary},
      {ColorPalette::Blue, buttons.others},
  };
}

void BuildPhotonGamePause(engine::GameObject& root) {
  ui::Image& background = AddFrame(root);
  auto& pause = root.AddComponent<UIPhotonGamePause>();
  AddPauseHeader(pause.GameMenuText, pause.PageNameText, root);

  using Entry = PauseEntry<UIPhotonGamePause>;
  // Repair stands where the other screen has restart, and no handle to its button is kept.
  const Entry entries[] = {
      {"ContinueButton", "ContinueText", &UIPhotonGamePause::ContinueText, &UIPhotonGamePause::SetContinueButton},
      {"SettingsButton", "SettingsText", &UIPhotonGamePause::SettingsText, &UIPhotonGamePause::SetSettingsButton},
      {"RepairButton", "RepairText", &UIPhotonGamePause::RepairText, &UIPhotonGamePause::SetRepairButton},
      {"LeaveButton", "LeaveText", &UIPhotonGamePause::LeaveText, &UIPhotonGamePause::SetLeaveButton},
      {"PhotoModeButton", "PhotoModeText", &UIPhotonGamePause::PhotoModeText, &UIPhotonGamePause::SetPhotoMode},
  };
  const PauseButtonImages buttons = AddPauseButtons(root, pause, entries);
  pause.gUISkin.imageLists = {
      {ColorPalette::DarkBlue, {&background}},
      {ColorPalette::Orange, buttons.primary},
      {ColorPalette::Blue, buttons.others},
  };
}

}  // namespace

void RegisterGamePauseTemplates(engine::ResourceStore& store) {
  // The path follows the enumerator's name, so renaming the enumerator changes the path too.
  store.RegisterTemplate("UI/" + std::string(engine::EnumName(UIPrefabNames::GamePause)), BuildGamePause);
  store.RegisterTemplate("UI/" + std::string(engine::EnumName(UIPrefabNames::UIPhotonGamePause)), BuildPhotonGamePause);
}

}  // namespace content
