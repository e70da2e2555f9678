#include "frame/SaveFailureToast.h"

#include "frame/AppValueNames.h"
#include "frame/StorageFailure.h"
#include "frame/UIToastMessageController.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PlayerPrefs.h"

namespace SaveFailureToast {

LanguageList ShownLanguage() {
  const std::string key = AppValueNames::Held() ? AppValueNames::Held()->LanguageSettingName : std::string("Language");
  return engine::EnumFromName<LanguageList>(prefs::PlayerPrefs::GetString(key)).value_or(LanguageList::EN);
}

std::string Text(LanguageList language) {
  switch (language) {
    case LanguageList::TR: return "İLERLEME KAYDEDİLEMİYOR";
    case LanguageList::EN: return "PROGRESS CANNOT BE SAVED";
    case LanguageList::PT: return "NÃO É POSSÍVEL SALVAR O PROGRESSO";
    case LanguageList::ES: return "NO SE PUEDE GUARDAR EL PROGRESO";
    case LanguageList::DE: return "FORTSCHRITT KANN NICHT GESPEICHERT WERDEN";
    case LanguageList::RU: return "ПРОГРЕСС НЕ УДАЁТСЯ СОХРАНИТЬ";
    case LanguageList::FR: return "IMPOSSIBLE D'ENREGISTRER LA PROGRESSION";
  }
  return "PROGRESS CANNOT BE SAVED";
}

std::string Text(LanguageList language, prefs::WriteStatus status) {
  return storage_failure::WithReason(Text(language), storage_failure::FromWrite(status), language);
}

void Install() {
  auto store = prefs::PlayerPrefs::Current();
  if (!store) return;
  store->SetSaveFailureNotice([](prefs::WriteStatus status) {
    const std::string text = Text(ShownLanguage(), status);
    if (UIToastMessageController* toasts = UIToastMessageController::Instance.get()) {
      toasts->ShowToast(ToastType::Long, text, engine::Color::Black());
    } else {
      engine::Log::Warning("SaveFailureToast -> no toast controller -> " + text);
    }
  });
}

}  // namespace SaveFailureToast
