/*
 * Checks the JSON layer that turns records into text and back. A record names its members in a
 * Fields template that takes a visitor, and that one list serves both writing and reading. The
 * write tests compare the text and read it back. The read tests run a table of texts against an
 * already filled record and compare the status, the error text and the result. The last tests
 * cover 64-bit edges, the size limit and parsing without a record.
 */
#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>

#include "platform/engine/Log.h"

namespace {

// Written as its number, so SUV appears as 2. The first value past the end, 3, is refused on
// reading.
enum class Category { HATCHBACK, SEDAN, SUV };
// Picked by the parameter's type; the value passed is ignored. The names follow the order of the
// enumerators, one for each.
constexpr std::array<std::string_view, 3> EnumNames(Category) { return {"HATCHBACK", "SEDAN", "SUV"}; }

struct Info {
  float Speed = 0;
  float Control = 0;
  friend bool operator==(const Info&, const Info&) = default;
  // The visitor is called once per member with its JSON name and a reference, so it can either
  // write the value or store into it. The order of the calls is the order in the text.
  template <class V>
  void Fields(V& v) {
    v("Speed", Speed);
    v("Control", Control);
  }
};

struct Car {
  std::string VehicleName;
  Category vehicleType = Category::HATCHBACK;
  bool isBuy = false;
  int VehiclePrice = 0;
  long long Big = 0;
  double Precise = 0;
  float Ratio = 0;
  std::vector<std::string> BuyedWheelList;
  std::vector<std::uint8_t> Bytes;
  // vector<bool> packs its items and hands out proxies instead of bool references, so it cannot be
  // filled the way the other lists can.
  std::vector<bool> Flags;
  engine::Color MainColor;
  engine::Vector3 Position;
  engine::Vector2 Offset;
  Info info;
  std::vector<Info> history;
  std::vector<Category> categories;
  // The one member whose default is not zero or empty. It shows that a missing or null member gets
  // its constructed value, 7, and not a plain 0.
  int StartsAtSeven = 7;
  // Compares member by member, which the round-trip tests rely on. A NaN in a float member makes a
  // record unequal even to itself.
  friend bool operator==(const Car&, const Car&) = default;

