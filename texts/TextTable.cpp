/*
 * Turns tab-separated text files into three lookup maps and answers reads from them by key and
 * language. Game() feeds the compiled-in files one by one to Add, which cuts each line into cells,
 * parses the key, resolves the escapes and stores the row in the map that fits the key's number of
 * indices. Faults gather in problems_ along the way, and Game() logs them once after the last
 * file. Reads change nothing; whatever they can't find comes back as a reference to one shared
 * empty string.
 */
#include "texts/TextTable.h"

#include <optional>

#include "platform/engine/Log.h"
#include "platform/files/EmbeddedAssets.h"

namespace {

const std::string kEmpty;
// Add compares a file's first line with this exactly, tabs included. The order of the languages is
// also the order of the cells in a Row, and the readers use the LanguageList value as the index
// into it, so the enum must keep the same order.
constexpr std::string_view kHeader = "key\tTR\tEN\tPT\tES\tDE\tRU\tFR";
constexpr std::array<std::string_view, 3> kFiles = {"texts/named.tsv", "texts/arrays.tsv",
                                                    "texts/grids.tsv"};

struct Key {
  std::string name;
  std::vector<int> indices;  // none, [index] or [story][level]
};

bool IsNameChar(char c, bool first) {
  const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  return first ? letter : letter || (c >= '0' && c <= '9');
}

// Takes the name first, then up to two bracketed numbers, and must use up the whole text:
// "Abc[1][12]" gives the name "Abc" and the indices 1 and 12, while a third bracket, an empty
// "[]", a sign or a trailing space gives nullopt.
std::optional<Key> ParseKey(std::string_view text) {
  Key key;
  size_t i = 0;
  while (i < text.size() && IsNameChar(text[i], i == 0)) ++i;
  if (i == 0) return std::nullopt;
  key.name = std::string(text.substr(0, i));
  while (i < text.size()) {
    if (text[i] != '[' || key.indices.size() == 2) return std::nullopt;
    ++i;
    int value = 0;
    size_t digits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      // Six digits keep the value at 999999 or below, so the int can't overflow. Leading zeros
      // count as digits but vanish from the value, so [07] and [7] are the same key.
      if (++digits > 6) return std::nullopt;
      value = value * 10 + (text[i] - '0');
      ++i;
    }
    if (digits == 0 || i >= text.size() || text[i] != ']') return std::nullopt;
    ++i;
    key.indices.push_back(value);
  }
  return key;
}

// Empty cells are kept, so n tabs give n + 1 fields and a missing column shows up in the count.
// The views point into the caller's line and are valid only as long as its content.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  while (true) {
    const size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      out.push_back(line.substr(start));
      return out;
    }
    out.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

}  // namespace

const TextTable& TextTable::Game() {
  // The static local runs the lambda on the first call only; later calls return the same table.
  static const TextTable table = [] {
    TextTable t;
    for (std::string_view file : kFiles) {
      const auto content = assets::Find(file);
      if (!content) {
        t.Problem(file, 0, "file missing");
        continue;
      }
      t.Add(file, *content);
    }
    for (const std::string& problem : t.problems_) engine::Log::Error(problem);
    return t;
  }();
  return table;
}

bool TextTable::Unescape(std::string_view cell, std::string& out) {
  out.clear();
  out.reserve(cell.size());
  // Each backslash is consumed together with the character after it, so a doubled backslash
  // followed by n gives a backslash and an n, not a line break. On false, out holds what was
  // decoded up to the bad escape.
  for (size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] != '\\') {
      out.push_back(cell[i]);
      continue;
    }
    if (++i == cell.size()) return false;
    switch (cell[i]) {
      case 'n': out.push_back('\n'); break;
      case 't': out.push_back('\t'); break;
      case '\\': out.push_back('\\'); break;
      default: return false;
    }
  }
  return true;
}

