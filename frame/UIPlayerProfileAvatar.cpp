/*
 * Builds the list of avatar pictures and stores the player's pick. Start runs UIUpdate, which
 * paints the palette and the title and calls CreateAvatars to fill the list from the names in
 * AppValueNames. A tap goes to SetAvatar, which saves the index and rebuilds the whole list, so
 * the mark is always drawn from the record and not moved by hand. An avatar is known by its
 * position in the name list, so reordering that list changes the picture a saved index stands for.
 */
#include "frame/UIPlayerProfileAvatar.h"

#include <memory>
#include <string>

#include "frame/AppValueNames.h"
#include "frame/AppValuePlayerRecord.h"
#include "frame/DesignEvents.h"
#include "frame/UIManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "texts/LanguageManager.h"

namespace {

// Null when the entry has no child at that index, so a template without a mark or a picture is
// still usable.
engine::GameObject* Child(engine::GameObject& entry, int index) {
  engine::Transform* child = entry.transform().GetChild(index);
  return child ? &child->gameObject() : nullptr;
}

void SetMark(engine::GameObject& entry, bool shown) {
  if (engine::GameObject* mark = Child(entry, 0)) mark->SetActive(shown);
}

}  // namespace

void UIPlayerProfileAvatar::Start() { UIUpdate(); }

void UIPlayerProfileAvatar::UIUpdate() {
  if (UIManager* manager = UIManager::Instance.get()) {
    for (const ImageLists& group : gUISkin.imageLists) manager->SetColorPalette(group.colorPalette, group.images);
  }
  SetLanguage();
  CreateAvatars();
}

void UIPlayerProfileAvatar::SetLanguage() {
  const LanguageManager* texts = LanguageManager::Instance.get();
  if (!texts) return;
  if (ui::Text* t = ChooseYourAvatarText.get()) t->text = texts->ChooseYourAvatarText;
}

// An empty stored index leaves GetAvatarIndex as it was, so a player who never chose has no entry
// marked.
void UIPlayerProfileAvatar::GetSelectedAvatar() {
  AppValuePlayerRecord* values = AppValuePlayerRecord::Held();
  if (!values) return;
  values->PlayerDataGet();
  if (!values->playerData.AvatarIndex.empty()) GetAvatarIndex = values->playerData.AvatarIndex;
}

void UIPlayerProfileAvatar::CreateAvatars() {
  GetSelectedAvatar();
  engine::GameObject* content = AvatarContent.get();
  if (!content) return;
  // Taken off at once, so the new list is the only one from this frame on.
  const auto children = content->transform().Children();
  for (engine::Transform* child : children) world().RemoveAtOnce(&child->gameObject());

  const AppValueNames* values = AppValueNames::Held();
  if (!values) return;
  const std::vector<std::string>& names = values->ProfileAvatarsNameList;
  for (int i = 0; i < static_cast<int>(names.size()); ++i) {
    engine::GameObject* entry = world().Instantiate(UIPlayerProfileAvatarPrefabButton, &content->transform());
    // A template that cannot be instantiated would fail for the next name too, so the list ends
    // here.
    if (!entry) return;
    if (auto* button = entry->GetComponent<ui::Button>()) {
      // The entry is held as a Ref and resolved at the tap; SetAvatar accepts null for it.
      engine::Ref<engine::GameObject> entryRef(entry);
      button->onClick.AddListener(*this, [this, entryRef, i] { SetAvatar(entryRef.get(), i); });
    }
    SetMark(*entry, false);
    // A text front end cannot draw the picture, so the entry's caption names it.
    if (auto* caption = entry->GetComponent<ui::Text>()) caption->text = names[i];
    if (engine::GameObject* picture = Child(*entry, 1)) {
      if (auto* image = picture->GetComponent<ui::Image>()) {
        const std::string path = values->PlayerAvatarResourcesFolderName + "/" + names[i];
        // The cast gives null both for a missing asset and for one that is not a sprite. The entry
        // then stays selectable without a picture and the log names the path.
        image->sprite = std::dynamic_pointer_cast<const engine::Sprite>(engine::Resources::Load(path));
        if (!image->sprite) engine::Log::Warning("UIPlayerProfileAvatar -> no picture at " + path);
      }
    }
    // Compared as text, so only the exact form written by SetAvatar matches: "3" marks the fourth
    // entry, "03" marks none.
    if (!GetAvatarIndex.empty() && GetAvatarIndex == std::to_string(i)) SetMark(*entry, true);
  }
}

void UIPlayerProfileAvatar::SetAvatar(engine::GameObject* entry, int index) {
  if (entry) SetMark(*entry, true);
  if (AppValuePlayerRecord* values = AppValuePlayerRecord::Held()) {
    // Read before the change, so that the index is set on the current record and then saved with
    // it.
    values->PlayerDataGet();
    values->playerData.AvatarIndex = std::to_string(index);
    values->PlayerDataSave(false);
  }
  // Must follow the save, because it reads the record again to place the mark. It also removes the
  // tapped entry, so the entry pointer must not be used after this call.
  CreateAvatars();
  if (DesignEvents* analytics = DesignEvents::Live()) {
    analytics->AnalyticDiscover(analytics->Counter_ProfileAvatar + std::to_string(index));
  }
}

void UIPlayerProfileAvatar::UIChange(int screenId) {
  if (UIManager* manager = UIManager::Instance.get()) manager->UICreatePrefabs(static_cast<UIPrefabNames>(screenId));
}