  // A new member has to be added here, in Sample with a value other than its default, and in the
  // expected text of the first write test.
  template <class V>
  void Fields(V& v) {
    v("VehicleName", VehicleName);
    v("vehicleType", vehicleType);
    v("isBuy", isBuy);
    v("VehiclePrice", VehiclePrice);
    v("Big", Big);
    v("Precise", Precise);
    v("Ratio", Ratio);
    v("BuyedWheelList", BuyedWheelList);
    v("Bytes", Bytes);
    v("Flags", Flags);
    v("MainColor", MainColor);
    v("Position", Position);
    v("Offset", Offset);
    v("info", info);
    v("history", history);
    v("categories", categories);
    v("StartsAtSeven", StartsAtSeven);
  }
};

// Gives every member a value that differs from its default, so a member lost in writing or reading
// shows as a difference. It includes edge values such as LLONG_MIN, 0.1 (which has no exact binary
// form), text beyond ASCII and an empty list item. Failed reads are also compared against it.
Car Sample() {
  Car c;
  c.VehicleName = "Sürücü";
  c.vehicleType = Category::SUV;
  c.isBuy = true;
  c.VehiclePrice = -45000;
  c.Big = LLONG_MIN;
  c.Precise = 0.1;
  c.Ratio = 0.1f;
  // This list and history need at least two items, because the WriteChecked cases change index 1
  // in both.
  c.BuyedWheelList = {"Wheel_A", ""};
  c.Bytes = {0, 127, 255};
  c.Flags = {true, false};
  c.MainColor = {1, 0.5f, 0, 1};
  c.Position = {1.5f, -2, 3};
  c.Offset = {0.25f, 4};
  c.info = {12.5f, 0.3f};
  c.history = {{1, 2}, {}};
  c.categories = {Category::SEDAN, Category::HATCHBACK};
  c.StartsAtSeven = 9;
  return c;
}

TEST(JsonWriteTest, MembersInDeclarationOrderWithEmptyListsAndNestedObjects) {
  // Pins the whole text of a default record; the adjacent literals join into one string. Whole
  // floats keep their ".0", enumerations are numbers, and empty lists are written as [] instead of
  // being left out.
  EXPECT_EQ(json::Write(Car{}),
            R"({"VehicleName":"","vehicleType":0,"isBuy":false,"VehiclePrice":0,"Big":0,)"
            R"("Precise":0.0,"Ratio":0.0,"BuyedWheelList":[],"Bytes":[],"Flags":[],)"
            R"("MainColor":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},"Position":{"x":0.0,"y":0.0,"z":0.0},)"
            R"("Offset":{"x":0.0,"y":0.0},"info":{"Speed":0.0,"Control":0.0},"history":[],)"
            R"("categories":[],"StartsAtSeven":7})");
}

TEST(JsonWriteTest, EveryFieldReadsBackAsWritten) {
  const Car written = Sample();
  const std::string text = json::Write(written);
  EXPECT_NE(text.find(R"("MainColor":{"r":1.0,"g":0.5,"b":0.0,"a":1.0})"), std::string::npos);
  EXPECT_NE(text.find(R"("vehicleType":2)"), std::string::npos);
  Car read;
  // Stops here on failure, since the comparisons below mean nothing for a record that was not
  // read.
  ASSERT_TRUE(json::Read(text, read)) << text;
  EXPECT_EQ(read, written);
  // Comparing the text again also catches what == cannot see, such as -0.0 in place of 0.0.
  EXPECT_EQ(json::Write(read), text);
}

TEST(JsonWriteTest, FloatsInTheShortestTextThatReadsBack) {
  struct Case {
    float value;
    const char* text;
  };
  // One third needs eight digits, 0.33333334, to come back as the same float. 16777216 is 2 to the
  // 24th and is written without an exponent.
  for (const Case& c : {Case{0.1f, "0.1"}, Case{1.0f / 3.0f, "0.33333334"}, Case{16777216.0f, "16777216.0"},
                        Case{-2.5e-30f, "-2.5e-30"}}) {
    EXPECT_EQ(json::Write(c.value), c.text);
  }
  // Shortest text does not always survive the trip through a double; these must still read back.
  for (float f : {0.1f, 7.038531e-26f, -7.038531e-26f, FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 1.0f / 3.0f}) {
    Car c;
    c.Ratio = f;
    Car back;
    ASSERT_TRUE(json::Read(json::Write(c), back));
    // Compared without a tolerance, because landing on a neighbouring float is exactly the error
    // looked for.
    EXPECT_EQ(back.Ratio, f) << json::Write(c);
  }
}

TEST(JsonWriteTest, NonFiniteNumbersWriteAsNullAndReadAsTheDefault) {
  Car c;
  // JSON has no way to write NaN or infinity as a number, so null stands in and the value itself
  // is lost.
  c.Ratio = NAN;
  c.Precise = INFINITY;
  const std::string text = json::Write(c);
  EXPECT_NE(text.find(R"("Precise":null,"Ratio":null)"), std::string::npos);
  Car back;
  // Set away from the default, so that 0 afterwards proves null gave the constructed value and did
  // not just leave the 5 in place.
  back.Ratio = 5;
  ASSERT_TRUE(json::Read(text, back));
  EXPECT_EQ(back.Ratio, 0.0f);
}

TEST(JsonWriteTest, BytesThatAreNotUtf8AreReplaced) {
  Car c;
  // 0xFF can never occur in UTF-8, and 0xC3 announces a second byte that does not follow. Each is
  // replaced by its own U+FFFD, whose UTF-8 form is EF BF BD, so two of them are expected below.
  c.VehicleName = "ab\xff\xc3";
  // 0x80 is a continuation byte with no lead byte before it.
  c.BuyedWheelList = {"\x80"};
  const std::string text = json::Write(c);
  EXPECT_NE(text.find("\"ab\xef\xbf\xbd\xef\xbf\xbd\""), std::string::npos) << text;
  Car back;
  ASSERT_TRUE(json::Read(text, back));
  EXPECT_EQ(back.VehicleName, "ab\xef\xbf\xbd\xef\xbf\xbd");
  EXPECT_EQ(back.BuyedWheelList, std::vector<std::string>{"\xef\xbf\xbd"});
}

// WriteChecked must give the same text as Write, plus a flag that tells whether reading the text
// restores the value. The flag is false where writing had to change something, as when NaN becomes
// null.
TEST(JsonWriteTest, WriteCheckedTellsWhetherTheTextReadsBackAsTheValue) {
  struct Case {
    const char* what;
    std::function<void(Car&)> change;
    bool readsBack;
  };
  // C0 AF is a two-byte form of the slash, which fits in one byte, and ED A0 80 encodes the
  // surrogate U+D800; neither is valid UTF-8. Category{3} is legal C++, since the underlying type
  // is int, but no enumerator has that value.
  const Case cases[] = {
      {"sample as it is", [](Car&) {}, true},
      {"UTF-8 and escapes", [](Car& c) { c.VehicleName = "S\xc3\xbcr\xf0\x9f\x9a\x97 \"q\"\n\x01"; }, true},
      {"float not finite", [](Car& c) { c.Ratio = NAN; }, false},
      {"double not finite", [](Car& c) { c.Precise = -INFINITY; }, false},
      {"nested float not finite", [](Car& c) { c.history[1].Control = INFINITY; }, false},
      {"cut UTF-8", [](Car& c) { c.VehicleName = "ab\xc3"; }, false},
      {"overlong UTF-8", [](Car& c) { c.BuyedWheelList[1] = "\xc0\xaf"; }, false},
      {"surrogate in UTF-8", [](Car& c) { c.VehicleName = "\xed\xa0\x80"; }, false},
      {"enumeration value without a name", [](Car& c) { c.categories.push_back(Category{3}); }, false},
  };
  for (const Case& c : cases) {
    // Each case changes a fresh sample, so no case sees the change of another.
    Car car = Sample();
    c.change(car);
    const json::Written written = json::WriteChecked(car);
    EXPECT_EQ(written.text, json::Write(car)) << c.what;
    EXPECT_EQ(written.readsBack, c.readsBack) << c.what;
    Car back;
    const bool same = json::Read(written.text, back).Ok() && back == car;
    // A true flag is a promise, so it is proved by an actual read. For a false flag only the flag
    // itself is checked.
    if (c.readsBack) {
      EXPECT_TRUE(same) << c.what;
    }
  }
}

struct ReadCase {
  const char* name;
  std::string text;
  json::ReadStatus status;
  // May be null, in which case only the status and the empty error text are checked.
  std::function<void(const Car&)> check;  // for reads that succeed
  // Looked for anywhere in the message. The empty default is found in any text, so such a case
  // accepts whatever the message says.
  const char* errorPart = "";             // for reads that fail
};

class JsonReadTest : public ::testing::TestWithParam<ReadCase> {};

// Reads into a filled record instead of a default one. That way a successful read must also reset
// the members the text leaves out, and a failed read must leave every member unchanged.
TEST_P(JsonReadTest, Reads) {
  const ReadCase& c = GetParam();
  Car target = Sample();
  const json::ReadResult r = json::Read(c.text, target);
  // The branch below follows the actual status, so a wrong one ends the test here.
  ASSERT_EQ(r.status, c.status) << c.text << " -> " << r.error;
  if (r.Ok()) {
    EXPECT_TRUE(r.error.empty());
    if (c.check) c.check(target);
  } else {
    EXPECT_EQ(target, Sample()) << "a failed read must leave the target as it was";
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
  }
}

using json::ReadStatus;

// BadText means the text is not valid JSON, WrongType a value of the wrong kind, and OutOfRange a
// number of the right kind that does not fit. A fraction for an integer is WrongType, and so is
// 1e400, which is too large even for a double. Error texts name the place with indices from zero,
// as in history[1].Speed.
const ReadCase kReadCases[] = {
    // The text as a whole.
    {"Empty", "", ReadStatus::BadText, nullptr},
    {"Broken", R"({"VehiclePrice":1,)", ReadStatus::BadText, nullptr},
    {"TrailingGarbage", R"({} x)", ReadStatus::BadText, nullptr},
    {"Comment", "{} // note", ReadStatus::BadText, nullptr},
    {"NotUtf8", "{\"VehicleName\":\"\xff\"}", ReadStatus::BadText, nullptr},
    // One field out of range is that field wrong, not the whole text.
    {"NumberBeyondDouble", R"({"VehiclePrice":1e400})", ReadStatus::WrongType, nullptr, "VehiclePrice: expected a number"},
    {"TopLevelList", "[1]", ReadStatus::WrongType, nullptr, "expected an object"},
    {"TopLevelNull", "null", ReadStatus::WrongType, nullptr},
    {"DeepForeignNesting", std::string(100000, '[') + std::string(100000, ']'), ReadStatus::WrongType, nullptr},
    // Missing, null and unknown members.
    {"EmptyObjectGivesConstructedValues", "{}", ReadStatus::Ok,
     [](const Car& c) { EXPECT_EQ(c, Car{}); EXPECT_EQ(c.StartsAtSeven, 7); }},
    {"NullsGiveConstructedValues",
     R"({"VehicleName":null,"StartsAtSeven":null,"BuyedWheelList":null,"info":null,"MainColor":null})",
     ReadStatus::Ok, [](const Car& c) { EXPECT_EQ(c, Car{}); }},
    {"UnknownMembersIgnored", R"({"Nope":{"deep":[1,{"x":null}]},"VehiclePrice":3,"isbuy":true})",
     ReadStatus::Ok, [](const Car& c) { EXPECT_EQ(c.VehiclePrice, 3); EXPECT_FALSE(c.isBuy); }},
    {"NullListItemsAreDefaults", R"({"history":[null,{"Speed":2}],"BuyedWheelList":[null,"a"]})",
     ReadStatus::Ok, [](const Car& c) {
       // A null item keeps its place as a default Info, so the list still has two items. The
       // second one names no Control, which becomes 0.
       EXPECT_EQ(c.history, (std::vector<Info>{{}, {2, 0}}));
       EXPECT_EQ(c.BuyedWheelList, (std::vector<std::string>{"", "a"}));
     }},
    {"PartialColour", R"({"MainColor":{"r":1,"a":0.5},"Position":{"z":-1}})", ReadStatus::Ok,
     [](const Car& c) {
       // The sample had 0.5 for g. The result is 0, so a partial colour is completed from defaults
       // and not from the old value.
       EXPECT_EQ(c.MainColor, (engine::Color{1, 0, 0, 0.5f}));
       EXPECT_EQ(c.Position, (engine::Vector3{0, 0, -1}));
     }},
    // Wrong types.
    {"NumberForBool", R"({"isBuy":1})", ReadStatus::WrongType, nullptr, "isBuy"},
    {"TextForInt", R"({"VehiclePrice":"5"})", ReadStatus::WrongType, nullptr, "VehiclePrice"},
    {"NumberForText", R"({"VehicleName":5})", ReadStatus::WrongType, nullptr, "VehicleName"},
    {"TextForList", R"({"BuyedWheelList":"Wheel_A"})", ReadStatus::WrongType, nullptr, "BuyedWheelList"},
    {"ListForRecord", R"({"info":[]})", ReadStatus::WrongType, nullptr, "info"},
    {"TextForColour", R"({"MainColor":"red"})", ReadStatus::WrongType, nullptr, "MainColor"},
    {"BoolForFloat", R"({"Ratio":true})", ReadStatus::WrongType, nullptr, "Ratio"},
    {"DeepWrongTypeNamesItsPlace", R"({"history":[{},{"Speed":"x"}]})", ReadStatus::WrongType, nullptr,
     "history[1].Speed"},
    // Enumerations.
    {"EnumLastValue", R"({"vehicleType":2.0})", ReadStatus::Ok,
     [](const Car& c) { EXPECT_EQ(c.vehicleType, Category::SUV); }},
    {"EnumPastTheEnd", R"({"vehicleType":3})", ReadStatus::OutOfRange, nullptr, "vehicleType"},
    {"EnumNegative", R"({"vehicleType":-1})", ReadStatus::OutOfRange, nullptr, "vehicleType"},
    {"EnumInList", R"({"categories":[0,5]})", ReadStatus::OutOfRange, nullptr, "categories[1]"},
    {"EnumByName", R"({"vehicleType":"SUV"})", ReadStatus::WrongType, nullptr, "vehicleType"},
    // Numbers in every form.
    {"WholeFloatIntoInt", R"({"VehiclePrice":3.0,"StartsAtSeven":2e4,"Big":-0})", ReadStatus::Ok,
     [](const Car& c) {
       EXPECT_EQ(c.VehiclePrice, 3);
       // 2e4 is written as a float but is a whole number, so an int accepts it, just like 3.0
       // above; 3.5 is refused further down.
       EXPECT_EQ(c.StartsAtSeven, 20000);
       EXPECT_EQ(c.Big, 0);
     }},
    {"IntegersIntoFloats", R"({"Ratio":1e2,"Precise":-7,"info":{"Speed":18446744073709551615}})",
     ReadStatus::Ok, [](const Car& c) {
       EXPECT_EQ(c.Ratio, 100.0f);
       EXPECT_EQ(c.Precise, -7.0);
       // The text is 2 to the 64th less one, which a signed 64-bit integer cannot hold. As a float
       // it rounds to 2 to the 64th, and so does the literal, so exact equality holds.
       EXPECT_EQ(c.info.Speed, 18446744073709551615.0f);
     }},
    {"IntLimits", R"({"VehiclePrice":-2147483648,"StartsAtSeven":2147483647})", ReadStatus::Ok,
     [](const Car& c) {
       EXPECT_EQ(c.VehiclePrice, INT_MIN);
       // Both ends of int are accepted. The next rows go one past each end and are refused, the
       // lower one in exponent form.
       EXPECT_EQ(c.StartsAtSeven, INT_MAX);
     }},
    {"IntTooLarge", R"({"VehiclePrice":2147483648})", ReadStatus::OutOfRange, nullptr, "VehiclePrice"},
    {"IntTooSmall", R"({"VehiclePrice":-2.147483649e9})", ReadStatus::OutOfRange, nullptr, "VehiclePrice"},
    {"FractionIntoInt", R"({"VehiclePrice":3.5})", ReadStatus::WrongType, nullptr, "not a whole number"},
    {"Int64Limits", R"({"Big":9223372036854775807})", ReadStatus::Ok,
     [](const Car& c) { EXPECT_EQ(c.Big, LLONG_MAX); }},
    {"Int64FromFloatLimit", R"({"Big":-9.223372036854775808e18})", ReadStatus::Ok,
     [](const Car& c) { EXPECT_EQ(c.Big, LLONG_MIN); }},
    {"Int64TooLarge", R"({"Big":9223372036854775808})", ReadStatus::OutOfRange, nullptr, "Big"},
    {"Int64TooLargeAsFloat", R"({"Big":9.3e18})", ReadStatus::OutOfRange, nullptr, "Big"},
    {"ByteLimits", R"({"Bytes":[0,255,1e1]})", ReadStatus::Ok,
     [](const Car& c) { EXPECT_EQ(c.Bytes, (std::vector<std::uint8_t>{0, 255, 10})); }},
    {"ByteTooLarge", R"({"Bytes":[256]})", ReadStatus::OutOfRange, nullptr, "Bytes[0]"},
    {"ByteNegative", R"({"Bytes":[-1]})", ReadStatus::OutOfRange, nullptr, "Bytes[0]"},
    {"FloatMaxText", R"({"Ratio":3.4028235e38})", ReadStatus::Ok,
     [](const Car& c) { EXPECT_EQ(c.Ratio, FLT_MAX); }},
    {"FloatTooLarge", R"({"Ratio":3.5e38})", ReadStatus::OutOfRange, nullptr, "Ratio"},
    {"FloatUnderflowsToZero", R"({"Ratio":-1e-50,"Precise":1e-400})", ReadStatus::Ok,
     [](const Car& c) {
       // A number too small to represent becomes zero and is not a range error, unlike 3.5e38,
       // which lies above FLT_MAX. A negative zero would pass as well, since it equals 0.0.
       EXPECT_EQ(c.Ratio, 0.0f);
       EXPECT_EQ(c.Precise, 0.0);
     }},
    {"DoubleLarge", R"({"Precise":1.7976931348623157e308})", ReadStatus::Ok,
     [](const Car& c) { EXPECT_EQ(c.Precise, DBL_MAX); }},
};

// GoogleTest builds the test names from these, so every name in the table must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, JsonReadTest, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Holds a signed and an unsigned member, so the same digits can be tried on both:
// 18446744073709551615 fits u but not s.
struct Wide {
  std::int64_t s = 0;
  std::uint64_t u = 0;
  template <class V>
  void Fields(V& v) {
    v("s", s);
    v("u", u);
  }
};

// A plain TEST that runs once; the table cases above run under a suite name that begins with
// Cases/.
TEST(JsonReadTest, SixtyFourBitEdgesAreCheckedAsIntegers) {
  struct Case {
    const char* text;
    ReadStatus status;
    // Rows that fail or leave a member out can omit the expected values, because a member missing
    // from the text reads as 0.
    std::int64_t s = 0;
    std::uint64_t u = 0;
  };
  // As an integer, 9223372036854775807 fits s and one more does not. With an exponent the same
  // digits round up to 2 to the 63rd as a double, so they are out of range, while -2 to the 63rd
  // is exact and fits.
  const Case cases[] = {
      {R"({"s":9223372036854775807})", ReadStatus::Ok, INT64_MAX},
      {R"({"s":9223372036854775808})", ReadStatus::OutOfRange},
      {R"({"s":-9223372036854775808})", ReadStatus::Ok, INT64_MIN},
      {R"({"s":-9223372036854775809})", ReadStatus::OutOfRange},
      {R"({"s":-99999999999999999999})", ReadStatus::OutOfRange},
      {R"({"s":18446744073709551615})", ReadStatus::OutOfRange},
      {R"({"u":18446744073709551615})", ReadStatus::Ok, 0, UINT64_MAX},
      {R"({"u":18446744073709551616})", ReadStatus::OutOfRange},
      {R"({"u":-1})", ReadStatus::OutOfRange},
      {R"({"u":-9223372036854775808})", ReadStatus::OutOfRange},
      {R"({"u":-0,"s":-0})", ReadStatus::Ok},
      // Floats are whole numbers or not, and in range as the double they parse to.
      {R"({"s":1e19})", ReadStatus::OutOfRange},
      {R"({"u":1e19})", ReadStatus::Ok, 0, 10000000000000000000ull},
      {R"({"s":9.223372036854775807e18})", ReadStatus::OutOfRange},
      {R"({"s":-9.223372036854775808e18})", ReadStatus::Ok, INT64_MIN},
      {R"({"u":1.8446744073709551615e19})", ReadStatus::OutOfRange},
      {R"({"u":-0.0})", ReadStatus::Ok},
      {R"({"s":1.5})", ReadStatus::WrongType},
      {R"({"u":1.5})", ReadStatus::WrongType},
  };
  for (const Case& c : cases) {
    // No case expects 7. It shows both that a missing member is reset to 0 and that a failed read
    // left s alone.
    Wide read{7, 7};
    const json::ReadResult r = json::Read(c.text, read);
    EXPECT_EQ(r.status, c.status) << c.text << " -> " << r.error;
    if (c.status == ReadStatus::Ok) {
      EXPECT_EQ(read.s, c.s) << c.text;
      EXPECT_EQ(read.u, c.u) << c.text;
    } else {
      EXPECT_EQ(read.s, 7) << c.text;
    }
  }
}

TEST(JsonParseTest, TextAboveTheLimitIsRefusedWithALogLine) {
  // The text is 116 bytes long: 14 before the padding, 100 of padding and 2 after it.
  const std::string text = R"({"s":1,"pad":")" + std::string(100, 'x') + R"("})";
  // Has to exist before the parses whose log lines it is asked about.
  engine::LogCapture log;
  // The limit is inclusive: a text of exactly that many bytes is still parsed.
  EXPECT_TRUE(json::Parse(text, text.size()));
  EXPECT_FALSE(log.Contains("Json -> refused"));
  EXPECT_FALSE(json::Parse(text, text.size() - 1));
  EXPECT_TRUE(log.Contains("Json -> refused a text of 116 bytes (at most 115)"));
  // The default limit holds for record reads.
  Wide read;
  // If it were parsed, the text given for s would be a WrongType. BadText therefore shows that the
  // size was refused first.
  const std::string huge = R"({"s":")" + std::string(json::kMaxTextBytes, 'x') + R"("})";
  EXPECT_EQ(json::Read(huge, read).status, ReadStatus::BadText);
}

TEST(JsonParseTest, ForeignTextWithoutThrowing) {
  EXPECT_FALSE(json::Parse("{"));
  EXPECT_FALSE(json::Parse("\"\xc3\""));
  auto v = json::Parse(R"({"b":1,"a":[true,null]})");
  ASSERT_TRUE(v);
  // Parsed text is kept by key, not in its order; records keep theirs when written.
  EXPECT_EQ(json::Dump(*v), R"({"a":[true,null],"b":1})");
  Info info;
  // The member "a" holds a list, and a record needs an object. An empty object is enough, since
  // missing members take their defaults.
  EXPECT_FALSE(json::FromJson((*v)["a"], info));
  EXPECT_TRUE(json::FromJson(json::Value::object(), info));
}

}  // namespace
