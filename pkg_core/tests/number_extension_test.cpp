#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "pkg_core/bool_util.h"
#include "pkg_core/double_extension.h"
#include "pkg_core/int_extension.h"
#include "pkg_core/kiv_errors.h"
#include "pkg_core/list_extension.h"
#include "pkg_core/string_extension.h"

namespace SE = StringExtension;
namespace DE = DoubleExtension;
namespace IE = IntExtension;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(NumberReadersTest, ToInt) {
  // Hexadecimal is accepted with a sign, and surrounding blanks are ignored. Fractions are cut
  // toward zero, so -12.9 gives -12. Text with a unit is read as a byte count: "2 KiB" is 2 * 1024
  // = 2048.
  const std::pair<std::string, std::int64_t> cases[] = {
      {"0x1A", 26},
      {"-0x1a", -26},
      {" 42 ", 42},
      {"+7", 7},
      {"12.9", 12},
      {"-12.9", -12},
      {"1e3", 1000},
      {"no number", 0},
      {"", 0},
      {"1.5 KB", 1500},
      {"2 KiB", 2048},
      {"9223372036854775807", 9223372036854775807},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      // Beyond 64 bits: no reading, so the byte count and then 0 decide.
      {"9223372036854775808", 0},
      {"1e30", 0},
      {"-1e19", 0},
      {"1e30 B", 0},
      {"1 ZB", 0},
      {"1 YiB", 0},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(SE::toInt(text), expected) << text;
  }
  // Text that reads as a non-finite double throws, unlike unreadable text, which gives 0. So
  // "1e400" throws while the finite but too large "1e30" gives 0.
  EXPECT_THROW(SE::toInt("NaN"), UnsupportedOperationError);
  EXPECT_THROW(SE::toInt("-Infinity"), UnsupportedOperationError);
  EXPECT_THROW(SE::toInt("1e400"), UnsupportedOperationError);  // reads as Infinity
}

TEST(NumberReadersTest, ToDouble) {
  // Exponents out of range do not fail: too large becomes Infinity and too small becomes 0. "3
  // MiB" goes through the byte count, 3 * 1024 * 1024.
  const std::pair<std::string, double> cases[] = {
      {" 7 ", 7.0},    {"1.", 1.0},        {".5", 0.5},          {"-2.5e-3", -0.0025},
      {"+1E2", 100.0}, {"0x1A", 26.0},     {"3 MiB", 3145728.0}, {"abc", 0.0},
      {"1e-400", 0.0}, {"Infinity", kInf}, {"-Infinity", -kInf}, {"1e400", kInf},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(SE::toDouble(text), expected) << text;
  }
  EXPECT_EQ(SE::toDouble("1,5"), 0.0);  // no decimal comma, and "," is no unit
  EXPECT_TRUE(std::isnan(SE::toDouble("NaN")));
  // Underflow keeps the sign, giving -0.0, which a plain comparison with 0.0 would not show.
  EXPECT_TRUE(std::signbit(SE::toDouble("-1e-400")));
  // The parser takes the whole text or nothing, and refuses spellings that the C library's strtod
  // accepts, such as "inf", "nan" and "0x1p3".
  for (const char* text : {"1.2.3", "e5", "1e", "inf", "nan", "0x1p3", ".", "+-1", "1 2"}) {
    EXPECT_EQ(DE::tryParse(text), std::nullopt) << text;
  }
}

TEST(NumberReadersTest, NumericAndIntegerTexts) {
  const std::tuple<const char*, bool, bool> cases[] = {
      // text, isNumeric, isInteger
      {".5", true, false},  {"-1.25", true, false}, {"1.", false, false},    {"1e3", false, false},
      {"+", false, false},  {"12", true, true},     {"-0", true, true},      {"", false, false},
      {" 1", false, false}, {"+.5", true, false},   {"1.2.3", false, false},
  };
  for (const auto& [text, numeric, integer] : cases) {
    EXPECT_EQ(SE::isNumeric(text), numeric) << text;
    EXPECT_EQ(SE::isInteger(text), integer) << text;
  }
}

