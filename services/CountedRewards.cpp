/*
 * Keeps the counted events of each kind in two stores: names that read as plain numbers become
 * runs in runs_, the others stay texts in names_. Number makes that choice for both Add and Has,
 * so an event is looked up where it was put. Read fills both stores from the JSON text and Write
 * joins them into one list per kind.
 */
#include "services/CountedRewards.h"

#include <charconv>
#include <iterator>

#include "platform/json/Json.h"

namespace {

// Far beyond any real career or calendar; keeps a run's ends and their sum exact.
constexpr long long kMostNumber = 1LL << 50;
// The most kinds and items a read takes: a hostile text cannot make the set grow without end.
constexpr size_t kMostItems = 1u << 16;

}  // namespace

// Fifteen digits stay below kMostNumber, so AddRun drops no number accepted here. "007" stays a
// name, or it would count as the same event as "7".
bool CountedRewards::Number(std::string_view name, long long& out) {
  if (name.empty() || name.size() > 15 || (name.size() > 1 && name[0] == '0')) return false;
  const auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), out);
  return ec == std::errc() && ptr == name.data() + name.size() && out >= 0;
}

bool CountedRewards::Read(std::string_view text) {
  names_.clear();
  runs_.clear();
  const std::optional<json::Value> parsed = json::Parse(text);
  if (!parsed || !parsed->is_object()) return false;
  // Filled aside and moved in only at the end, so a bad item halfway leaves the set empty, not
  // half read.
  CountedRewards read;
  size_t items = 0;
  for (const auto& [kind, list] : parsed->items()) {
    if (kind.empty() || !list.is_array()) return false;
    for (const json::Value& item : list) {
      if (++items > kMostItems) return false;
      if (item.is_string()) {
        read.Add(kind, item.get_ref<const std::string&>());
        continue;
      }
      if (!item.is_array() || item.size() != 2 || !item[0].is_number_integer() || !item[1].is_number_integer()) {
        return false;
      }
      const long long first = item[0].get<long long>();
      const long long last = item[1].get<long long>();
      if (first < 0 || last < first || last > kMostNumber) return false;
      read.AddRun(kind, first, last);
    }
  }
  *this = std::move(read);
  return true;
}

std::string CountedRewards::Write() const {
  json::Value out = json::Value::object();
  for (const auto& [kind, runs] : runs_) {
    json::Value& list = out[kind];
    for (const auto& [first, last] : runs) list.push_back(json::Value::array({first, last}));
  }
  for (const auto& [kind, names] : names_) {
    // A kind with both numbers and names finds its array again here, and the names follow the
    // runs.
    json::Value& list = out[kind];
    for (const std::string& name : names) list.push_back(name);
  }
  return json::Dump(out);
}

bool CountedRewards::Has(std::string_view kind, std::string_view name) const {
  long long number = 0;
  if (Number(name, number)) {
    const auto kindRuns = runs_.find(kind);
    if (kindRuns == runs_.end()) return false;
    // Only the last run starting at or below the number can hold it: with 0-41 and 50-60, 45 lands
    // on 50, steps back to 0 and fails, as 41 < 45.
    auto it = kindRuns->second.upper_bound(number);
    if (it == kindRuns->second.begin()) return false;
    return std::prev(it)->second >= number;
  }
  const auto kindNames = names_.find(kind);
  return kindNames != names_.end() && kindNames->second.contains(name);
}

void CountedRewards::Add(std::string_view kind, std::string_view name) {
  long long number = 0;
  if (Number(name, number)) {
    AddRun(kind, number, number);
    return;
  }
  auto it = names_.find(kind);
  if (it == names_.end()) it = names_.emplace(std::string(kind), std::set<std::string, std::less<>>{}).first;
  it->second.emplace(name);
}

void CountedRewards::AddRun(std::string_view kind, long long first, long long last) {
  if (first < 0 || last < first || last > kMostNumber) return;
  auto kindRuns = runs_.find(kind);
  if (kindRuns == runs_.end()) kindRuns = runs_.emplace(std::string(kind), std::map<long long, long long>{}).first;
  std::map<long long, long long>& runs = kindRuns->second;
  // Joined with every run it touches or overlaps.
  auto it = runs.upper_bound(first);
  // Stored runs never touch, so only the one just before can reach first. Adding 5-7 to 0-4 and
  // 8-9 steps back to 0, takes in both and leaves 0-9.
  if (it != runs.begin() && std::prev(it)->second + 1 >= first) --it;
  while (it != runs.end() && it->first <= last + 1) {
    first = std::min(first, it->first);
    last = std::max(last, it->second);
    it = runs.erase(it);
  }
  runs.emplace(first, last);
}
