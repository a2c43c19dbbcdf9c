/*
 * Checks the two process books and the two guide books by position, sort key, display name and hex
 * value. The parameterised fixtures run one set of tests over the coated table for 'C' and over
 * the uncoated table for 'U', and the same letter ends the names they build. Page and colour
 * numbers, or running numbers, are turned into expected names and compared with the list, then
 * looked up through the book's own map and the global name2hex. The last test takes coated and
 * uncoated books in pairs and compares their values as sets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <string>
#include <vector>

#include <pkg_core/number_text.h>

#include "pkg_colors/color_conversions.h"
#include "pkg_colors/color_tables.h"

namespace {

// Puts zeros in front up to the given width and never cuts: pad(7, 3) gives "007", pad(100, 2)
// gives "100". The std::max keeps a negative difference from turning into a huge std::size_t
// count.
std::string pad(int number, int width) {
  std::string digits = intToText(number);
  return std::string(std::size_t(std::max(0, width - int(digits.size()))), '0') + digits;
}

// One expected entry. The index is the zero-based position in colors(), so inserting or removing
// an entry shifts every later row.
struct Row {
  std::size_t index;
  const char *hex, *sortName, *colorName;
};

// Compares entries by position and also asks the global name2hex, so a display name that an
// earlier table answers with another value shows up too. A failed ASSERT leaves only this helper:
// its remaining rows are skipped, but the calling test goes on.
void expectRows(const ColorTable& table, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.colorName);
    // The bound has to be asserted before the element is read, since operator[] does not check it.
    ASSERT_LT(row.index, table.colors().size());
    const ColorEntry& entry = table.colors()[row.index];
    EXPECT_EQ(entry.sortName(), row.sortName);
    EXPECT_EQ(entry.colorName(), row.colorName);
    if (row.hex == nullptr) continue;  // a position without a fixed value
    EXPECT_EQ(entry.hex(), row.hex);
    EXPECT_EQ(name2hex(row.colorName), row.hex);
  }
}

// Turns one-based page and colour numbers into a zero-based list position, with 16 colours to a
// page. For example at(45, 16) is 44 * 16 + 15 = 719. Nothing checks the arguments, and a page or
// colour of 0 can wrap around to a huge value.
std::size_t at(int page, int color) {
  return std::size_t((page - 1) * 16 + (color - 1));
}

// ---- process colour books ----

class ProcessBook : public testing::TestWithParam<char> {
 protected:
  const ColorTable& book() const { return GetParam() == 'C' ? p_cmyk_coated() : p_cmyk_uncoated(); }
  std::string suffix() const { return std::string(1, GetParam()); }
};

TEST_P(ProcessBook, EveryPageAndColourStandsAtItsIndex) {
  const auto& colors = book().colors();
  // 179 pages of 16 colours make 2864 entries. The assertion stops the test on any other size,
  // which keeps at(page, color) in range in the loops below.
  ASSERT_EQ(colors.size(), 2864u);
  int sameKeyAndName = 0;
  for (int page = 1; page <= 179; ++page) {
    for (int color = 1; color <= 16; ++color) {
      const ColorEntry& entry = colors[at(page, color)];
      ASSERT_EQ(entry.colorName(),
                "P " + intToText(page) + "-" + intToText(color) + " " + suffix());
      ASSERT_EQ(entry.sortName(), "P " + pad(page, 3) + "-" + pad(color, 2) + " " + suffix());
      sameKeyAndName += entry.sortName() == entry.colorName();
    }
  }
  // Key and display name agree only where padding adds nothing: a three-digit page with a
  // two-digit colour. That is pages 100 to 179 with colours 10 to 16, so 80 * 7 = 560 entries.
  EXPECT_EQ(sameKeyAndName, 560);
  // A map as large as the list means that no display name occurs twice in the book.
  EXPECT_EQ(book().name2hex().size(), 2864u);
}

TEST_P(ProcessBook, NameMapHoldsOnlyDisplayNames) {
  const std::string s = suffix();
  const std::string twin = GetParam() == 'C' ? "U" : "C";
  // Near misses of valid names: padded sort keys, a lower-case prefix or suffix, half-padded
  // numbers, pages and colours just outside 1 to 179 and 1 to 16, the other book's suffix, and a
  // missing space.
  for (const std::string& name :
       {"P 001-01 " + s, "p 1-1 " + s, "P 1-1 " + std::string(1, char(std::tolower(GetParam()))),
        "P 01-1 " + s, "P 1-01 " + s, "P 0-1 " + s, "P 180-1 " + s, "P 1-0 " + s, "P 1-17 " + s,
        "P 1-1 " + twin, "P 1-1" + s}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(book().name2hex().count(name), 0u);
    // The twin's name is absent from this book but valid in the other, so the global lookup does
    // find it. It is left out here and checked after the loop, where it must lead to the other
    // table.
    if (name != "P 1-1 " + twin) {
      EXPECT_EQ(name2hex(name), "");
    }
  }
  EXPECT_EQ(name2table("P 1-1 " + twin), GetParam() == 'C' ? &p_cmyk_uncoated() : &p_cmyk_coated());
}

TEST_P(ProcessBook, EachPageRunsFromLightToDark) {
  for (int page = 1; page <= 179; ++page) {
    const HSL first = RGB2HSL(HEX2RGB(book().colors()[at(page, 1)].hex()));
    const HSL last = RGB2HSL(HEX2RGB(book().colors()[at(page, 16)].hex()));
    // Lightness runs from 0 to 1, and only the two ends of a page are compared. On uncoated page
    // 1, FCFAF1 has (252 + 241) / 510 = 0.967 and D1BC36 has (209 + 54) / 510 = 0.516, a drop of
    // about 0.45.
    EXPECT_GT(first.lightness() - last.lightness(), 0.2) << "page " << page;
  }
}

// Runs each TEST_P of the fixture once per letter. A letter other than 'C' would select the
// uncoated book in book() while suffix() returned that letter, so the names would no longer match.
INSTANTIATE_TEST_SUITE_P(Books, ProcessBook, testing::Values('C', 'U'));

TEST(ProcessBooks, FixedRowsStandInPlace) {
  // The bare indexes check the arithmetic of at() from outside: 1584 is 99 * 16, the first colour
  // of page 100, and 2863 is 178 * 16 + 15, the last entry. In the same way at(9, 16) + 1 is 144,
  // where page 10 must begin.
  expectRows(p_cmyk_uncoated(), {
                                    {at(1, 1), "FCFAF1", "P 001-01 U", "P 1-1 U"},
                                    {at(1, 2), "FDF8E1", "P 001-02 U", "P 1-2 U"},
                                    {at(1, 3), "FFF7C7", "P 001-03 U", "P 1-3 U"},
                                    {at(1, 16), "D1BC36", "P 001-16 U", "P 1-16 U"},
                                    {at(2, 1), "F1EABE", "P 002-01 U", "P 2-1 U"},
                                    {at(9, 16) + 1, nullptr, "P 010-01 U", "P 10-1 U"},
                                    {at(45, 16), "BD514F", "P 045-16 U", "P 45-16 U"},
                                    {at(99, 16), "524A6E", "P 099-16 U", "P 99-16 U"},
                                    {1584, "DFDCE6", "P 100-01 U", "P 100-1 U"},
                                    {at(100, 9), nullptr, "P 100-09 U", "P 100-9 U"},
                                    {at(100, 10), "B1ACC3", "P 100-10 U", "P 100-10 U"},
                                    {at(179, 1), "F5F5F1", "P 179-01 U", "P 179-1 U"},
                                    {at(179, 14), "5B5754", "P 179-14 U", "P 179-14 U"},
                                    {at(179, 15), "56524E", "P 179-15 U", "P 179-15 U"},
                                    {2863, "544F4B", "P 179-16 U", "P 179-16 U"},
                                });
  expectRows(p_cmyk_coated(), {
                                  {at(1, 1), "F8F7F2", "P 001-01 C", "P 1-1 C"},
                                  {at(1, 2), "F9F6E7", "P 001-02 C", "P 1-2 C"},
                                  {at(1, 3), "FAF4D3", "P 001-03 C", "P 1-3 C"},
                                  {at(1, 9), nullptr, "P 001-09 C", "P 1-9 C"},
                                  {at(1, 10), "F2EBC2", "P 001-10 C", "P 1-10 C"},
                                  {at(1, 16), "DFCB00", "P 001-16 C", "P 1-16 C"},
                                  {at(2, 1), "F1EBC9", "P 002-01 C", "P 2-1 C"},
                                  {at(45, 16), "C03C2A", "P 045-16 C", "P 45-16 C"},
                                  {at(99, 16), "382E73", "P 099-16 C", "P 99-16 C"},
                                  {at(100, 1), "E1E0E9", "P 100-01 C", "P 100-1 C"},
                                  {at(100, 9), "D4D4E2", "P 100-09 C", "P 100-9 C"},
                                  {at(100, 10), "B7B7CF", "P 100-10 C", "P 100-10 C"},
                                  {at(179, 1), "F2F1F0", "P 179-01 C", "P 179-1 C"},
                                  {at(179, 14), "474647", "P 179-14 C", "P 179-14 C"},
                                  {at(179, 15), "363434", "P 179-15 C", "P 179-15 C"},
                                  {2863, "2D2A29", "P 179-16 C", "P 179-16 C"},
                              });
}

// ---- guide colour books ----

int numberOf(const std::string& name) {
  // Reads the leading number of a display name: "185 C" gives 185, while "Black 2 C" gives -1
  // because std::from_chars needs a digit at the very start. The error is tested before *end is
  // read. For a name of digits alone, end points at the string's terminating null, which is no
  // space, so the result is -1 as well.
  int number = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  return error == std::errc() && *end == ' ' ? number : -1;
}

class GuideBook : public testing::TestWithParam<char> {
 protected:
  const ColorTable& book() const {
    return GetParam() == 'C' ? p_guide_coated() : p_guide_uncoated();
  }
  std::string suffix() const { return std::string(1, GetParam()); }
};

TEST_P(GuideBook, NumberedColoursComeFirstInNumericOrder) {
  const auto& colors = book().colors();
  ASSERT_EQ(colors.size(), 2140u);
  // Starting from 0 makes the strict comparison below reject the -1 of an unnumbered name even in
  // the first row. It also rules out duplicates and any step backwards.
  int previous = 0, threeDigit = 0, keyDiffers = 0;
  for (std::size_t i = 0; i < 2094; ++i) {
    const int number = numberOf(colors[i].colorName());
    ASSERT_GT(number, previous) << colors[i].colorName();
    EXPECT_EQ(colors[i].colorName(), intToText(number) + " " + suffix());
    EXPECT_EQ(colors[i].sortName(), pad(number, 4) + " " + suffix());
    // Numbers below 1000 are the ones whose four-digit key gains a zero, as in "0185 C" for "185
    // C", so this count returns in the key comparison below.
    threeDigit += number < 1000;
    previous = number;
  }
  for (std::size_t i = 2094; i < 2140; ++i) EXPECT_EQ(numberOf(colors[i].colorName()), -1);
  for (const ColorEntry& entry : colors) keyDiffers += entry.sortName() != entry.colorName();
  EXPECT_EQ(threeDigit, 621);
  // In the coated book only the 621 numbers below 1000 have a key that differs from the name. The
  // uncoated book also pads the single-digit greys, nine in each of two series, so 621 + 18 = 639.
  EXPECT_EQ(keyDiffers, GetParam() == 'C' ? 621 : 639);
  // Runs and their gaps.
  const auto has = [&](int number) {
    return book().name2hex().count(intToText(number) + " " + suffix()) == 1;
  };
  for (int number :
       {100, 587, 600, 732, 1205, 1787, 1788, 2001, 2479, 3599, 4294, 5875, 7401, 7771})
    EXPECT_TRUE(has(number)) << number;
  // Several of these sit directly beside a number that must exist: 588 after 587, 599 before 600,
  // 733 after 732, 1206 after 1205, 7400 before 7401 and 7772 after 7771. A run that is one entry
  // too long or too short therefore fails.
  for (int number : {99, 588, 599, 733, 1206, 2675, 2737, 3600, 7400, 7772}) {
    EXPECT_FALSE(has(number)) << number;
    EXPECT_EQ(name2hex(intToText(number) + " " + suffix()), "");
  }
}

TEST_P(GuideBook, NamedBasicsFollowTheirKeys) {
  // Listed in key order with the suffix counted in. "Black 2 C" stands before "Black C" because
  // '2' sorts before 'C', and "Yellow 012" stands before "Yellow" for the same reason.
  std::vector<std::string> expected{"Black 2", "Black 3", "Black 4",  "Black 5",   "Black 6",
                                    "Black 7", "Black",   "Blue 072", "Bright Red"};
  const auto greys = [&](const std::string& series) {
    // Coated keys are not padded, so 10 and 11 sort as text between 1 and 2. Uncoated keys write 1
    // as "01", which brings text order and numeric order together.
    const std::vector<int> order = GetParam() == 'C'
                                       ? std::vector<int>{1, 10, 11, 2, 3, 4, 5, 6, 7, 8, 9}
                                       : std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int n : order) expected.push_back(series + " " + intToText(n));
  };
  greys("Cool Gray");
  for (const char* name :
       {"Dark Blue", "Green", "Medium Purple", "Orange 021", "Pink", "Process Blue", "Purple",
        "Red 032", "Reflex Blue", "Rhodamine Red", "Rubine Red", "Violet"})
    expected.push_back(name);
  greys("Warm Gray");
  for (const char* name : {"Warm Red", "Yellow 012", "Yellow"}) expected.push_back(name);
  // 9 + 11 + 12 + 11 + 3 names. Together with the 2094 numbered colours they fill all 2140
  // positions, so the index in the loop below stays within the list.
  ASSERT_EQ(expected.size(), 46u);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ColorEntry& entry = book().colors()[2094 + i];
    EXPECT_EQ(entry.colorName(), expected[i] + " " + suffix());
    // Equal length with "Cool Gray 1" picks out the single-digit greys. "Warm Gray 1" is just as
    // long, so one test serves both series.
    const bool paddedGrey = GetParam() == 'U' && expected[i].find("Gray") != std::string::npos &&
                            expected[i].size() == std::string("Cool Gray 1").size();
    // Both series names take ten characters including the space, so the zero goes in right before
    // the digit: "Cool Gray 1" becomes "Cool Gray 01".
    const std::string key =
        paddedGrey ? expected[i].substr(0, 10) + "0" + expected[i].substr(10) : expected[i];
    EXPECT_EQ(entry.sortName(), key + " " + suffix());
  }
}

INSTANTIATE_TEST_SUITE_P(Books, GuideBook, testing::Values('C', 'U'));

TEST(GuideBooks, FixedRowsStandInPlace) {
  // The greys begin at 2094 + 9 = 2103. Grey 10 comes second in the coated book, at 2104, but
  // tenth in the uncoated one, at 2112, because of the different keys.
  expectRows(p_guide_coated(), {
                                   {0, "F6EB61", "0100 C", "100 C"},
                                   {85, "E4002B", "0185 C", "185 C"},
                                   {101, nullptr, "0201 C", "201 C"},
                                   {2093, "4E4934", "7771 C", "7771 C"},
                                   {2100, "2D2926", "Black C", "Black C"},
                                   {2103, "D9D9D6", "Cool Gray 1 C", "Cool Gray 1 C"},
                                   {2104, "63666A", "Cool Gray 10 C", "Cool Gray 10 C"},
                                   {2139, "FEDD00", "Yellow C", "Yellow C"},
                               });
  expectRows(p_guide_uncoated(), {
                                     {0, "FEF380", "0100 U", "100 U"},
                                     {85, "F15060", "0185 U", "185 U"},
                                     {2093, "67655A", "7771 U", "7771 U"},
                                     {2103, "DAD9D6", "Cool Gray 01 U", "Cool Gray 1 U"},
                                     {2112, "818387", "Cool Gray 10 U", "Cool Gray 10 U"},
                                     {2139, "FFE800", "Yellow U", "Yellow U"},
                                 });
  EXPECT_EQ(name2hex("Reflex Blue C"), "001489");
  EXPECT_EQ(name2hex("Process Blue U"), "0083C3");
  EXPECT_EQ(name2hex("282 U"), "434967");
}

// ---- values of all four books ----

struct Twins {
  // A coated and uncoated pair with known values from either book. The tables are held by
  // reference, so they must outlive this struct.
  const char* name;
  const ColorTable& coated;
  const ColorTable& uncoated;
  std::vector<std::pair<const char*, const char*>> fixed;  // display name, value
};

TEST(ColourBookValues, SixUpperCaseDigitsDistinctAndApartFromTheTwin) {
  const Twins pairs[] = {
      {"process",
       p_cmyk_coated(),
       p_cmyk_uncoated(),
       {{"P 1-1 U", "FCFAF1"},    {"P 1-2 U", "FDF8E1"},    {"P 1-3 U", "FFF7C7"},
        {"P 1-16 U", "D1BC36"},   {"P 2-1 U", "F1EABE"},    {"P 45-16 U", "BD514F"},
        {"P 99-16 U", "524A6E"},  {"P 100-1 U", "DFDCE6"},  {"P 100-10 U", "B1ACC3"},
        {"P 179-1 U", "F5F5F1"},  {"P 179-14 U", "5B5754"}, {"P 179-15 U", "56524E"},
        {"P 179-16 U", "544F4B"}, {"P 1-1 C", "F8F7F2"},    {"P 1-2 C", "F9F6E7"},
        {"P 1-3 C", "FAF4D3"},    {"P 1-10 C", "F2EBC2"},   {"P 1-16 C", "DFCB00"},
        {"P 2-1 C", "F1EBC9"},    {"P 45-16 C", "C03C2A"},  {"P 99-16 C", "382E73"},
        {"P 100-1 C", "E1E0E9"},  {"P 100-9 C", "D4D4E2"},  {"P 100-10 C", "B7B7CF"},
        {"P 179-1 C", "F2F1F0"},  {"P 179-14 C", "474647"}, {"P 179-15 C", "363434"},
        {"P 179-16 C", "2D2A29"}}},
      {"guide",
       p_guide_coated(),
       p_guide_uncoated(),
       {{"100 C", "F6EB61"},
        {"185 C", "E4002B"},
        {"7771 C", "4E4934"},
        {"Black C", "2D2926"},
        {"Cool Gray 1 C", "D9D9D6"},
        {"Cool Gray 10 C", "63666A"},
        {"Yellow C", "FEDD00"},
        {"Reflex Blue C", "001489"},
        {"100 U", "FEF380"},
        {"185 U", "F15060"},
        {"7771 U", "67655A"},
        {"Cool Gray 1 U", "DAD9D6"},
        {"Cool Gray 10 U", "818387"},
        {"Yellow U", "FFE800"},
        {"Process Blue U", "0083C3"},
        {"282 U", "434967"}}},
  };
  for (const Twins& twins : pairs) {
    SCOPED_TRACE(twins.name);
    // Sets drop repeated values, so a set as large as its list proves that the book's values are
    // distinct. They are also sorted, which std::set_intersection requires of both inputs.
    std::set<std::string> coated, uncoated;
    for (const ColorEntry& entry : twins.coated.colors()) coated.insert(entry.hex());
    for (const ColorEntry& entry : twins.uncoated.colors()) uncoated.insert(entry.hex());
    EXPECT_EQ(coated.size(), twins.coated.colors().size());
    EXPECT_EQ(uncoated.size(), twins.uncoated.colors().size());
    std::vector<std::string> shared;
    std::set_intersection(coated.begin(), coated.end(), uncoated.begin(), uncoated.end(),
                          std::back_inserter(shared));
    // The streamed text is evaluated only when the expectation fails, so shared.front() is never
    // called on an empty vector.
    EXPECT_TRUE(shared.empty()) << shared.size() << " values in both books, such as "
                                << shared.front();
    for (const auto* values : {&coated, &uncoated}) {
      for (const std::string& hex : *values) {
        ASSERT_EQ(hex.size(), 6u);
        ASSERT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << hex;
      }
    }
    // A fixed value belongs to its own row and to no other row of either book.
    for (const auto& [name, hex] : twins.fixed) {
      SCOPED_TRACE(name);
      EXPECT_EQ(name2hex(name), hex);
      // Counts matches over both books together. A total of 1, along with the successful lookup by
      // name, ties the value to that one row.
      int rows = 0;
      for (const ColorTable* book : {&twins.coated, &twins.uncoated})
        for (const ColorEntry& entry : book->colors()) rows += entry.hex() == hex;
      EXPECT_EQ(rows, 1);
    }
  }
}

}  // namespace
