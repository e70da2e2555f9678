/*
 * Reads the clock afresh on each call, so the stamp can change once DateTime is filled.
 */
#include "services/DayStamp.h"

#include "platform/device/LocalDate.h"
#include "services/DailyRewardTimeManager.h"

std::string TodayDayStamp() {
  if (const DailyRewardTimeManager* clock = DailyRewardTimeManager::Instance.get()) {
    if (!clock->DateTime.empty()) return clock->DateTime;
  }
  return device::LocalDate();
}
