/*
 * Sorts a toast into warning or note by comparing its text with the text table. Only entries whose
 * field name Warns accepts are compared, and the first whose opening words begin the text makes it
 * a warning. A separate test recognises a toast's words by the object's name and its parent.
 */
#include "app/window/ToastKind.h"

#include <string_view>

#include "texts/LanguageManager.h"

namespace app {
namespace {

// The entries whose toasts tell of something gone wrong.
bool Warns(std::string_view field) {
  auto starts = [field](std::string_view head) { return field.rfind(head, 0) == 0; };
  if (starts("RoomServer") || starts("Disk") || (starts("Login") && field != "LoginText")) return true;
  for (std::string_view name :
       {"ToastLoginFailed", "ToastPasswordIsWrong", "ToastRoomNotSelected", "ToastFailRoomName", "ToastNotReadyPlayers",
        "ToastFailRandomRoom", "ToastFailCreateRoom", "ToastFailInRoom", "ToastKickedRoom", "ToastPhotonDisconnet",
        "ToastProgressNotSavedText", "ToastSettingsIgnoredText", "ToastSettingsValueIgnoredText",
        "ToastDecalNotSavedText", "ToastChatTooLongText", "ToastRoomFullText", "ToastRoomClosedText", "FailText"}) {
    if (field == name) return true;
  }
  return false;
}

}  // namespace

ToastKind KindOfToast(const std::string& text) {
  if (const LanguageManager* table = LanguageManager::Instance.get()) {
    for (const auto& [field, member] : LanguageManager::Fields()) {
      if (!Warns(field)) continue;
      // An entry with a place for a value ("{0}") is known by the words before it.
      const std::string& entry = table->*member;
      // "Lost {0} items" leaves "Lost "; with no brace, find gives npos and the whole entry is
      // kept.
      const std::string head = entry.substr(0, entry.find('{'));
      // An empty head would match every text, so an empty entry or one opening with its brace is
      // skipped.
      if (!head.empty() && text.rfind(head, 0) == 0) return {theme::icon::kWarning, theme::Role::Locked};
    }
  }
  return {theme::icon::kInfo, theme::Role::Secondary};
}

bool IsToastText(const engine::GameObject& object) {
  const engine::Transform* parent = object.transform().parent();
  return object.name == "MessageText" && parent && theme::IsToastPill(parent->gameObject());
}

}  // namespace app
