/*
 * Checks the six colour tables, their registry, and lookup by display name. Single tables are
 * tested for size, order and known values, and the named colours are also compared with the X11
 * file on the machine. Other tests cover how a table builds its name map from its list and how
 * entries are ordered. The last ones take copies of all rows around colorsInit and compare table
 * addresses between threads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "pkg_colors/color_tables.h"

namespace {

TEST(ColorLookup, FindsDisplayNamesExactlyAcrossAllTables) {
  // A miss gives an empty hex string and a null table. The misses include names in the wrong case,
  // padded sort keys such as "0185 C", a number without its suffix, and a leading space.
  const struct {
    const char *name, *hex;
    const ColorTable* table;
  } cases[] = {
      {"AliceBlue", "F0F8FF", &p_named()},
      {"light", "EEDD82", &p_named()},
      {"gold1", "FFD702", &p_named()},
      {"gray30", "4D4D4E", &p_named()},
      {"RAL 9010", "FFFFFE", &p_ral()},
      {"RAL 1000", "BEBD7F", &p_ral()},
      {"185 C", "E4002B", &p_guide_coated()},
      {"185 U", "F15060", &p_guide_uncoated()},
      {"Cool Gray 1 U", "DAD9D6", &p_guide_uncoated()},
      {"P 1-1 C", "F8F7F2", &p_cmyk_coated()},
      {"P 1-1 U", "FCFAF1", &p_cmyk_uncoated()},
      {"aliceblue", "", nullptr},
      {" RAL 9010", "", nullptr},
      {"", "", nullptr},
      {"x", "", nullptr},
      {"LightGoldenrod", "", nullptr},
      {"DarkGray", "", nullptr},
      {"red", "", nullptr},
      {"185 c", "", nullptr},
      {"0185 C", "", nullptr},
      {"185", "", nullptr},
      {"Cool Gray 01 U", "", nullptr},
      {"P 001-01 U", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(name2hex(c.name), c.hex);
    EXPECT_EQ(name2table(c.name), c.table);
  }
}

TEST(ColorLookup, RegistryHoldsTheSixTablesInLookupOrder) {
  // The expected values are addresses, so the registry must refer to the very objects the
  // accessors return, not to equal copies.
  const std::array<const ColorTable*, 6> expected{&p_named(),          &p_guide_coated(),
                                                  &p_guide_uncoated(), &p_cmyk_coated(),
                                                  &p_cmyk_uncoated(),  &p_ral()};
  EXPECT_EQ(aCOLORS(), expected);
}

TEST(ColorLookup, NoDisplayNameIsInTwoTables) {
  std::set<std::string> names;
  std::size_t total = 0;
  for (const ColorTable* table : aCOLORS()) {
    for (const ColorEntry& entry : table->colors()) names.insert(entry.colorName());
    total += table->colors().size();
  }
  // If two tables shared a name, the set would be smaller than the sum of the sizes, and the
  // answer of a lookup would depend on table order.
  EXPECT_EQ(names.size(), total);
}

TEST(ColorTable, NameMapFollowsTheListAndLaterEntriesWin) {
  // The name "first" occurs twice. The map keeps it in its original place at the front but gives
  // it the later value, CCCCCC.
  const ColorTable table({ColorEntry("aaaaaa", "b", "first"), ColorEntry("BBBBBB", "a", "second"),
                          ColorEntry("CCCCCC", "c", "first")});
  ASSERT_EQ(table.name2hex().size(), 2u);
  EXPECT_EQ(table.name2hex().begin()->first, "first");
  EXPECT_EQ(table.name2hex().at("first"), "CCCCCC");
  EXPECT_EQ(table.name2hex().at("second"), "BBBBBB");
  EXPECT_EQ(table.colors()[0].hex(), "aaaaaa");  // kept as given, not sorted
  for (const ColorTable* registered : aCOLORS()) {
    const auto& map = registered->name2hex();
    // Equal sizes are asserted first, so the index that advances with the map below cannot run
    // past the list. The loop then demands that the map iterates in list order.
    ASSERT_EQ(map.size(), registered->colors().size());
    std::size_t i = 0;
    for (const auto& [name, hex] : map) {
      const ColorEntry& entry = registered->colors()[i++];
      ASSERT_EQ(name, entry.colorName());
      ASSERT_EQ(hex, entry.hex());
    }
  }
}

TEST(ColorEntry, SortOrderIgnoresCaseAndPutsPrefixesFirst) {
  const auto entry = [](const char* key) { return ColorEntry("000000", key, key); };
  EXPECT_EQ(compareColorEntries(entry("P 001-01 U"), entry("p 001-01 u")), 0);
  EXPECT_LT(compareColorEntries(entry("P 001-02 U"), entry("P 001-10 U")), 0);
  EXPECT_LT(compareColorEntries(entry("light"), entry("LightBlue")), 0);
  EXPECT_LT(compareColorEntries(entry("AntiqueWhite4"), entry("aquamarine1")), 0);
  // The first difference is 'C' against '2', and the digit sorts first, so the plain name follows
  // the numbered one.
  EXPECT_GT(compareColorEntries(entry("Black C"), entry("Black 2 C")), 0);
}

std::vector<std::string> namesOf(const ColorTable& table) {
  std::vector<std::string> names;
  for (const ColorEntry& entry : table.colors()) names.push_back(entry.colorName());
  return names;
}

// Gives the zero-based position of the first match, or names.size() when the name is not there.
std::size_t indexOf(const std::vector<std::string>& names, const std::string& name) {
  return std::size_t(std::find(names.begin(), names.end(), name) - names.begin());
}

TEST(NamedTable, HoldsTheNamesInSortOrder) {
  const std::vector<std::string> names = namesOf(p_named());
  ASSERT_EQ(names.size(), 501u);
  EXPECT_EQ(std::vector(names.begin(), names.begin() + 3),
            (std::vector<std::string>{"AliceBlue", "AntiqueWhite", "AntiqueWhite1"}));
  EXPECT_EQ(std::vector(names.end() - 2, names.end()),
            (std::vector<std::string>{"yellow4", "YellowGreen"}));
  EXPECT_LT(indexOf(names, "AntiqueWhite4"), indexOf(names, "aquamarine1"));
  // "light" is a prefix of "LightBlue" once case is ignored, so it must stand directly before it.
  EXPECT_EQ(indexOf(names, "light") + 1, indexOf(names, "LightBlue"));
  for (const ColorEntry& entry : p_named().colors()) EXPECT_EQ(entry.sortName(), entry.colorName());
  const std::map<std::string, std::string> telling{{"black", "000000"},  {"gray", "BEBEBE"},
                                                   {"purple", "A020F0"}, {"red1", "FF0000"},
                                                   {"white", "FFFFFF"},  {"YellowGreen", "9ACD32"}};
  for (const auto& [name, hex] : telling) EXPECT_EQ(name2hex(name), hex) << name;
}

// Every named colour but three carries the value of the X11 colour table.
TEST(NamedTable, ValuesAreThoseOfTheX11ColourTable) {
  std::ifstream file("/usr/share/X11/rgb.txt");
  ASSERT_TRUE(file) << "the X11 colour table (package x11-common) is missing";
  std::map<std::string, std::string> x11;
  for (std::string line; std::getline(file, line);) {
    // Skips blank lines and comment lines, which begin with '!'. Every other line holds three
    // decimal channels and then a name.
    if (line.empty() || line[0] == '!') continue;
    std::istringstream fields(line);
    int r = 0, g = 0, b = 0;
    fields >> r >> g >> b;
    // A name may consist of several words, which are joined again with single spaces.
    std::string name, word;
    while (fields >> word) name += (name.empty() ? "" : " ") + word;
    std::string hex;
    for (int channel : {r, g, b}) {
      // The high digit comes first, then the low one: 248 gives 15 and 8, so "F8". The index stays
      // in range only for channels from 0 to 255.
      hex += "0123456789ABCDEF"[channel / 16];
      hex += "0123456789ABCDEF"[channel % 16];
    }
    // emplace keeps the first value if a name comes up again.
    x11.emplace(name, hex);
  }
  const std::map<std::string, std::string> exceptions{
      {"light", "EEDD82"}, {"gold1", "FFD702"}, {"gray30", "4D4D4E"}};
  std::set<std::string> values;
  for (const ColorEntry& entry : p_named().colors()) {
    values.insert(entry.hex());
    const auto exception = exceptions.find(entry.colorName());
    // operator[] yields an empty string for a name the file lacks, so the comparison below fails
    // and reports the name instead of throwing.
    const std::string expected =
        exception != exceptions.end() ? exception->second : x11[entry.colorName()];
    EXPECT_EQ(entry.hex(), expected) << entry.colorName();
  }
  // X11 gives this value to LightGoldenrod, while the table carries it under "light" and does not
  // know the longer name.
  EXPECT_EQ(x11.at("LightGoldenrod"), "EEDD82");
  EXPECT_EQ(values.size(), 501u);  // one name per colour value
}

TEST(RalTable, RunsByAscendingNumber) {
  const auto& colors = p_ral().colors();
  ASSERT_EQ(colors.size(), 213u);
  EXPECT_EQ(colors.front().colorName(), "RAL 1000");
  EXPECT_EQ(colors.front().hex(), "BEBD7F");
  EXPECT_EQ(colors.back().colorName(), "RAL 9023");
  EXPECT_EQ(colors.back().hex(), "828283");
  for (std::size_t i = 1; i < colors.size(); ++i) {
    // This compares text. It agrees with numeric order as long as the numbers all have four
    // digits.
    EXPECT_LT(colors[i - 1].colorName(), colors[i].colorName());
    EXPECT_EQ(colors[i].sortName(), colors[i].colorName());
  }
}

using Snapshot = std::vector<std::tuple<std::string, std::string, std::string>>;

// Copies every row of every registered table into strings of its own, so later changes to the
// tables do not reach an earlier snapshot.
Snapshot snapshot() {
  Snapshot rows;
  for (const ColorTable* table : aCOLORS())
    for (const ColorEntry& e : table->colors())
      rows.emplace_back(e.hex(), e.sortName(), e.colorName());
  return rows;
}

TEST(ColorsInit, LeavesUpperCaseDataAsItIsAndRunsTwiceWithoutChange) {
  // Must be taken before the first colorsInit call, or there would be nothing unprocessed to
  // compare with.
  const Snapshot built = snapshot();
  colorsInit();
  const Snapshot first = snapshot();
  colorsInit();
  EXPECT_EQ(snapshot(), first);
  EXPECT_EQ(first, built);
  for (const auto& [hex, key, name] : first) {
    ASSERT_EQ(hex.size(), 6u) << name;
    ASSERT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << name;
  }
}

TEST(ColorTables, EachThreadBuildsItsOwn) {
  const ColorTable* mine = &p_named();
  const ColorTable* theirs = nullptr;
  std::string found;
  std::thread worker([&] {
    found = name2hex("RAL 3020");
    theirs = &p_named();
  });
  // join makes the worker's writes visible here. The thread's own tables may be gone by now, so
  // the pointer is only compared and never followed, while the hex value was copied into a string.
  worker.join();
  EXPECT_EQ(found, "CC0605");
  EXPECT_NE(theirs, mine);
}

}  // namespace
