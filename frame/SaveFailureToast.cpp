/*
 * Connects the preference store's failed writes to the toast on screen. Install hands the store a
 * callback; when the store calls it, the write status becomes a reason, joined to the translated
 * text in the player's language and shown as a long toast.
 */
#include "frame/SaveFailureToast.h"

#include "frame/AppValueNames.h"
#include "frame/StorageFailure.h"
#include "frame/UIToastMessageController.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "texts/TextTable.h"

namespace SaveFailureToast {

LanguageList ShownLanguage() {
  // The literal key serves while no AppValueNames is held, so a failure at that time still finds
  // the stored language.
  const std::string key = AppValueNames::Held() ? AppValueNames::Held()->LanguageSettingName : std::string("Language");
  // A stored text that names no language falls back to English.
  return engine::EnumFromName<LanguageList>(prefs::PlayerPrefs::GetString(key)).value_or(LanguageList::EN);
}

std::string Text(LanguageList language) { return TextTable::Game().Named("ToastProgressNotSavedText", language); }

std::string Text(LanguageList language, prefs::WriteStatus status) {
  return storage_failure::WithReason(Text(language), storage_failure::FromWrite(status), language);
}

void Install() {
  auto store = prefs::PlayerPrefs::Current();
  if (!store) return;
  store->SetSaveFailureNotice([](prefs::WriteStatus status) {
    const std::string text = Text(ShownLanguage(), status);
    // The controller is looked up at each failure, not at Install, so the callback keeps no
    // pointer to one.
    if (UIToastMessageController* toasts = UIToastMessageController::Instance.get()) {
      toasts->ShowToast(ToastType::Long, text, engine::Color::Black());
    } else {
      engine::Log::Warning("SaveFailureToast -> no toast controller -> " + text);
    }
  });
}

}  // namespace SaveFailureToast
