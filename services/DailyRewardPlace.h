#pragma once
#include <optional>
#include <string>
#include <string_view>

// Where the account stands in the daily calendar, as all its devices walk it: the rewards
// claimed and the date of the last claim, kept as one user-data text
// {"DayCount":9,"DaySave":"2026-12-20"}. A device takes it at the download; values in, values
// out.
struct DailyRewardPlace {
  static constexpr const char* kKey = "DailyReward";

  int DayCount = 0;
  std::string DaySave;  // "" while no claim of a known date was counted

  // Nothing for a text that is no such record.
  static std::optional<DailyRewardPlace> Read(std::string_view text);
  std::string Write() const;

  // This device's calendar as the download leaves it.
  struct Local {
    int dayCount = 0;
    std::string daySave;
    bool pending = false;  // today's reward waits
  };
  struct Taken {
    Local local;
    // The account lacks what this device knows: the device's count and the last claim's date
    // go up.
    bool upload = false;
    std::string lastClaim;
  };
  // `refused`: this device's claims of a date another device had claimed first (their payment
  // is taken back, so they use up no slot); `waiting`: this device's place not sent yet.
  static Taken Take(const std::optional<DailyRewardPlace>& account, Local local, int refused,
                    const std::optional<DailyRewardPlace>& waiting);
};
