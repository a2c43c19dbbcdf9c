/*
 * Fixes the text form of numbers: reals stay recognisable as reals and read back to the identical
 * double, while integers are plain decimal down to the 64-bit minimum.
 */
#include "pkg_core/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

struct RealCase {
  double value;
  const char* text;
};

TEST(NumberTextTest, WritesRealsInTheSystemForm) {
  // Exponents start at 1e21 and below 1e-6, so 1e-6 is still written as 0.000001. Whole values
  // without an exponent get ".0", and negative zero keeps its sign.
  const RealCase cases[] = {
      {595.0, "595.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {0.5, "0.5"},
      {841.89, "841.89"},
      {-12.25, "-12.25"},
      {0.1 + 0.2, "0.30000000000000004"},
      {100000.0, "100000.0"},
      {123456789012345680000.0, "123456789012345680000.0"},
      {1e21, "1e+21"},
      {1.5e22, "1.5e+22"},
      {-1e21, "-1e+21"},
      {1e-6, "0.000001"},
      {1e-7, "1e-7"},
      {1.25e-7, "1.25e-7"},
      {2.834645669291339, "2.834645669291339"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(doubleToText(c.value), c.text) << "value " << c.text;
  }
}

TEST(NumberTextTest, ReadsBackExactly) {
  for (double v : {1.0 / 3.0, 72.0 / 25.4, 1e300, 5e-324, 123.456}) {
    const std::string text = doubleToText(v);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    // Exact comparison is intended: the text must identify the double, even for 5e-324, the
    // smallest positive one.
    EXPECT_EQ(back, v) << text;
  }
}

TEST(NumberTextTest, WritesIntegers) {
  EXPECT_EQ(intToText(0), "0");
  EXPECT_EQ(intToText(-42), "-42");
  EXPECT_EQ(intToText(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

}  // namespace
