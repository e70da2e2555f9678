#pragma once
#include <array>
#include <optional>
#include <string_view>

// Enumerations stored by name. An enumeration E with values 0..N-1 declares beside it
//   constexpr std::array<std::string_view, N> EnumNames(E) { return {"A", "B", ...}; }
// which argument-dependent lookup finds. Gaps in the numbering are empty names.
namespace engine {

template <class E>
constexpr int EnumCount() {
  return static_cast<int>(EnumNames(E{}).size());
}

template <class E>
constexpr bool EnumInRange(long long value) {
  return value >= 0 && value < EnumCount<E>() && !EnumNames(E{})[static_cast<size_t>(value)].empty();
}

// The value's name, or "" when the value is outside the enumeration.
template <class E>
constexpr std::string_view EnumName(E value) {
  const auto v = static_cast<long long>(value);
  return EnumInRange<E>(v) ? EnumNames(E{})[static_cast<size_t>(v)] : std::string_view();
}

template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const auto names = EnumNames(E{});
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

template <class E>
constexpr std::optional<E> EnumFromInt(long long value) {
  if (!EnumInRange<E>(value)) return std::nullopt;
  return static_cast<E>(value);
}

}  // namespace engine
