#pragma once
#include <array>
#include <string_view>

// The kind of one mission; stored in the mission record as its number.
enum class ModeMissionList : int {
  Duration = 0,
  NotToCrash = 1,
  AverageSpeed = 2,
  TrafficRules = 3,
  PoliceTracking = 4,
  ReachSpeed = 5,
  SpecialVehicleDelivery = 6,
  TimeToStaySpeed = 7,
  EnterRadar = 8,
  RunForTheSpecifiedTime = 9,
};

constexpr std::array<std::string_view, 10> EnumNames(ModeMissionList) {
  return {"Duration",       "NotToCrash", "AverageSpeed",           "TrafficRules",
          "PoliceTracking", "ReachSpeed", "SpecialVehicleDelivery", "TimeToStaySpeed",
          "EnterRadar",     "RunForTheSpecifiedTime"};
}
