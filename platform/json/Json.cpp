/*
 * Writes values as JSON text and reads parsed JSON back into typed fields. The Append functions
 * add to one TextOut and clear its readsBack flag when the text cannot give the value back. Parse
 * turns a text into a Value tree, trying a second time when a number overflowed; the FromValue
 * overloads then check kind and range, and report a mismatch through Fail with the path to the
 * field. FindSyntaxError does its own parse and turns the error's byte position into a line and
 * column.
 */
#include "platform/json/Json.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/engine/Utf8Text.h"

namespace json {
namespace detail {

// Names are joined by dots and indexes put in brackets without one: the parts "cars", 2, "color"
// give "cars[2].color". At the root the result is empty, which Fail relies on to leave out the
// prefix.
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

// The double nearest to the float's shortest decimal text, so that 0.1f is stored as 0.1 and not
// as 0.10000000149011612. The result always converts back to the same float for a finite value.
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

// Printable ASCII without quotes or backslashes is copied straight between quotes, an empty string
// included. Anything else takes the slower way through a Value and Dump.
void AppendString(TextOut& out, std::string_view v) {
  const bool plain = std::all_of(v.begin(), v.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
  });
  if (plain) {
    out.text += '"';
    out.text.append(v);
    out.text += '"';
    return;
  }
  // Escapes, UTF-8 and its repair exactly as the library writes them; rare in our records.
  if (!engine::ValidUtf8(v)) out.readsBack = false;
  // Dump replaces invalid UTF-8 bytes, which is why such a string was marked above as not reading
  // back.
  out.text += Dump(Value(std::string(v)));
}

void Append(TextOut& out, bool v) { out.text.append(v ? "true" : "false"); }

void Append(TextOut& out, const std::string& v) { AppendString(out, v); }

// The comma goes before each member except the first, so the caller needs no step after the last
// one. The name is escaped like any other string.
void AppendMemberName(TextOut& out, bool first, std::string_view name) {
  if (!first) out.text += ',';
  AppendString(out, name);
  out.text += ':';
}

void AppendSigned(TextOut& out, long long v) {
  // The longest 64-bit number takes 20 characters, sign included, so to_chars cannot run out of
  // room and its error code is not looked at.
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  out.text.append(text, end);
}

void AppendUnsigned(TextOut& out, unsigned long long v) {
  char text[24];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  out.text.append(text, end);
}

void Append(TextOut& out, double v) {
  // JSON has no infinity or NaN. The null written instead keeps the text valid, but the number
  // readers refuse it, so readsBack is cleared.
  if (!std::isfinite(v)) {
    out.text += "null";
    out.readsBack = false;
    return;
  }
  // The library's own shortest form, so stored texts stay byte for byte as they were.
  char text[64];
  const char* end = nlohmann::detail::to_chars(text, text + sizeof text, v);
  out.text.append(text, static_cast<std::size_t>(end - text));
}

void Append(TextOut& out, float v) {
  if (!std::isfinite(v)) {
    out.text += "null";
    out.readsBack = false;
    return;
  }
  Append(out, ShortestDouble(v));
}

// The member names here and in the vector overloads must match those in ReadObject, or stored
// values would no longer be found.
void Append(TextOut& out, const engine::Color& v) {
  out.text += "{\"r\":";
  Append(out, v.r);
  out.text += ",\"g\":";
  Append(out, v.g);
  out.text += ",\"b\":";
  Append(out, v.b);
  out.text += ",\"a\":";
  Append(out, v.a);
  out.text += '}';
}

void Append(TextOut& out, const engine::Vector3& v) {
  out.text += "{\"x\":";
  Append(out, v.x);
  out.text += ",\"y\":";
  Append(out, v.y);
  out.text += ",\"z\":";
  Append(out, v.z);
  out.text += '}';
}

void Append(TextOut& out, const engine::Vector2& v) {
  out.text += "{\"x\":";
  Append(out, v.x);
  out.text += ",\"y\":";
  Append(out, v.y);
  out.text += '}';
}

// The scalar readers assign out only after their checks pass, so a refused value leaves the field
// as it was.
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
  // Checked while still a double, because casting a value beyond the float range is undefined.
  if (!std::isfinite(d) || std::fabs(d) >= kFloatLimit) {
    return Fail(ReadStatus::OutOfRange, path, Dump(v) + " is too large for a float");
  }
  out = static_cast<float>(d);
  return {};
}

