#pragma once
// Stored records read member by member, so that one bad member costs that member alone:
//
//   std::vector<std::string> problems;
//   VehicleData car = json::ReadFieldByField(element, catalogueCar, problems, "VehicleData[3]");
//
// Members the text lacks, and nulls, read as the record's default, as json::Read does. A
// member that does not read takes the fallback's value and adds one line to `problems`.
// Nested records are read the same way, and so are lists of records, element by element,
// each element falling back on the fallback's element at the same position (or a default
// one); any other list reads as a whole or falls back as a whole.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/json/Json.h"

namespace json {

template <Record T>
T ReadFieldByField(const Value& value, const T& fallback, std::vector<std::string>& problems,
                   const std::string& where);

namespace detail {

template <class T>
struct IsRecordList : std::false_type {};
template <Record E>
struct IsRecordList<std::vector<E>> : std::true_type {};

// The addresses of a record's members, in field order.
struct MemberAddresses {
  std::vector<const void*> addresses;
  template <class M>
  void operator()(std::string_view, M& member) {
    addresses.push_back(&member);
  }
};

inline std::string Joined(const std::string& where, std::string_view name) {
  std::string out = where;
  if (!out.empty()) out += '.';
  out += name;
  return out;
}

template <class M>
void ReadMemberTolerant(const Value& value, M& member, const M& fallback, std::vector<std::string>& problems,
                        const std::string& where) {
  if constexpr (Record<M>) {
    if (value.is_object()) {
      member = ReadFieldByField(value, fallback, problems, where);
      return;
    }
    problems.push_back(where + ": expected an object, got " + KindName(value));
    member = fallback;
  } else if constexpr (IsRecordList<M>::value) {
    using E = typename M::value_type;
    if (!value.is_array()) {
      problems.push_back(where + ": expected a list, got " + KindName(value));
      member = fallback;
      return;
    }
    M list;
    list.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      const E elementFallback = i < fallback.size() ? fallback[i] : E{};
      const Value& element = value[i];
      const std::string at = where + "[" + std::to_string(i) + "]";
      if (element.is_null()) {
        list.push_back(E{});
      } else if (element.is_object()) {
        list.push_back(ReadFieldByField(element, elementFallback, problems, at));
      } else {
        problems.push_back(at + ": expected an object, got " + KindName(element));
        list.push_back(elementFallback);
      }
    }
    member = std::move(list);
  } else {
    M read{};
    if (const ReadResult r = FromJson(value, read); r) {
      member = std::move(read);
    } else {
      problems.push_back(where + ": " + r.error);
      member = fallback;
    }
  }
}

struct TolerantReader {
  const Value& in;
  const std::vector<const void*>& fallbacks;
  std::vector<std::string>& problems;
  const std::string& where;
  size_t index = 0;

  template <class M>
  void operator()(std::string_view name, M& member) {
    const M& fallback = *static_cast<const M*>(fallbacks[index++]);
    const auto it = in.find(name);
    if (it == in.end() || it->is_null()) return;
    ReadMemberTolerant(*it, member, fallback, problems, Joined(where, name));
  }
};

}  // namespace detail

template <Record T>
T ReadFieldByField(const Value& value, const T& fallback, std::vector<std::string>& problems,
                   const std::string& where) {
  if (!value.is_object()) {
    problems.push_back((where.empty() ? std::string("record") : where) + ": expected an object, got " +
                       detail::KindName(value));
    return fallback;
  }
  detail::MemberAddresses addresses;
  // Fields only hands the members over; the fallback is read, never written.
  const_cast<T&>(fallback).Fields(addresses);
  T out{};
  detail::TolerantReader reader{value, addresses.addresses, problems, where};
  out.Fields(reader);
  return out;
}

}  // namespace json
