#pragma once
// Plain records to and from JSON by field name, in declaration order.
//
//   struct PlayerData {
//     std::string ID, name;
//     bool LoginActive = false;
//     template <class V> void Fields(V& v) { v("ID", ID); v("name", name); v("LoginActive", LoginActive); }
//   };
//   std::string text = json::Write(player);
//   PlayerData read;
//   if (auto r = json::Read(text, read); !r) engine::Log::Error(r.error);
//
// Field types: bool, any integer type, float, double, std::string, enumerations with an
// EnumNames table (written as their number), std::vector of any of these, nested records
// (always written as an object), engine::Color {r,g,b,a}, engine::Vector3 {x,y,z} and
// engine::Vector2 {x,y}.
//
// Reading: the record starts as a default-built one; members the text lacks, and members
// that are null, keep that value; members the record lacks are ignored. Any JSON number
// reads into any numeric field (3.0 and 2e4 into an int), but a number with a fraction
// into a whole-number field is a WrongType error and one outside the field's range an
// OutOfRange error, as is an enumeration value without a name. Broken text, a wrong type
// or a bad number fail the whole read and leave the target as it was.
//
// Writing never fails: bytes that are not UTF-8 are replaced by U+FFFD, non-finite
// numbers are written as null, and floats in the shortest text that reads back to the
// same float.
//
// Fields must be a non-const member template: the same list serves writing and reading.
// The namespace is `json`, so don't bring nlohmann::json into the global scope beside it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/JsonCodec.h"
#include "platform/json/ReadResult.h"

namespace json {

// The most text any parse takes by default: a stored or downloaded collection with painted
// decals stays well below it, and the tree of anything larger would cost hundreds of MB.
inline constexpr std::size_t kMaxTextBytes = 16u * 1024u * 1024u;

// Parses foreign text (a backend reply, a peer's message) without throwing; nothing for
// text that is not JSON, and nothing, with a warning logged, for text longer than maxBytes.
// Members are found by key; their order in the text is not kept.
std::optional<Value> Parse(std::string_view text, std::size_t maxBytes = kMaxTextBytes);

// Where text that does not parse goes wrong, for a person to mend it: the line and column
// (from 1) of the first byte that cannot be read, and what was expected there.
struct SyntaxError {
  std::size_t line = 1;
  std::size_t column = 1;
  std::string what;
};
// None when the text parses.
std::optional<SyntaxError> FindSyntaxError(std::string_view text);
// Compact text; never throws (bad UTF-8 replaced).
std::string Dump(const Value& value);

// Reads a parsed value into `out`, all or nothing.
template <class T>
ReadResult FromJson(const Value& value, T& out) {
  T fresh{};
  detail::ReadPath path;
  ReadResult r;
  try {
    r = value.is_null() ? detail::Fail(ReadStatus::WrongType, path, "expected a value, got null")
                        : detail::FromValue(value, fresh, path);
  } catch (const std::exception& e) {
    r = detail::Fail(ReadStatus::WrongType, path, e.what());
  }
  if (r.Ok()) out = std::move(fresh);
  return r;
}

// The text, and whether Read gives back exactly the value written: false when a float is not
// finite (written as null), a text is not UTF-8 (repaired) or an enumeration value has no name.
struct Written {
  std::string text;
  bool readsBack = true;
};

template <class T>
Written WriteChecked(const T& value) {
  detail::TextOut out;
  detail::Append(out, value);
  return {std::move(out.text), out.readsBack};
}

template <class T>
std::string Write(const T& value) {
  return WriteChecked(value).text;
}

template <class T>
ReadResult Read(std::string_view text, T& out) {
  std::optional<Value> value = Parse(text);
  if (!value) return {ReadStatus::BadText, "not valid JSON"};
  return FromJson(*value, out);
}

}  // namespace json
