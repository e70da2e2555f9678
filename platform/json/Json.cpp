#include "platform/json/Json.h"

#include <charconv>
#include <cmath>

namespace json {
namespace detail {

std::string ReadPath::Text() const {
  std::string out;
  for (const auto& part : parts_) {
    if (const auto* name = std::get_if<std::string_view>(&part)) {
      if (!out.empty()) out += '.';
      out += *name;
    } else {
      out += '[';
      out += std::to_string(std::get<size_t>(part));
      out += ']';
    }
  }
  return out;
}

ReadResult Fail(ReadStatus status, const ReadPath& path, std::string_view what) {
  std::string where = path.Text();
  std::string error = where.empty() ? std::string(what) : where + ": " + std::string(what);
  return {status, std::move(error)};
}

std::string KindName(const Value& v) {
  switch (v.type()) {
    case Value::value_t::null: return "null";
    case Value::value_t::boolean: return "a boolean";
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float: return "a number";
    case Value::value_t::string: return "a string";
    case Value::value_t::array: return "a list";
    case Value::value_t::object: return "an object";
    default: return "an unknown value";
  }
}

double ShortestDouble(float value) {
  char text[64];
  const auto written = std::to_chars(text, text + sizeof text, value);
  const double exact = static_cast<double>(value);
  double out = exact;
  if (written.ec == std::errc()) std::from_chars(text, written.ptr, out);
  // Going through a double can round twice; for the rare float where that lands on a
  // neighbour (7.038531e-26 is one), write its exact value instead.
  return static_cast<float>(out) == value ? out : exact;
}

Value ToValue(const engine::Color& v) {
  Value out = Value::object();
  out["r"] = ToValue(v.r);
  out["g"] = ToValue(v.g);
  out["b"] = ToValue(v.b);
  out["a"] = ToValue(v.a);
  return out;
}

Value ToValue(const engine::Vector3& v) {
  Value out = Value::object();
  out["x"] = ToValue(v.x);
  out["y"] = ToValue(v.y);
  out["z"] = ToValue(v.z);
  return out;
}

Value ToValue(const engine::Vector2& v) {
  Value out = Value::object();
  out["x"] = ToValue(v.x);
  out["y"] = ToValue(v.y);
  return out;
}

ReadResult FromValue(const Value& v, bool& out, ReadPath& path) {
  if (!v.is_boolean()) return Fail(ReadStatus::WrongType, path, "expected true or false, got " + KindName(v));
  out = v.get<bool>();
  return {};
}

ReadResult FromValue(const Value& v, std::string& out, ReadPath& path) {
  if (!v.is_string()) return Fail(ReadStatus::WrongType, path, "expected a string, got " + KindName(v));
  out = v.get_ref<const std::string&>();
  return {};
}

ReadResult FromValue(const Value& v, double& out, ReadPath& path) {
  if (!v.is_number()) return Fail(ReadStatus::WrongType, path, "expected a number, got " + KindName(v));
  const double d = v.get<double>();
  if (!std::isfinite(d)) return Fail(ReadStatus::OutOfRange, path, "number is not finite");
  out = d;
  return {};
}

ReadResult FromValue(const Value& v, float& out, ReadPath& path) {
  if (!v.is_number()) return Fail(ReadStatus::WrongType, path, "expected a number, got " + KindName(v));
  const double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) >= kFloatLimit) {
    return Fail(ReadStatus::OutOfRange, path, Dump(v) + " is too large for a float");
  }
  out = static_cast<float>(d);
  return {};
}

namespace {

template <class T>
ReadResult ReadObject(const Value& v, T& out, ReadPath& path) {
  if (!v.is_object()) return Fail(ReadStatus::WrongType, path, "expected an object, got " + KindName(v));
  FieldReader reader{v, path, {}};
  if constexpr (std::is_same_v<T, engine::Color>) {
    reader("r", out.r);
    reader("g", out.g);
    reader("b", out.b);
    reader("a", out.a);
  } else {
    reader("x", out.x);
    reader("y", out.y);
    if constexpr (std::is_same_v<T, engine::Vector3>) reader("z", out.z);
  }
  return reader.result;
}

}  // namespace

ReadResult FromValue(const Value& v, engine::Color& out, ReadPath& path) {
  return ReadObject(v, out, path);
}

ReadResult FromValue(const Value& v, engine::Vector3& out, ReadPath& path) {
  return ReadObject(v, out, path);
}

ReadResult FromValue(const Value& v, engine::Vector2& out, ReadPath& path) {
  return ReadObject(v, out, path);
}

ReadResult WholeNumber(const Value& v, long double lo, long double hi, long long& signedOut,
                       unsigned long long& unsignedOut, bool wantUnsigned, ReadPath& path) {
  long double value = 0;
  if (v.is_number_unsigned()) {
    value = static_cast<long double>(v.get<unsigned long long>());
  } else if (v.is_number_integer()) {
    value = static_cast<long double>(v.get<long long>());
  } else if (v.is_number_float()) {
    const double d = v.get<double>();
    if (!std::isfinite(d)) return Fail(ReadStatus::OutOfRange, path, "number is not finite");
    if (std::trunc(d) != d) {
      return Fail(ReadStatus::WrongType, path, Dump(v) + " is not a whole number");
    }
    value = static_cast<long double>(d);
  } else {
    return Fail(ReadStatus::WrongType, path, "expected a number, got " + KindName(v));
  }
  // long double holds every 64-bit integer exactly, so these comparisons are exact.
  if (value < lo || value > hi) {
    return Fail(ReadStatus::OutOfRange, path, Dump(v) + " is out of range");
  }
  if (wantUnsigned) {
    unsignedOut = static_cast<unsigned long long>(value);
  } else {
    signedOut = static_cast<long long>(value);
  }
  return {};
}

}  // namespace detail

std::optional<Value> Parse(std::string_view text) {
  try {
    Value value = Value::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) return std::nullopt;
    return value;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string Dump(const Value& value) {
  try {
    return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
  } catch (const std::exception&) {
    return "null";
  }
}

}  // namespace json
