#pragma once
#include <string>

#include "platform/prefs/WriteStatus.h"
#include "texts/LanguageList.h"

// Tells the player, with a toast, when progress stops being saved (a full disk, a read-only
// or failing store): the installed preference store calls it once each time saving starts
// failing.
namespace SaveFailureToast {

void Install();
std::string Text(LanguageList language);
// The text and why the store refused the write: "PROGRESS CANNOT BE SAVED: THE DISK IS FULL".
std::string Text(LanguageList language, prefs::WriteStatus status);
// The language the texts are shown in now.
LanguageList ShownLanguage();

}  // namespace SaveFailureToast
