#pragma once
// The conversions behind json::Write and json::Read. Record authors need none of this:
// see Json.h.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/EnumName.h"
#include "platform/engine/Math.h"
#include "platform/json/ReadResult.h"

namespace json {

// Parsed text: members looked up by key (a sorted map), so a text with many members costs
// n log n to read, not n squared. Declaration order matters only when writing, which goes
// straight from the records to text.
using Value = nlohmann::json;

namespace detail {

// Accepts any field; used only to detect a Fields member.
struct FieldProbe {
  template <class M>
  void operator()(std::string_view, M&) {}
};

}  // namespace detail

// A record declares its fields, in declaration order, with
//   template <class V> void Fields(V& v) { v("ID", ID); v("name", name); }
template <class T>
concept Record = std::is_class_v<T> && requires(T& t, detail::FieldProbe& probe) { t.Fields(probe); };

// An enumeration with a name table found by argument-dependent lookup (engine/EnumName.h).
template <class T>
concept NamedEnum = std::is_enum_v<T> && requires { EnumNames(T{}); };

namespace detail {

// Where a read is in the text, for error messages: member names and list positions.
class ReadPath {
 public:
  void PushName(std::string_view name) { parts_.emplace_back(name); }
  void PushIndex(size_t index) { parts_.emplace_back(index); }
  void Pop() { parts_.pop_back(); }
  std::string Text() const;

