#pragma once
#include <string>

#include "frame/NotificationType.h"

// One queued banner. Layout 0 shows the text only, layout 1 a header and the text.
struct Notifications {
  NotificationType notificationType = NotificationType::Default;
  int IndexAlternativeIndex = 0;
  std::string HeaderText;
  std::string DescText;
};
