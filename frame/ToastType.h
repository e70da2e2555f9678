#pragma once
#include <array>
#include <string_view>

// How long a toast stays; the durations are design data of the toast controller.
enum class ToastType : int {
  Short,
  Medium,
  Long,
};

constexpr std::array<std::string_view, 3> EnumNames(ToastType) { return {"Short", "Medium", "Long"}; }