namespace {

// One reader for the colour and both vectors. The branches must be if constexpr, since each type
// has only its own members and the others would not compile.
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

// Shared by the integer fields: lo and hi are the limits of the field's type, and wantUnsigned
// selects which of the two outputs is written. A number written as a fraction or with an exponent
// is taken when it is whole, so 1e3 reads as 1000 while 1.5 is a wrong type.
ReadResult WholeNumber(const Value& v, long long lo, unsigned long long hi, long long& signedOut,
                       unsigned long long& unsignedOut, bool wantUnsigned, ReadPath& path) {
  const auto outOfRange = [&] { return Fail(ReadStatus::OutOfRange, path, Dump(v) + " is out of range"); };
  if (v.is_number_unsigned()) {
    const unsigned long long u = v.get<unsigned long long>();
    if (u > hi) return outOfRange();
    if (wantUnsigned) {
      unsignedOut = u;
    } else {
      signedOut = static_cast<long long>(u);
    }
    return {};
  }
  if (v.is_number_integer()) {
    // The parser keeps only negative numbers as signed integers.
    const long long i = v.get<long long>();
    // The sign is tested before the cast, as a negative number cast to unsigned would become huge
    // and fail against hi.
    if (i < lo || (i >= 0 && static_cast<unsigned long long>(i) > hi)) return outOfRange();
    if (wantUnsigned) {
      unsignedOut = static_cast<unsigned long long>(i);
    } else {
      signedOut = i;
    }
    return {};
  }
  if (!v.is_number_float()) return Fail(ReadStatus::WrongType, path, "expected a number, got " + KindName(v));
  const double d = v.get<double>();
  if (!std::isfinite(d)) return Fail(ReadStatus::OutOfRange, path, "number is not finite");
  if (std::trunc(d) != d) return Fail(ReadStatus::WrongType, path, Dump(v) + " is not a whole number");
  // The range is [lo, hi + 1) with both ends 0 or a power of two, which doubles hold exactly;
  // hi + 1 itself may not fit the integer type.
  const double upper = static_cast<double>(hi / 2 + 1) * 2.0;
  // Halving first avoids overflow in hi + 1: for hi = 255 upper is (127 + 1) * 2 = 256, and for
  // the largest 64-bit value it is 2^64. The casts below are defined only for values inside this
  // range.
  if (d < static_cast<double>(lo) || d >= upper) return outOfRange();
  if (wantUnsigned) {
    unsignedOut = static_cast<unsigned long long>(d);
  } else {
    signedOut = static_cast<long long>(d);
  }
  return {};
}

}  // namespace detail

namespace {

// The library's own tree builder, with one change: an integer written beyond 64 bits arrives
// as the nearest double, and just below INT64_MIN that is -2^63 itself, which an int64 field
// would take. It is stepped one double further out, where every integer field refuses it.
class TreeBuilder {
 public:
  // The false turns off exceptions in the tree builder, so a syntax error is recorded there and
  // read through errored().
  explicit TreeBuilder(Value& root) : tree_(root, false) {}

  bool null() { return tree_.null(); }
  bool boolean(bool v) { return tree_.boolean(v); }
  bool number_integer(Value::number_integer_t v) { return tree_.number_integer(v); }
  bool number_unsigned(Value::number_unsigned_t v) { return tree_.number_unsigned(v); }
  bool number_float(Value::number_float_t v, const Value::string_t& text) {
    // Text with a point or exponent is a real number and stays as it is. -9223372036854775809
    // rounds to -2^63 and becomes -9223372036854777856, while -9223372036854775808 fits an int64
    // and arrives through number_integer.
    if (v == -0x1p63 && text.find_first_of(".eE") == std::string::npos) {
      v = std::nextafter(v, -std::numeric_limits<double>::infinity());
    }
    return tree_.number_float(v, text);
  }
  bool string(Value::string_t& v) { return tree_.string(v); }
  bool binary(Value::binary_t& v) { return tree_.binary(v); }
  bool start_object(std::size_t n) { return tree_.start_object(n); }
  bool key(Value::string_t& v) { return tree_.key(v); }
  bool end_object() { return tree_.end_object(); }
  bool start_array(std::size_t n) { return tree_.start_array(n); }
  bool end_array() { return tree_.end_array(); }
  bool parse_error(std::size_t at, const std::string& token, const nlohmann::detail::exception& e) {
    // Remembers that a number overflowed, which is what makes Parse try again.
    outOfRange_ = outOfRange_ || e.id == kNumberOverflow;
    return tree_.parse_error(at, token, e);
  }
  bool errored() const { return tree_.is_errored(); }
  bool outOfRange() const { return outOfRange_; }

