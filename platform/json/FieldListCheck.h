#pragma once
// Whether a record's field list (Json.h) covers the record: every member listed once, in
// declaration order, each under a name of its own, or said to be not stored. A member added to the struct and not to
// its list would be silently neither stored nor read.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>

namespace json {
namespace detail {

// Converts to any member type; only ever named in unevaluated braces.
struct AnyMember {
  template <class M>
  operator M() const;
};

template <class T, class... Given>
constexpr std::size_t CountMembers() {
  if constexpr (requires { T{Given{}..., AnyMember{}}; }) {
    return CountMembers<T, Given..., AnyMember>();
  } else {
    return sizeof...(Given);
  }
}

struct FieldListProbe {
  const char* begin = nullptr;
  const char* end = nullptr;
  std::size_t count = 0;
  const char* last = nullptr;
  std::set<std::string, std::less<>> names;
  std::set<const char*> members;
  std::string fault;

  template <class M>
  void operator()(std::string_view name, M& member) {
    const auto* at = reinterpret_cast<const char*>(&member);
    ++count;
    if (!fault.empty()) return;
    if (at < begin || at + sizeof(M) > end) {
      fault = "\"" + std::string(name) + "\" is not a member of the record";
    } else if ((last && at <= last) || !members.insert(at).second) {
      fault = "\"" + std::string(name) + "\" is listed out of declaration order, or twice";
    } else if (!names.emplace(name).second) {
      fault = "the name \"" + std::string(name) + "\" is listed twice";
    }
    last = at;
  }
};

// The members a record keeps only while running, never stored.
struct NotStoredProbe {
  FieldListProbe& fields;
  template <class M>
  void operator()(M& member) {
    const auto* at = reinterpret_cast<const char*>(&member);
    ++fields.count;
    if (!fields.fault.empty()) return;
    if (at < fields.begin || at + sizeof(M) > fields.end) {
      fields.fault = "a member not stored is not a member of the record";
    } else if (!fields.members.insert(at).second) {
      fields.fault = "a member is both stored and not, or not stored twice";
    }
  }
};

}  // namespace detail

// The members of a plain record: an aggregate without base classes.
template <class T>
constexpr std::size_t MemberCount() {
  static_assert(std::is_aggregate_v<T>, "only a plain record's members can be counted");
  return detail::CountMembers<T>();
}

// Empty when the record's field list names each of its members once, in declaration order,
// under names of their own; else what is wrong. Members kept only while the game runs are
// named by the record's `template <class V> void NotStored(V& v) { v(member); }`.
template <class T>
std::string FieldListFault() {
  T record{};
  detail::FieldListProbe probe;
  probe.begin = reinterpret_cast<const char*>(&record);
  probe.end = probe.begin + sizeof(T);
  record.Fields(probe);
  if constexpr (requires(detail::NotStoredProbe& p) { record.NotStored(p); }) {
    detail::NotStoredProbe notStored{probe};
    record.NotStored(notStored);
  }
  if (!probe.fault.empty()) return probe.fault;
  constexpr std::size_t members = MemberCount<T>();
  if (probe.count != members) {
    return std::to_string(members) + " members, " + std::to_string(probe.count) + " of them listed";
  }
  return {};
}

}  // namespace json
