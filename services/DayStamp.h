#pragma once
#include <string>

// Today as "yyyy-MM-dd": the daily clock's date once it has been fetched, the device's own
// date until then. The stamp of everything opened "until the date changes".
std::string TodayDayStamp();
