#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

// The daily clock. Until its fetch is built the date stays empty and no reward is due.
class DailyRewardTimeManager : public engine::Component {
 public:
  static engine::Ref<DailyRewardTimeManager> Instance;

  // "yyyy-MM-dd" of the time service; empty until fetched.
  std::string DateTime;
  bool DailyRewardActive = false;
  bool CloseButtonActive = false;

  void Awake() override;
};