 private:
  std::vector<std::variant<std::string_view, size_t>> parts_;
};

ReadResult Fail(ReadStatus status, const ReadPath& path, std::string_view what);
std::string KindName(const Value& v);
// The double whose shortest text is the float's shortest text (0.1f writes as 0.1).
double ShortestDouble(float value);

// Values too close to 2^128 round to infinity as a float.
inline constexpr double kFloatLimit = 0x1.ffffffp127;

// ---- writing ----
// Straight into text, members in declaration order, byte for byte what the JSON library's
// compact dump of the same values gives.

struct TextOut {
  std::string text;
  // Cleared by anything that reads back otherwise: a float that is not finite (null), bytes
  // that are not UTF-8 (replaced), an enumeration value without a name (an error).
  bool readsBack = true;
};

void AppendString(TextOut& out, std::string_view v);
void AppendSigned(TextOut& out, long long v);
void AppendUnsigned(TextOut& out, unsigned long long v);
void Append(TextOut& out, double v);
void Append(TextOut& out, float v);
void Append(TextOut& out, const engine::Color& v);
void Append(TextOut& out, const engine::Vector3& v);
void Append(TextOut& out, const engine::Vector2& v);
// Out of line, like everything that appends literal text here: inlined into callers, GCC 12
// at -O3 reports a false -Wrestrict inside std::string.
void Append(TextOut& out, bool v);
void Append(TextOut& out, const std::string& v);
// The separator (unless first), the member name and its colon.
void AppendMemberName(TextOut& out, bool first, std::string_view name);

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
void Append(TextOut& out, T v) {
  if constexpr (std::is_signed_v<T>) {
    AppendSigned(out, v);
  } else {
    AppendUnsigned(out, v);
  }
}

template <NamedEnum E>
void Append(TextOut& out, E v) {
  const auto number = static_cast<long long>(v);
  if (!engine::EnumInRange<E>(number)) out.readsBack = false;
  AppendSigned(out, number);
}

template <class T>
void Append(TextOut& out, const std::vector<T>& list);

template <Record T>
void Append(TextOut& out, const T& record);

template <class T>
void Append(TextOut& out, const std::vector<T>& list) {
  out.text += '[';
  bool first = true;
  for (const auto& item : list) {
    if (!first) out.text += ',';
    first = false;
    Append(out, static_cast<const T&>(item));
  }
  out.text += ']';
}

struct FieldWriter {
  TextOut& out;
  bool first = true;
  template <class M>
  void operator()(std::string_view name, const M& member) {
    AppendMemberName(out, first, name);
    first = false;
    Append(out, member);
  }
};

template <Record T>
void Append(TextOut& out, const T& record) {
  out.text += '{';
  FieldWriter writer{out};
  // Fields only hands the members to the writer, which reads them.
  const_cast<T&>(record).Fields(writer);
  out.text += '}';
}

// ---- reading ----
// Each FromValue is called with a non-null value. On failure `out` may be partly written:
// the public calls read into a fresh copy and drop it.

ReadResult FromValue(const Value& v, bool& out, ReadPath& path);
ReadResult FromValue(const Value& v, std::string& out, ReadPath& path);
ReadResult FromValue(const Value& v, double& out, ReadPath& path);
ReadResult FromValue(const Value& v, float& out, ReadPath& path);
ReadResult FromValue(const Value& v, engine::Color& out, ReadPath& path);
ReadResult FromValue(const Value& v, engine::Vector3& out, ReadPath& path);
ReadResult FromValue(const Value& v, engine::Vector2& out, ReadPath& path);
// Any JSON number that is a whole number within [lo, hi]; integers are compared as integers,
// so no 64-bit limit goes through a floating type. With `wantUnsigned` the value lands in
// `unsignedOut` (lo must be 0), otherwise in `signedOut` (hi at most INT64_MAX).
ReadResult WholeNumber(const Value& v, long long lo, unsigned long long hi, long long& signedOut,
                       unsigned long long& unsignedOut, bool wantUnsigned, ReadPath& path);

template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
ReadResult FromValue(const Value& v, T& out, ReadPath& path) {
  long long s = 0;
  unsigned long long u = 0;
  constexpr bool kUnsigned = std::is_unsigned_v<T>;
  ReadResult r = WholeNumber(v, static_cast<long long>(std::numeric_limits<T>::min()),
                             static_cast<unsigned long long>(std::numeric_limits<T>::max()), s, u, kUnsigned, path);
  if (r.Ok()) out = kUnsigned ? static_cast<T>(u) : static_cast<T>(s);
  return r;
}

template <NamedEnum E>
ReadResult FromValue(const Value& v, E& out, ReadPath& path) {
  long long s = 0;
  unsigned long long u = 0;
  ReadResult r = WholeNumber(v, std::numeric_limits<long long>::min(),
                             static_cast<unsigned long long>(std::numeric_limits<long long>::max()), s, u, false, path);
  if (!r.Ok()) return r;
  if (!engine::EnumInRange<E>(s)) {
    return Fail(ReadStatus::OutOfRange, path,
                std::to_string(s) + " is not a value of the enumeration");
  }
  out = static_cast<E>(s);
  return r;
}

template <class T>
ReadResult FromValue(const Value& v, std::vector<T>& out, ReadPath& path);

template <Record T>
ReadResult FromValue(const Value& v, T& out, ReadPath& path);

template <class T>
ReadResult FromValue(const Value& v, std::vector<T>& out, ReadPath& path) {
  if (!v.is_array()) return Fail(ReadStatus::WrongType, path, "expected a list, got " + KindName(v));
  std::vector<T> list;
  list.reserve(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    T item{};
    const Value& element = v[i];
    if (!element.is_null()) {
      path.PushIndex(i);
      ReadResult r = FromValue(element, item, path);
      path.Pop();
      if (!r.Ok()) return r;
    }
    list.push_back(std::move(item));
  }
  out = std::move(list);
  return {};
}

struct FieldReader {
  const Value& in;
  ReadPath& path;
  ReadResult result;
  template <class M>
  void operator()(std::string_view name, M& member) {
    if (!result.Ok()) return;
    auto it = in.find(name);
    // Missing members and nulls keep the value the record was built with.
    if (it == in.end() || it->is_null()) return;
    path.PushName(name);
    result = FromValue(*it, member, path);
    path.Pop();
  }
};

template <Record T>
ReadResult FromValue(const Value& v, T& out, ReadPath& path) {
  if (!v.is_object()) return Fail(ReadStatus::WrongType, path, "expected an object, got " + KindName(v));
  FieldReader reader{v, path, {}};
  out.Fields(reader);
  return reader.result;
}

}  // namespace detail
}  // namespace json
