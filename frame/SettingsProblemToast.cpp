/*
 * Waits until the loading screen is gone, shows one long toast about settings.json and then
 * destroys its own object. The problem and wholeFile fields must be set before the wait ends,
 * because the text is built only then.
 */
#include "frame/SettingsProblemToast.h"

#include "frame/SaveFailureToast.h"
#include "frame/UILoading.h"
#include "frame/UIToastMessageController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/World.h"
#include "texts/TextTable.h"

std::string SettingsProblemToast::Text(LanguageList language, const std::string& problem, bool wholeFile) {
  const char* head = wholeFile ? "ToastSettingsIgnoredText" : "ToastSettingsValueIgnoredText";
  return TextTable::Game().Named(head, language) + "\nsettings.json, " + problem;
}

void SettingsProblemToast::Start() { StartCoroutine(ShowOnceLoaded()); }

engine::Routine SettingsProblemToast::ShowOnceLoaded() {
  // Not under the loading screen, where nobody would read it.
  co_await engine::WaitUntil{[] {
    const UILoading* loading = UILoading::Instance.get();
    // A loading screen without a container counts as finished, but a missing UILoading or toast
    // controller keeps the routine waiting.
    const engine::GameObject* shown = loading ? loading->UILoadingContainer.get() : nullptr;
    return UIToastMessageController::Instance && loading && (!shown || !shown->activeInHierarchy());
  }};
  UIToastMessageController::Instance->ShowToast(ToastType::Long, Text(SaveFailureToast::ShownLanguage(), problem, wholeFile),
                                                engine::Color::Black());
  // The whole game object goes, so it should carry nothing that has to outlive the toast.
  world().Destroy(&gameObject());
}
