#pragma once
#include <array>
#include <string_view>

// The kinds of banner; each picks its picture from the manager's property list by value.
enum class NotificationType : int {
  Default,
  Badge,
};

constexpr std::array<std::string_view, 2> EnumNames(NotificationType) { return {"Default", "Badge"}; }
