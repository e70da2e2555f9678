#pragma once
#include "frame/LiveSlot.h"

// The daily reward as the menus see it; its time manager claims the slot when it becomes the live
// one.
class DailyRewardGate : public LiveSlot<DailyRewardGate> {
 public:
  // The daily reward is due today.
  virtual bool IsDailyRewardActive() const = 0;
  // The daily reward popup about to open may be closed.
  virtual void AllowDailyRewardClose() = 0;

 protected:
  DailyRewardGate() = default;
  DailyRewardGate(const DailyRewardGate&) = default;
  DailyRewardGate& operator=(const DailyRewardGate&) = default;
  virtual ~DailyRewardGate() = default;
};
