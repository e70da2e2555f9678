#include "services/DailyRewardPlace.h"

#include <algorithm>

#include "platform/json/Json.h"
#include "services/DailyRewardRule.h"

std::optional<DailyRewardPlace> DailyRewardPlace::Read(std::string_view text) {
  const std::optional<json::Value> parsed = json::Parse(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const auto count = parsed->find("DayCount");
  const auto day = parsed->find("DaySave");
  if (count == parsed->end() || !count->is_number_integer() || day == parsed->end() || !day->is_string()) {
    return std::nullopt;
  }
  const long long claimed = count->get<long long>();
  const std::string& date = day->get_ref<const std::string&>();
  // A count past the calendar's run or a date that is no date would lock it for good.
  if (claimed < 0 || claimed > DailyRewardRule::kLastClaimableCount + 1) return std::nullopt;
  if (!date.empty() && !DailyRewardRule::IsDate(date)) return std::nullopt;
  return DailyRewardPlace{static_cast<int>(claimed), date};
}

std::string DailyRewardPlace::Write() const {
  json::Value out = json::Value::object();
  out["DayCount"] = DayCount;
  out["DaySave"] = DaySave;
  return json::Dump(out);
}

DailyRewardPlace::Taken DailyRewardPlace::Take(const std::optional<DailyRewardPlace>& account, Local local,
                                               int refused, const std::optional<DailyRewardPlace>& waiting) {
  Taken taken;
  const bool claimedHere = local.dayCount > 0;
  // A claim the account had from another device first took no slot of the run.
  local.dayCount = std::max(0, local.dayCount - std::max(0, refused));
  const int accountCount = account ? account->DayCount : 0;
  const bool behind = local.dayCount < accountCount;
  local.dayCount = std::max(local.dayCount, accountCount);
  const std::string_view claimed = account ? std::string_view(account->DaySave) : std::string_view();
  if (DailyRewardRule::IsDate(claimed)) {
    if (DailyRewardRule::StoredDayMoves(local.daySave, claimed)) {
      // The account claimed on a day this device has not seen yet.
      local.daySave = std::string(claimed);
      local.pending = false;
    } else if (claimed == local.daySave) {
      local.pending = false;
    } else if (behind && !claimedHere && refused == 0) {
      // A device that never claimed was on its own first day: the account's run goes on
      // from its last claim, so today's reward waits here.
      local.pending = true;
    }
  }
  taken.local = local;
  std::string lastClaim(claimed);
  if (waiting && waiting->DaySave > lastClaim) lastClaim = waiting->DaySave;
  taken.upload = waiting.has_value() || local.dayCount > accountCount;
  taken.lastClaim = lastClaim;
  return taken;
}
