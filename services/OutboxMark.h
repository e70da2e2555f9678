#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One run of the game on a store: its outbox entries are the orders after `start`, up to the
// next run's start. A run's name is drawn when it makes its first entry, so a store put back
// from a backup, or copied to another device, makes its later entries under names no other
// copy of it ever used.
struct OutboxRun {
  std::string name;
  long long start = 0;
  friend bool operator==(const OutboxRun&, const OutboxRun&) = default;
};

// The account's mark of one device: per run of its store, the highest order applied, in the
// order the runs reached the account; "26 3f09c1a2b4d5:40 77e0a9c3d1f2:57". A lone number is
// the mark of the entries made before runs were named. Read against the runs a store knows,
// it tells which of that store's entries the account holds whatever the store's counter says,
// and whether the account holds entries the store never made (a copy of the store went on).
class OutboxMark {
 public:
  // Runs the account remembers per device; past this the oldest are let go.
  static constexpr size_t kMostRuns = 64;

  // Nothing for a text that is not a mark; "" is a mark of nothing.
  static std::optional<OutboxMark> Read(std::string_view text);
  std::string Write() const;
  bool Empty() const { return !legacy_ && runs_.empty(); }
  // A run's name as a mark holds it: lower-case hex digits.
  static bool IsRunName(std::string_view name);

  // The entry of that order of a store with these runs reached the account, and with it every
  // earlier entry of that store, sent before or replaced by a newer one.
  void Record(const std::vector<OutboxRun>& runs, long long order);
  // Whether the account holds the entry of that order of a store with these runs.
  bool Applied(const std::vector<OutboxRun>& runs, long long order) const;
  // The account holds entries a store with these runs and last order never made: another copy
  // of it went on from where the two parted.
  bool Forked(const std::vector<OutboxRun>& runs, long long lastOrder) const;

 private:
  // -1 for the entries before the named runs; nothing when no run of the store is known here.
  std::optional<int> Common(const std::vector<OutboxRun>& runs) const;
  std::optional<long long> OrderOf(const std::vector<OutboxRun>& runs, int run) const;

  std::optional<long long> legacy_;
  std::vector<std::pair<std::string, long long>> runs_;
  bool pruned_ = false;
};
