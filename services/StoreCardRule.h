#pragma once
#include <string_view>

// Whether the store's free cards still pay: values in, values out. A social card pays once, the
// rewarded-video card up to its daily watch limit.
class StoreCardRule {
 public:
  // The stored count of videos watched today; a text that is no whole number counts none.
  static int WatchedCount(std::string_view stored);
  // A social card is used once its key holds anything.
  static bool SocialUsed(std::string_view stored) { return !stored.empty(); }
  // The video card is used up for the day at its limit.
  static bool VideoUsedUp(int watched, int dailyWatchLimit) { return watched >= dailyWatchLimit; }
};
