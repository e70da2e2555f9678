#pragma once
#include <string>

#include "texts/LanguageList.h"

// Tells the player, with a toast, when progress stops being saved (a full disk, a read-only
// or failing store): the installed preference store calls it once each time saving starts
// failing.
namespace SaveFailureToast {

void Install();
std::string Text(LanguageList language);
// The language the texts are shown in now.
LanguageList ShownLanguage();

}  // namespace SaveFailureToast
