#pragma once
#include <array>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "texts/LanguageList.h"

// Every text of the game in the seven languages: named texts, array entries and grid cells.
// Lines are `key<TAB>TR<TAB>EN<TAB>PT<TAB>ES<TAB>DE<TAB>RU<TAB>FR` under a header line of the
// same names; inside a cell `\n` is a line break, `\t` a tab and `\\` a backslash. Keys are
// `Name`, `Name[index]` or `Name[story][level]`.
class TextTable {
 public:
  using Row = std::array<std::string, kLanguageCount>;

  // The game's table, parsed once from the compiled-in files texts/named.tsv, texts/arrays.tsv
  // and texts/grids.tsv. A bad line is logged and skipped.
  static const TextTable& Game();

  // Adds the lines of one file; returns how many rows were added. Problems (bad header, a line
  // without all seven columns, a bad escape, a bad or repeated key) are collected, not thrown.
  int Add(std::string_view fileName, std::string_view content);

  // Reads: an unknown key, index or cell reads as the empty text.
  const std::string& Named(std::string_view key, LanguageList language) const;
  const std::string& Entry(std::string_view array, int index, LanguageList language) const;
  const std::string& Cell(std::string_view grid, int story, int level, LanguageList language) const;

  // What was read, for checks over the data.
  const std::map<std::string, Row, std::less<>>& NamedRows() const { return named_; }
  const std::map<std::string, std::map<int, Row>, std::less<>>& ArrayRows() const { return arrays_; }
  const std::map<std::string, std::map<std::pair<int, int>, Row>, std::less<>>& GridRows() const {
    return grids_;
  }
  const std::vector<std::string>& Problems() const { return problems_; }

  // One cell's text with its escapes resolved; false on a backslash before anything other than
  // n, t or a backslash.
  static bool Unescape(std::string_view cell, std::string& out);

 private:
  void Problem(std::string_view fileName, int line, std::string_view what);

  std::map<std::string, Row, std::less<>> named_;
  std::map<std::string, std::map<int, Row>, std::less<>> arrays_;
  std::map<std::string, std::map<std::pair<int, int>, Row>, std::less<>> grids_;
  std::vector<std::string> problems_;
};
