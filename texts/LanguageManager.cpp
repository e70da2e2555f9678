/*
 * Chooses the text language at start-up and copies its column of the text table into the fields.
 * Start maps the device language to a LanguageList value, stores its name under the key from
 * LanguageKey, sizes the arrays and calls CheckLanguage. That reads the name back and hands the
 * match to Apply, which fills named texts, arrays and grids. Text and At return references and
 * give an empty text for anything unknown or out of range.
 */
#include "texts/LanguageManager.h"

#include "platform/device/Device.h"
#include "platform/engine/EnumName.h"
#include "platform/engine/PersistentInstance.h"
#include "platform/engine/World.h"
#include "platform/prefs/PlayerPrefs.h"
#include "texts/LanguageKey.h"
#include "texts/TextTable.h"

engine::Ref<LanguageManager> LanguageManager::Instance;

namespace {

// Lookups return it by reference, so it must outlive the call and cannot be a local.
const std::string kEmpty;

// Covers ids 0 to 30, the two unused ones included, so that a badge's id is also its index.
constexpr int kBadgeCount = 31;
constexpr int kLoadingTipCount = 13;

// The same in every language: the loading screen joins them into its title.
constexpr std::string_view kCityParkingTitle = "Kvt: ONLINE MULTIPLAYER CAR DRIVING";
constexpr std::string_view kSimulatorTitle = "& PARKING GAME";

// Fills only the elements that are already there and never grows the vector: an empty one stays
// empty.
void FillArray(std::vector<std::string>& texts, std::string_view name, LanguageList language) {
  const TextTable& table = TextTable::Game();
  for (size_t i = 0; i < texts.size(); ++i) texts[i] = table.Entry(name, static_cast<int>(i), language);
}

void FillGrid(LanguageManager::TextGrid& grid, std::string_view name, LanguageList language) {
  const TextTable& table = TextTable::Game();
  // Visits the whole square, so cells the table lacks are overwritten with the empty text and keep
  // nothing from an earlier language.
  for (int story = 0; story < LanguageManager::kGridSize; ++story) {
    for (int level = 0; level < LanguageManager::kGridSize; ++level) {
      grid[static_cast<size_t>(story)][static_cast<size_t>(level)] = table.Cell(name, story, level, language);
    }
  }
}

// The key comes from the configuration holder, which the start-up creates first.
std::string SettingName() { return LanguageKey::Get(); }

}  // namespace

void LanguageManager::Awake() { ClaimPersistentInstance(Instance, *this); }

void LanguageManager::Start() {
  // A second LanguageManager that is not the registered instance stops here and leaves the stored
  // name alone.
  if (Instance.get() != this) return;
  const LanguageList language = LanguageFor(device::Device::Language());
  // The device decides at every start; the stored name only carries the choice on.
  prefs::PlayerPrefs::SetString(SettingName(), engine::EnumName(language));
  // Must come before CheckLanguage, because FillArray goes by the current size.
  AchievementsNameText.assign(kBadgeCount, std::string());
  AchievementsDescText.assign(kBadgeCount, std::string());
  LoadingTipsText.assign(kLoadingTipCount, std::string());
  CheckLanguage();
}

LanguageList LanguageManager::LanguageFor(device::SystemLanguage language) {
  switch (language) {
    case device::SystemLanguage::Turkish: return LanguageList::TR;
    case device::SystemLanguage::Portuguese: return LanguageList::PT;
    case device::SystemLanguage::Spanish: return LanguageList::ES;
    case device::SystemLanguage::German: return LanguageList::DE;
    case device::SystemLanguage::Russian: return LanguageList::RU;
    case device::SystemLanguage::French: return LanguageList::FR;
    // Any device language without texts of its own gets English.
    default: return LanguageList::EN;
  }
}

// The stored value needs only to contain a language name, and the first match in this order wins:
// "FR" passes TR, EN, DE and RU before it fits. If nothing fits, the language texts stay as they
// were.
void LanguageManager::CheckLanguage() {
  constexpr LanguageList order[] = {LanguageList::TR, LanguageList::EN, LanguageList::DE, LanguageList::RU,
                                    LanguageList::FR, LanguageList::PT, LanguageList::ES};
  for (LanguageList language : order) {
    const std::string stored = prefs::PlayerPrefs::GetString(SettingName());
    if (stored.find(engine::EnumName(language)) != std::string::npos) {
      Apply(language);
      break;
    }
  }
  // Set outside the loop, so both titles are present even when no stored name matched.
  CityParkingText = kCityParkingTitle;
  SimulatorText = kSimulatorTitle;
}

void LanguageManager::Apply(LanguageList language) {
  const TextTable& table = TextTable::Game();
  // Walks the list of names and member pointers, so a new named text needs an entry in Fields and
  // a row in the table, but no line here. A missing row empties the field.
  for (const auto& [name, member] : Fields()) this->*member = table.Named(name, language);
  FillArray(CareerTipText, "CareerTipText", language);
  FillArray(DriftTipText, "DriftTipText", language);
  FillArray(FreeTipText, "FreeTipText", language);
  FillArray(AchievementsNameText, "AchievementsNameText", language);
  FillArray(AchievementsDescText, "AchievementsDescText", language);
  FillArray(LoadingTipsText, "LoadingTipsText", language);
  FillGrid(ModeDescriptionTexts, "ModeDescriptionTexts", language);
  FillGrid(ModeStoryTexts, "ModeStoryTexts", language);
}

// Searches the list from the front by name. The result refers to the field itself, so its content
// changes with the next Apply.
const std::string& LanguageManager::Text(std::string_view field) const {
  for (const auto& [name, member] : Fields()) {
    if (name == field) return this->*member;
  }
  return kEmpty;
}

const std::string& LanguageManager::At(const std::vector<std::string>& texts, int index) {
  if (index < 0 || static_cast<size_t>(index) >= texts.size()) return kEmpty;
  return texts[static_cast<size_t>(index)];
}

// Both indices are checked, since a valid story with a level outside the grid would otherwise read
// past the row.
const std::string& LanguageManager::At(const TextGrid& grid, int story, int level) {
  if (story < 0 || story >= kGridSize || level < 0 || level >= kGridSize) return kEmpty;
  return grid[static_cast<size_t>(story)][static_cast<size_t>(level)];
}

// Puts in the space even if one side is empty: "" and "A" give " A". The reserved size is exact,
// so appending does not reallocate.
std::string LanguageManager::Join(std::string_view first, std::string_view second) {
  std::string out;
  out.reserve(first.size() + 1 + second.size());
  out.append(first);
  out.push_back(' ');
  out.append(second);
  return out;
}
