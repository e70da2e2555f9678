/*
 * Turns a reward event into an outbox key and a JSON value, and reads such a pair back. Reading is
 * strict: a wrong prefix, an empty kind or name, or an unusable amount rejects the whole entry.
 */
#include "services/RewardEvent.h"

#include <climits>

#include "platform/engine/EnumName.h"
#include "platform/json/Json.h"

namespace {

constexpr std::string_view kPrefix = "Reward:";

// A missing amount reads as 0; one that is not an integer, is negative or exceeds INT_MAX gives
// nullopt.
std::optional<int> Amount(const json::Value& value, const char* name) {
  const auto it = value.find(name);
  if (it == value.end()) return 0;
  if (!it->is_number_integer()) return std::nullopt;
  const long long amount = it->get<long long>();
  if (amount < 0 || amount > INT_MAX) return std::nullopt;
  return static_cast<int>(amount);
}

}  // namespace

std::string RewardEvent::OutboxKey() const { return std::string(kPrefix) + kind + ":" + name; }

std::string RewardEvent::OutboxValue() const {
  json::Value value = json::Value::object();
  value["gold"] = gold;
  value["money"] = money;
  return json::Dump(value);
}

std::string RewardEvent::BadgeName(AchievementsID id, int nth) {
  std::string name(engine::EnumName(id));
  if (name.empty()) name = std::to_string(static_cast<int>(id));
  // The first entry keeps the plain name; nth 1 gets "#2" and nth 2 gets "#3".
  return nth <= 0 ? name : name + "#" + std::to_string(nth + 1);
}

bool RewardEvent::IsOutboxKey(std::string_view key) { return key.starts_with(kPrefix); }

std::optional<RewardEvent> RewardEvent::FromOutbox(std::string_view key, std::string_view value) {
  if (!IsOutboxKey(key)) return std::nullopt;
  key.remove_prefix(kPrefix.size());
  // The first colon splits, so a name may hold colons but a kind may not: "Level:12" gives "Level"
  // and "12".
  const size_t colon = key.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == key.size()) return std::nullopt;
  const std::optional<json::Value> parsed = json::Parse(value);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const std::optional<int> gold = Amount(*parsed, "gold");
  const std::optional<int> money = Amount(*parsed, "money");
  if (!gold || !money) return std::nullopt;
  return RewardEvent{std::string(key.substr(0, colon)), std::string(key.substr(colon + 1)), *gold, *money};
}
