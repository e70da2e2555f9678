/*
 * Shows the stored settings and writes each change back to PlayerPrefs. UIUpdate reads the stored
 * values into the checkmarks, the controller buttons and the graphics label; each handler then
 * stores its new value, repaints its own part, tells the system concerned where there is one, and
 * sends a design event. The preferences are the shared state, so the on/off handlers read them
 * again at each tap instead of keeping a copy; only the graphics level is also held, in
 * graphicIndex.
 */
#include "frame/UISetttings.h"

#include <array>
#include <string>
#include <string_view>

#include "frame/AppValueNames.h"
#include "frame/AutoQualityDetect.h"
#include "frame/DesignEvents.h"
#include "frame/SoundManager.h"
#include "frame/UIManager.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/vehicle/VehicleControllerSettings.h"
#include "texts/LanguageManager.h"

namespace {

using prefs::PlayerPrefs;

// The key names live in the configuration holder; these are its defaults for when it is gone.
struct SettingKeys {
  std::string controller = "MobileController";
  std::string sensitivity = "AcceleratorSensitivity";
  std::string music = "MusicIndex";
  std::string sound = "SoundIndex";
  std::string quality = "QualityIndex";

  // The defaults are set first and a present holder replaces all five. Handlers build this anew at
  // each use, so they follow the holder as it is at that moment.
  SettingKeys() {
    if (const AppValueNames* v = AppValueNames::Held()) {
      controller = v->MobileController;
      sensitivity = v->AcceleratorSensitivity;
      music = v->MusicIndexText;
      sound = v->SoundIndexText;
      quality = v->QualityIndexText;
    }
  }
};

struct Scheme {
  vehicle::MobileControllerType type;
  std::string_view eventName;
};

// By the popup's numbering: arrows, sliders, steering wheel, tilt.
constexpr std::array<Scheme, 4> kSchemes = {{
    {vehicle::MobileControllerType::TouchScreen, "TouchScreen"},
    {vehicle::MobileControllerType::Joystick, "Joystick"},
    {vehicle::MobileControllerType::SteeringWheel, "SteeringWheel"},
    {vehicle::MobileControllerType::Gyro, "Gyro"},
}};

// A text containing the digit 1 counts as on and anything else, an empty one included, as off. The
// buttons therefore store "1" or "0".
bool IsOn(const std::string& key) { return PlayerPrefs::GetString(key).find('1') != std::string::npos; }

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

void SetText(const engine::Ref<ui::Text>& target, const std::string& text) {
  if (ui::Text* t = target.get()) t->text = text;
}

// The pointer to member selects the event's prefix, which is read only once the analytics object
// is known to exist. An empty suffix sends the prefix alone.
void Send(std::string DesignEvents::*prefix, std::string_view suffix) {
  if (DesignEvents* analytics = DesignEvents::Live()) {
    analytics->AnalyticDiscover(analytics->*prefix + std::string(suffix));
  }
}

}  // namespace

void UISetttings::Start() {
  // Inside the cities the popup opens over the pause screen, which has no menu bar.
  SetShown(UITemplateTopBottomObject, engine::SceneManager::GetActiveSceneBuildIndex() == 0);
  UIUpdate();
}

void UISetttings::UIUpdate() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& group : gUISkin.imageLists) manager->SetColorPalette(group.colorPalette, group.images);
  }
  SetLanguage();

  const SettingKeys keys;
  PaintSchemeButtons(PlayerPrefs::GetInt(keys.controller));
  SetShown(AcceleratorSensitivityCheckmarkBG, IsOn(keys.sensitivity));
  SetShown(MusicCheckmarkBG, IsOn(keys.music));
  SetShown(SoundCheckmarkBG, IsOn(keys.sound));
  graphicIndex = PlayerPrefs::GetInt(keys.quality);
  ShowGraphicsName(graphicIndex);
}

void UISetttings::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  SetText(SettingsText, texts->SettingsText);
  SetText(ControllerText, texts->ControllerText);
  SetText(ArrowsText, texts->ArrowsText);
  SetText(SlidersText, texts->SlidersText);
  SetText(WheelText, texts->WheelText);
  SetText(TiltText, texts->TiltText);
  SetText(AcceleratorSensitivityText, texts->AcceleratorSensitivityText);
  SetText(GraphicsText, texts->GraphicsText);
  SetText(MusicText, texts->MusicText);
  SetText(SoundText, texts->SoundText);
  SetText(SettingCreditsText, texts->SettingCreditsText);
}

