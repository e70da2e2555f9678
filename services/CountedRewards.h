#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>

// The one-time events whose rewards the account has counted, kept as one user-data text:
// {"Level":[[0,41]],"Badge":["BadgeOnline"],"Day":[[20442,20444]]}, kind by kind, a run of
// numbered events as [first,last]. Events are only ever added, under the account's check that
// the text is still the one read, so two devices never both count one event.
class CountedRewards {
 public:
  static constexpr const char* kKey = "CountedRewards";

  // False, leaving nothing counted, for a text that is not such a record.
  bool Read(std::string_view text);
  std::string Write() const;

  bool Has(std::string_view kind, std::string_view name) const;
  void Add(std::string_view kind, std::string_view name);
  // The numbered events first to last of a kind.
  void AddRun(std::string_view kind, long long first, long long last);
  bool Empty() const { return names_.empty() && runs_.empty(); }

 private:
  static bool Number(std::string_view name, long long& out);

  std::map<std::string, std::set<std::string, std::less<>>, std::less<>> names_;
  // Per kind, first -> last of runs that neither touch nor overlap.
  std::map<std::string, std::map<long long, long long>, std::less<>> runs_;
};
