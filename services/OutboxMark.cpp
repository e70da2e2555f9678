#include "services/OutboxMark.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr std::string_view kPruned = "~";
constexpr size_t kMostNameBytes = 32;

std::optional<long long> Number(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// The run an order was made in; -1 before the first one the store knows.
int RunOf(const std::vector<OutboxRun>& runs, long long order) {
  for (int i = static_cast<int>(runs.size()) - 1; i >= 0; --i) {
    if (runs[static_cast<size_t>(i)].start < order) return i;
  }
  return -1;
}

}  // namespace

bool OutboxMark::IsRunName(std::string_view name) {
  return !name.empty() && name.size() <= kMostNameBytes &&
         std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<OutboxMark> OutboxMark::Read(std::string_view text) {
  OutboxMark mark;
  while (!text.empty()) {
    const size_t end = std::min(text.find(' '), text.size());
    const std::string_view item = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (item.empty()) continue;
    if (item == kPruned) {
      mark.pruned_ = true;
      continue;
    }
    const size_t colon = item.find(':');
    if (colon == std::string_view::npos) {
      const std::optional<long long> legacy = Number(item);
      if (!legacy || mark.legacy_) return std::nullopt;
      mark.legacy_ = legacy;
      continue;
    }
    const std::string_view name = item.substr(0, colon);
    const std::optional<long long> order = Number(item.substr(colon + 1));
    if (!IsRunName(name) || !order) return std::nullopt;
    mark.runs_.emplace_back(std::string(name), *order);
  }
  return mark;
}

std::string OutboxMark::Write() const {
  std::string out = legacy_ ? std::to_string(*legacy_) : std::string();
  auto add = [&out](std::string_view item) {
    if (!out.empty()) out += ' ';
    out += item;
  };
  if (pruned_) add(kPruned);
  for (const auto& [name, order] : runs_) add(name + ":" + std::to_string(order));
  return out;
}

void OutboxMark::Record(const std::vector<OutboxRun>& runs, long long order) {
  const int run = RunOf(runs, order);
  if (run < 0) {
    legacy_ = std::max(legacy_.value_or(order), order);
    return;
  }
  const std::string& name = runs[static_cast<size_t>(run)].name;
  const auto known = std::find_if(runs_.begin(), runs_.end(), [&](const auto& r) { return r.first == name; });
  if (known != runs_.end()) {
    known->second = std::max(known->second, order);
    return;
  }
  // The runs before it on the store went into what it sent, their entries sent or replaced by
  // newer ones: a copy of the store holding one of them must not send it again.
  int before = -1;
  for (int i = run - 1; i >= 0 && before < 0; --i) {
    if (OrderOf(runs, i)) before = i;
  }
  if (before < 0 && runs.front().start > 0) legacy_ = std::max(legacy_.value_or(0), runs.front().start);
  for (int i = before + 1; i < run; ++i) {
    runs_.emplace_back(runs[static_cast<size_t>(i)].name, runs[static_cast<size_t>(i) + 1].start);
  }
  runs_.emplace_back(name, order);
  if (runs_.size() > kMostRuns) {
    runs_.erase(runs_.begin(), runs_.begin() + static_cast<long>(runs_.size() - kMostRuns));
    pruned_ = true;
  }
}

std::optional<int> OutboxMark::Common(const std::vector<OutboxRun>& runs) const {
  for (int i = static_cast<int>(runs.size()) - 1; i >= 0; --i) {
    const std::string& name = runs[static_cast<size_t>(i)].name;
    if (std::any_of(runs_.begin(), runs_.end(), [&](const auto& r) { return r.first == name; })) return i;
  }
  if (legacy_) return -1;
  return std::nullopt;
}

std::optional<long long> OutboxMark::OrderOf(const std::vector<OutboxRun>& runs, int run) const {
  if (run < 0) return legacy_;
  const std::string& name = runs[static_cast<size_t>(run)].name;
  for (const auto& [known, order] : runs_) {
    if (known == name) return order;
  }
  return std::nullopt;
}

bool OutboxMark::Applied(const std::vector<OutboxRun>& runs, long long order) const {
  const std::optional<int> common = Common(runs);
  // None of the store's runs is remembered: a store older than every run the account kept
  // was applied long ago; one the account never heard of, not at all.
  if (!common) return pruned_ && !runs_.empty();
  // Each copy sends its entries oldest first: one run's entry applied means every earlier
  // entry of the store it began on was applied before it.
  const int run = RunOf(runs, order);
  if (run != *common) return run < *common;
  const std::optional<long long> applied = OrderOf(runs, *common);
  return applied && order <= *applied;
}

bool OutboxMark::Forked(const std::vector<OutboxRun>& runs, long long lastOrder) const {
  if (Empty()) return false;
  const std::optional<int> common = Common(runs);
  if (!common) return true;
  // Orders of the common run the store never made.
  const size_t next = static_cast<size_t>(*common + 1);
  const long long end = next < runs.size() ? runs[next].start : lastOrder;
  if (OrderOf(runs, *common).value_or(0) > end) return true;
  // Runs the account took after the common one are another copy's.
  if (*common < 0) return !runs_.empty();
  const std::string& name = runs[static_cast<size_t>(*common)].name;
  const auto at = std::find_if(runs_.begin(), runs_.end(), [&](const auto& r) { return r.first == name; });
  return at + 1 != runs_.end();
}