void TextTable::Problem(std::string_view fileName, int line, std::string_view what) {
  std::string text = "TextTable ";
  text += fileName;
  if (line > 0) text.append(":").append(std::to_string(line));
  text += ": ";
  text += what;
  problems_.push_back(std::move(text));
}

int TextTable::Add(std::string_view fileName, std::string_view content) {
  int added = 0;
  int lineNumber = 0;
  bool headerSeen = false;
  size_t pos = 0;
  while (pos < content.size()) {
    size_t end = content.find('\n', pos);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(pos, end - pos);
    // For a last line without a line break this lands one past the size, which ends the loop.
    pos = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!headerSeen) {
      // Without the expected header the column order is unknown, so the whole file is given up.
      if (line != kHeader) {
        Problem(fileName, lineNumber, "header is not \"key TR EN PT ES DE RU FR\"");
        return 0;
      }
      headerSeen = true;
      continue;
    }
    if (line.empty()) continue;
    const auto fields = SplitTabs(line);
    if (fields.size() != 1 + kLanguageCount) {
      Problem(fileName, lineNumber, "expected 8 columns, found " + std::to_string(fields.size()));
      continue;
    }
    const auto key = ParseKey(fields[0]);
    if (!key) {
      Problem(fileName, lineNumber, "bad key \"" + std::string(fields[0]) + "\"");
      continue;
    }
    Row row;
    bool ok = true;
    for (int c = 0; c < kLanguageCount && ok; ++c) {
      ok = Unescape(fields[static_cast<size_t>(c) + 1], row[static_cast<size_t>(c)]);
    }
    if (!ok) {
      Problem(fileName, lineNumber, "bad escape in " + std::string(fields[0]));
      continue;
    }
    bool inserted = false;
    if (key->indices.empty()) {
      // try_emplace leaves an existing row alone, so the first of two equal keys wins, even when
      // they come from different files.
      inserted = named_.try_emplace(key->name, std::move(row)).second;
    } else if (key->indices.size() == 1) {
      inserted = arrays_[key->name].try_emplace(key->indices[0], std::move(row)).second;
    } else {
      inserted = grids_[key->name]
                     .try_emplace(std::pair{key->indices[0], key->indices[1]}, std::move(row))
                     .second;
    }
    if (!inserted) {
      Problem(fileName, lineNumber, "repeated key " + std::string(fields[0]));
      continue;
    }
    ++added;
  }
  // Reached without a header only when the content has no characters at all, since any first line
  // either matches or returns above.
  if (!headerSeen) Problem(fileName, 0, "empty file");
  return added;
}

// The range check comes first because the language is used directly as an index into the row. The
// returned reference points into the map, whose nodes stay put when more rows are added.
const std::string& TextTable::Named(std::string_view key, LanguageList language) const {
  const auto column = static_cast<int>(language);
  if (column < 0 || column >= kLanguageCount) return kEmpty;
  const auto it = named_.find(key);
  return it == named_.end() ? kEmpty : it->second[static_cast<size_t>(column)];
}

const std::string& TextTable::Entry(std::string_view array, int index, LanguageList language) const {
  const auto column = static_cast<int>(language);
  if (column < 0 || column >= kLanguageCount) return kEmpty;
  const auto it = arrays_.find(array);
  if (it == arrays_.end()) return kEmpty;
  const auto entry = it->second.find(index);
  return entry == it->second.end() ? kEmpty : entry->second[static_cast<size_t>(column)];
}

// Story and level need no range check: they are looked up as a pair, so a negative or too large
// one is simply not found.
const std::string& TextTable::Cell(std::string_view grid, int story, int level,
                                   LanguageList language) const {
  const auto column = static_cast<int>(language);
  if (column < 0 || column >= kLanguageCount) return kEmpty;
  const auto it = grids_.find(grid);
  if (it == grids_.end()) return kEmpty;
  const auto cell = it->second.find(std::pair{story, level});
  return cell == it->second.end() ? kEmpty : cell->second[static_cast<size_t>(column)];
}
