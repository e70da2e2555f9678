#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "services/AchievementsID.h"

// A reward that belongs to a one-time event of the account: a career level's first win (with
// the season reward it completes), a badge's completion, a day's daily reward. The account
// takes it once, whichever device earns it first; this device's payment waits in the outbox
// under the event's name until the account has counted the event.
struct RewardEvent {
  static constexpr std::string_view kLevel = "Level";  // name: the level index
  static constexpr std::string_view kBadge = "Badge";  // name: the badge's id name, "#2" on for a second entry
  static constexpr std::string_view kDay = "Day";      // name: the date's day number

  std::string kind;
  std::string name;
  // What this device paid for it.
  int gold = 0;
  int money = 0;

  // The outbox key, "Reward:<kind>:<name>": never a user-data key of its own.
  std::string OutboxKey() const;
  // The outbox value: {"gold":G,"money":M}.
  std::string OutboxValue() const;
  static bool IsOutboxKey(std::string_view key);
  // The event name of a badge list's nth entry (from 0) of that id.
  static std::string BadgeName(AchievementsID id, int nth);
  // Nothing for a key that is not an event's, or a value that does not read.
  static std::optional<RewardEvent> FromOutbox(std::string_view key, std::string_view value);
};