 private:
  static constexpr int kNumberOverflow = 406;
  nlohmann::detail::json_sax_dom_parser<Value> tree_;
  bool outOfRange_ = false;
};

// The text with every number beyond a double's range (1e400) written as a text, so that only
// the field holding it reads as wrong (a number field refuses a text), as any other bad field.
std::string WithoutOverflowingNumbers(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool inString = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (inString) {
      out += c;
      // An escape is copied as a pair, so that an escaped quote does not end the string and digits
      // after it are not taken for a number.
      if (c == '\\' && i + 1 < text.size()) {
        out += text[i + 1];
        i += 2;
        continue;
      }
      if (c == '"') inString = false;
      ++i;
      continue;
    }
    if (c == '"') {
      inString = true;
      out += c;
      ++i;
      continue;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i + 1;
      // Takes any run of number characters without checking its grammar. A malformed run such as
      // 1-2 has a finite leading value, is copied unchanged and is left for the parser to refuse.
      while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                                   text[end] == 'e' || text[end] == 'E' || text[end] == '+' || text[end] == '-')) {
        ++end;
      }
      const std::string token(text.substr(i, end - i));
      const double value = std::strtod(token.c_str(), nullptr);
      // {"a":1e400} becomes {"a":"1e400"}; finite numbers keep their exact spelling, so their
      // precision does not suffer.
      out += std::isfinite(value) ? token : '"' + token + '"';
      i = end;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// Sets outOfRange on success and failure alike. The value is to be used only when this returns
// true.
bool ParseInto(std::string_view text, Value& value, bool& outOfRange) {
  TreeBuilder builder(value);
  const bool ok = Value::sax_parse(text.begin(), text.end(), &builder);
  outOfRange = builder.outOfRange();
  return ok && !builder.errored();
}

}  // namespace

// Gives nothing for a text that is too long or malformed; only the length is logged. The length is
// tested first, so an oversized text costs no parsing.
std::optional<Value> Parse(std::string_view text, std::size_t maxBytes) {
  if (text.size() > maxBytes) {
    std::string line = "Json -> refused a text of ";
    line.append(std::to_string(text.size())).append(" bytes (at most ").append(std::to_string(maxBytes)).append(")");
    engine::Log::Warning(line);
    return std::nullopt;
  }
  try {
    Value value;
    bool outOfRange = false;
    if (ParseInto(text, value, outOfRange)) return value;
    // Any other error is final, since quoting numbers could not mend it. The second try builds a
    // separate tree, so nothing of the failed one carries over.
    if (!outOfRange) return std::nullopt;
    Value again;
    if (ParseInto(WithoutOverflowingNumbers(text), again, outOfRange)) return again;
    return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Empty when the text parses. Line and column count from 1, and the column counts bytes, so a
// character of several UTF-8 bytes moves it by more than one.
std::optional<SyntaxError> FindSyntaxError(std::string_view text) {
  try {
    [[maybe_unused]] const Value parsed = Value::parse(text.begin(), text.end());
    return std::nullopt;
  } catch (const nlohmann::json::parse_error& e) {
    // e.byte counts the bytes read, the wrong one included.
    const std::size_t at = std::min<std::size_t>(e.byte == 0 ? 0 : e.byte - 1, text.size());
    SyntaxError error;
    const std::string_view before = text.substr(0, at);
    error.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    error.column = at - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    // The library's words after its own position: "syntax error while parsing ...".
    const std::string what = e.what();
    const std::size_t words = what.find(": ");
    error.what = words == std::string::npos ? what : what.substr(words + 2);
    return error;
  } catch (const std::exception& e) {
    // Errors without a byte position, such as the range error for 1e400, are placed at the start
    // of the text.
    return SyntaxError{1, 1, e.what()};
  }
}

std::string Dump(const Value& value) {
  try {
    // Compact, on one line, with non-ASCII text kept as UTF-8. The replace handler puts a
    // replacement character for invalid bytes, where the default would throw.
    return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
  } catch (const std::exception&) {
    return "null";
  }
}

}  // namespace json
