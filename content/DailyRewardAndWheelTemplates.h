#pragma once
#include "platform/engine/ResourceStore.h"

namespace content {

// The daily reward calendar and the lucky wheel popups, at "UI/DailyReward" and "UI/LuckyWheel".
void RegisterDailyRewardAndWheelTemplates(engine::ResourceStore& store);

}  // namespace content