TEST(IntExtensionTest, TryParseBytes) {
  // The first letter after the number picks the unit, so "size: 2 GB" works and "5 apples" does
  // not. A number without a unit is no byte count. At the upper edge 7 EB, 7 * 10^18, still fits,
  // while 8 EiB is exactly 2^63 and is one too many.
  const std::pair<std::string, std::optional<std::int64_t>> cases[] = {
      {"1.5 KB", 1500},
      {"1.5 KiB", 1536},
      {"3 MiB", 3 * 1024 * 1024},
      {"2 bytes", 2},
      {"1.5kb", 1500},
      {"size: 2 GB", 2'000'000'000},
      {"1 k big files", 1024},  // an "i" anywhere in the rest means 1024
      {"7 EB", 7'000'000'000'000'000'000},
      {"-1.5 K", -1500},
      {"no digits", std::nullopt},
      {"12", std::nullopt},
      {"12   ", std::nullopt},
      {"5 apples", std::nullopt},
      // Beyond 64 bits: no reading rather than a wrapped count.
      {"10 EB", std::nullopt},
      {"8 EiB", std::nullopt},
      {"1 ZB", std::nullopt},
      {"1 YiB", std::nullopt},
      {"1e300 B", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(IE::tryParseBytes(text), expected) << text;
  }
}

// The byte count as read by searching the number with a regular expression:
// the reader's own scan must find the same number in any text.
std::optional<std::int64_t> bytesByPattern(const std::string& text) {
  // The pattern must end in a digit, so "5. K" yields "5" and leaves ". K", which starts with no
  // unit. It is static because thousands of texts pass through and compiling a regex is slow.
  static const std::regex number("([+-]?[0-9]*\\.?[0-9]+(?:[eE][+-]?[0-9]+)?)");
  const std::string trimmed = SE::trim(text);
  std::smatch match;
  if (!std::regex_search(trimmed, match, number)) return std::nullopt;
  const std::string numberText = match.str(1);
  const std::optional<double> value = DE::tryParse(numberText);
  if (!value) return std::nullopt;
  // The search takes the leftmost match, so the first occurrence of the number's text is the match
  // itself. Cutting from the untrimmed text is therefore equivalent.
  const std::string rest = SE::trim(SE::afterFirst(text, numberText));
  if (rest.empty()) return std::nullopt;
  const char first =
      rest[0] >= 'a' && rest[0] <= 'z' ? static_cast<char>(rest[0] - 'a' + 'A') : rest[0];
  // The position in this string is the power of the base: B is 0, K is 1, up to E at 6.
  const std::size_t power = std::string_view("BKMGTPEZY").find(first);
  if (power == std::string_view::npos || power > 6) return std::nullopt;  // Z, Y: beyond 64 bits
  const double base = SE::toLowerCase(rest).find('i') != std::string::npos ? 1024.0 : 1000.0;
  const double bytes = std::trunc(*value * std::pow(base, static_cast<double>(power)));
  // 2^63 is exact as a double, whereas the largest 64-bit integer is not. Allowing -2^63 but not
  // 2^63 keeps the cast below defined.
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (!std::isfinite(bytes) || bytes >= kTwoTo63 || bytes < -kTwoTo63) return std::nullopt;
  return static_cast<std::int64_t>(bytes);
}

TEST(IntExtensionTest, TryParseBytesFindsTheNumberThePatternFinds) {
  // Texts at the borders of the grammar: doubled signs, loose dots and broken exponents. In "1e K"
  // the exponent has no digits, so the number is 1 and the "e" becomes the unit, giving 10^18.
  const std::vector<std::string> fixed = {"+.5 K",
                                          "--5 K",
                                          "5. K",
                                          ". 5 K",
                                          "1.2.3 K",
                                          "1e K",
                                          "1e+ K",
                                          "1e+2K",
                                          "-e5 K",
                                          "x-.5e-1kB",
                                          "100001 Winkel 1 Plaats 1",
                                          "a+ 3 k",
                                          "1..5 M",
                                          "0x10 K",
                                          "7 EB"};
  for (const std::string& text : fixed) {
    EXPECT_EQ(IE::tryParseBytes(text), bytesByPattern(text)) << text;
  }
  constexpr std::string_view kAlphabet = "+-.eE0123456789 kKmMiBx";
  // A fixed seed repeats the same texts on each run, so a failure can be reproduced. The alphabet
  // holds just signs, dots, digits, exponent and unit letters, which makes short texts of 0 to 11
  // characters hit the odd combinations often.
  std::mt19937 random(20261218);
  for (int i = 0; i < 20000; ++i) {
    std::string text(random() % 12, ' ');
    for (char& c : text) c = kAlphabet[random() % kAlphabet.size()];
    ASSERT_EQ(IE::tryParseBytes(text), bytesByPattern(text)) << '"' << text << '"';
  }
}

TEST(IntExtensionTest, PluralAndColumnNames) {
  EXPECT_EQ(IE::plural(1, "error", "errors"), "error");
  // Only exactly 1 takes the singular; zero and -1 take the plural.
  EXPECT_EQ(IE::plural(0, "error", "errors"), "errors");
  EXPECT_EQ(IE::plural(-1, "error", "errors"), "errors");
  // Indexes start at 0 and the letters have no zero digit, so Z at 25 is followed by AA. There are
  // 26 + 26 * 26 = 702 names of one or two letters, which puts ZZ at 701 and AAA at 702. A
  // negative index gives an empty name.
  const std::pair<std::int64_t, const char*> columns[] = {
      {0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {701, "ZZ"}, {702, "AAA"}, {-1, ""}};
  for (const auto& [index, name] : columns) EXPECT_EQ(IE::toColumnName(index), name) << index;
}

TEST(DoubleExtensionTest, Precision) {
  // Halves go away from zero: 210.25 scales to 2102.5, rounds to 2103 and gives 210.3. A negative
  // count rounds before the decimal point, so 1250 with -2 becomes 12.5, then 13, then 1300.
  EXPECT_EQ(DE::toPrecisionV1(210.25, 1), 210.3);
  EXPECT_EQ(DE::toPrecisionV1(-210.25, 1), -210.3);
  EXPECT_EQ(DE::toPrecisionV1(1234.0, -1), 1230.0);
  EXPECT_EQ(DE::toPrecisionV1(1250.0, -2), 1300.0);
  EXPECT_EQ(DE::toPrecisionV1(2.5, 0), 3.0);
  EXPECT_EQ(DE::toPrecisionV1(-2.5, 0), -3.0);
  // Without a count, six decimals are kept. The scaling by 10^6 is also why 1e15 fails further
  // down: it becomes 1e21, beyond 64 bits.
  EXPECT_EQ(DE::toPrecision(595.0), 595.0);
  EXPECT_EQ(DE::toPrecision(841.8897637795275), 841.889764);
  EXPECT_EQ(DE::toPrecision(0.1 + 0.2), 0.3);
  EXPECT_THROW(DE::toPrecision(std::nan("")), UnsupportedOperationError);
  EXPECT_THROW(DE::toPrecisionV1(kInf, 2), UnsupportedOperationError);
  // Scaled beyond 64 bits: an error, never a wrapped value.
  EXPECT_THROW(DE::toPrecision(1e15), UnsupportedOperationError);
  EXPECT_THROW(DE::toPrecisionV1(1e300, 0), UnsupportedOperationError);
  EXPECT_EQ(DE::roundToInt(-0.5), -1);
  EXPECT_THROW(DE::roundToInt(1e19), UnsupportedOperationError);
}

TEST(DoubleExtensionTest, ComparisonsAndChannels) {
  // A difference of 1e-10 counts as equal and one of 1e-9 no longer does. NaN equals nothing,
  // itself included.
  EXPECT_TRUE(DE::equals(1.0, 1.0 + 1e-10));
  EXPECT_FALSE(DE::equals(1.0, 1.0 + 1e-9));
  EXPECT_FALSE(DE::equals(std::nan(""), std::nan("")));
  EXPECT_TRUE(DE::isInteger(-3.0));
  EXPECT_FALSE(DE::isInteger(-2.5));
  EXPECT_FALSE(DE::isInteger(kInf));
  EXPECT_FALSE(DE::isInteger(std::nan("")));

  // The value is scaled by 255, rounded, and cut to its low eight bits rather than clamped. So 1.2
  // gives 306 - 256 = 50, and -0.002 gives -1, which wraps to 255. A double as large as 1e30 * 255
  // is a multiple of 256, hence 0.
  const std::pair<double, std::int64_t> channels[] = {
      {1.0, 255}, {0.5, 128}, {1.2, 50}, {0.0, 0}, {-0.002, 255}, {2.0, 254}, {1e30, 0}};
  for (const auto& [value, expected] : channels) EXPECT_EQ(DE::toInt8(value), expected) << value;
  EXPECT_THROW(DE::toInt8(std::nan("")), UnsupportedOperationError);

  // A point is 1/72 inch and an inch 25.4 mm, so 210 mm is 210 * 72 / 25.4.
  EXPECT_DOUBLE_EQ(DE::mm2pt(210.0), 595.2755905511812);
  EXPECT_EQ(Units::mm2pt(25.4), DE::mm2pt(25.4));
}

TEST(ListExtensionTest, ZipInterleaves) {
  const std::vector<std::string> r = {"r0", "r1", "r2"};
  const std::vector<std::string> o = {"o0"};
  // The lists alternate, starting with the first argument, and the rest of the longer one follows
  // unchanged.
  EXPECT_EQ(ListExtension::zip(r, o).toList(), (std::vector<std::string>{"r0", "o0", "r1", "r2"}));
  EXPECT_EQ(ListExtension::zip(o, r).toList(), (std::vector<std::string>{"o0", "r0", "r1", "r2"}));
  const std::vector<int> pages = {1, 2, 3};
  EXPECT_EQ(ListExtension::zip(pages, pages).toList(), (std::vector<int>{1, 1, 2, 2, 3, 3}));
  const std::vector<int> empty;
  EXPECT_TRUE(ListExtension::zip(empty, empty).toList().empty());

  std::vector<int> growing = {1, 2};
  // The sequence reads the lists while it is iterated and does not copy them up front. A list that
  // changes size after the iterator was made is therefore noticed at the next dereference.
  const auto sequence = ListExtension::zip(growing, pages);
  auto it = sequence.begin();
  EXPECT_EQ(*it, 1);
  growing.push_back(9);
  EXPECT_THROW(*it, ConcurrentModificationError);
}

TEST(ListExtensionTest, DuplicatesAndFirst) {
  const std::vector<std::string> list = {"b", "a", "b", "c", "b", "a"};
  // A repeated value is reported once, even though "b" occurs three times.
  EXPECT_EQ(ListExtension::duplicates(list), (std::vector<std::string>{"b", "a"}));
  EXPECT_TRUE(ListExtension::duplicates(std::vector<int>{1, 2, 3}).empty());
  EXPECT_EQ(ListExtension::firstOrNull(list), "b");
  EXPECT_EQ(ListExtension::firstOrNull(std::vector<int>{}), std::nullopt);
  EXPECT_TRUE(StringListExtension::containsIgnoreCase({"Alpha", "Beta"}, "BETA"));
  // Whole elements are compared, so a mere prefix does not match.
  EXPECT_FALSE(StringListExtension::containsIgnoreCase({"Alpha"}, "alph"));
}

TEST(BoolUtilTest, ParsesFlags) {
  for (const char* yes : {" J ", "true", "TRUE", "1", "x", "X", "ja", "yes", "Y", "waar"}) {
    EXPECT_TRUE(BoolUtil::parse(yes)) << yes;
  }
  // A const char* converts to bool more readily than to a string, and by that route even "no"
  // would be true. These cases show that the text is read, and that it has to match as a whole.
  for (const char* no : {"no", "", "0", "false", "nee", "yes please", "1.0"}) {
    EXPECT_FALSE(BoolUtil::parse(no)) << no;
  }
  EXPECT_FALSE(BoolUtil::parse(std::optional<std::string>()));
  EXPECT_TRUE(BoolUtil::parse(std::optional<std::string>("ja")));
  EXPECT_TRUE(BoolUtil::parse(std::string("y")));
  EXPECT_TRUE(BoolUtil::parse(true));
  EXPECT_FALSE(BoolUtil::parse(false));
  // Numbers are judged by their text form, so 1 is a yes like "1", and 2 is not, although it is
  // nonzero.
  EXPECT_TRUE(BoolUtil::parse(1));
  EXPECT_FALSE(BoolUtil::parse(2));
  EXPECT_FALSE(BoolUtil::parse(1.0));  // its text form is "1.0"
}

}  // namespace
