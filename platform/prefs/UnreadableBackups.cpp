/*
 * Keeps a short, distinct history of texts in preference slots: a new text is put in front of
 * those already stored and the whole list is written back in one batch.
 */
#include "platform/prefs/UnreadableBackups.h"

#include <algorithm>

#include "platform/prefs/PlayerPrefs.h"

namespace prefs {

std::vector<std::string> UnreadableBackups::SlotKeys(std::string_view backupKey) {
  std::vector<std::string> keys;
  keys.emplace_back(backupKey);
  for (int n = 2; n <= kSlots; ++n) keys.push_back(std::string(backupKey).append(std::to_string(n)));
  return keys;
}

std::vector<std::string> UnreadableBackups::Kept(std::string_view backupKey) {
  std::vector<std::string> texts;
  // Missing slots are skipped, so a text's place here can differ from its slot number.
  for (const std::string& key : SlotKeys(backupKey)) {
    if (PlayerPrefs::HasKey(key)) texts.push_back(PlayerPrefs::GetString(key));
  }
  return texts;
}

void UnreadableBackups::Keep(std::string_view backupKey, std::string_view text) {
  std::vector<std::string> texts = Kept(backupKey);
  // A text already kept stays in its old place and is not moved to the front.
  if (std::find(texts.begin(), texts.end(), text) != texts.end()) return;
  texts.insert(texts.begin(), std::string(text));
  // With A, B, C kept, D gives D, A, B, and C is dropped.
  if (texts.size() > static_cast<size_t>(kSlots)) texts.resize(kSlots);
  const std::vector<std::string> keys = SlotKeys(backupKey);
  Batch batch;
  for (size_t i = 0; i < texts.size(); ++i) batch.SetString(keys[i], texts[i]);
  (void)PlayerPrefs::Commit(batch);
}

}  // namespace prefs