// A number outside 0 to 3 leaves the colours untouched.
void UISetttings::PaintSchemeButtons(int scheme) {
  if (scheme < 0 || scheme >= static_cast<int>(kSchemes.size())) return;
  // Must keep the order of kSchemes, since one number indexes both: 2 is the steering wheel there
  // and WheelButton here.
  const std::array<engine::Ref<ui::Image>, 4> buttons = {ArrowButton, SlidersButton, WheelButton, TiltButton};
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    if (ui::Image* image = buttons[i].get()) image->color = i == scheme ? GreenGUISkin : engine::Color::White();
  }
}

void UISetttings::ShowGraphicsName(int level) {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  // 0 is low and 2 is high; 1 and any unexpected stored number read as medium.
  SetText(SetGraphicsText, level == 0   ? texts->SetGraphicsLowText
                           : level == 2 ? texts->SetGraphicsHighText
                                        : texts->SetGraphicsMediumText);
}

void UISetttings::SetMobileController(int scheme) {
  PlayerPrefs::SetInt(SettingKeys().controller, scheme);
  if (scheme < 0 || scheme >= static_cast<int>(kSchemes.size())) return;
  // The table is indexed only after the range test above; the new scheme applies to the vehicle
  // controls at once, without a restart of the scene.
  vehicle::VehicleControllerSettings::SetMobileController(kSchemes[scheme].type);
  PaintSchemeButtons(scheme);
  Send(&DesignEvents::Counter_Button_Settings_Controller, kSchemes[scheme].eventName);
}

// The checkmark and the stored text are set from the same flag, so they cannot drift apart.
void UISetttings::AcceleratorSensitivityButton() {
  const SettingKeys keys;
  const bool on = !IsOn(keys.sensitivity);
  PlayerPrefs::SetString(keys.sensitivity, on ? "1" : "0");
  SetShown(AcceleratorSensitivityCheckmarkBG, on);
  Send(&DesignEvents::Counter_Button_Settings_AcceleratorSensitivity, "");
}

void UISetttings::MusicButton() {
  const SettingKeys keys;
  const bool on = !IsOn(keys.music);
  const std::string stored = on ? "1" : "0";
  PlayerPrefs::SetString(keys.music, stored);
  SetShown(MusicCheckmarkBG, on);
  if (SoundManager* sound = SoundManager::Instance.get()) {
    // Called after the new value is stored, so a check that reads the setting sees the new state
    // and not the old one.
    sound->CheckSoundSystem();
    if (on && !sound->musicLists.empty()) {
      const auto last = static_cast<int>(sound->musicLists.size()) - 1;
      // Keeps the index inside the list: with three tracks the last is 2, so 5 becomes 2 and -1
      // becomes 0. An empty list never gets here, as last would be -1.
      const int current = sound->MusicIndex < 0 ? 0 : (sound->MusicIndex > last ? last : sound->MusicIndex);
      sound->PlayMusic(sound->musicLists[current]);
    }
  }
  Send(&DesignEvents::Counter_Button_Settings_Music, stored);
}

void UISetttings::SoundButton() {
  const SettingKeys keys;
  const bool on = !IsOn(keys.sound);
  const std::string stored = on ? "1" : "0";
  PlayerPrefs::SetString(keys.sound, stored);
  SetShown(SoundCheckmarkBG, on);
  if (SoundManager* sound = SoundManager::Instance.get()) sound->CheckSoundSystem();
  Send(&DesignEvents::Counter_Button_Settings_Sound, stored);
}

// The step is added to the current level. From 1 a step of 1 gives 2, which is shown, stored and
// applied; from 2 it gives 3, which is put back to 2, and the method returns with nothing stored,
// applied or reported.
void UISetttings::SetGraphics(int step) {
  graphicIndex += step;
  if (graphicIndex > 2) {
    graphicIndex = 2;
    return;
  }
  if (graphicIndex < 0) {
    graphicIndex = 0;
    return;
  }
  ShowGraphicsName(graphicIndex);
  PlayerPrefs::SetInt(SettingKeys().quality, graphicIndex);
  // Comes after the store, so that the new level is already in the preferences when the quality is
  // changed.
  if (AutoQualityDetect* quality = AutoQualityDetect::Instance.get()) quality->QualityChange();
  // The event carries the direction of the step, not the level reached.
  Send(&DesignEvents::Counter_Button_Settings_Graphics, std::to_string(step));
}

void UISetttings::CreditsButton() {
  if (UIManager* manager = UIManager::Instance.get()) manager->UIPopupCreatePrefabs(UIPrefabNames::Credits);
}

void UISetttings::CloseButton() {
  if (UIManager* manager = UIManager::Instance.get()) manager->UIPopupDestroyPrefabTransform();
}
