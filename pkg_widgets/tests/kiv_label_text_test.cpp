/*
 * Checks the small rules behind labels, tiles, buttons and file selectors: text and optional
 * settings go in, and a text, number or yes/no comes out. No widget is built, so the tests need no
 * toolkit.
 */
#include <gtest/gtest.h>

#include "pkg_widgets/kiv_buttons.h"
#include "pkg_widgets/kiv_label.h"
#include "pkg_widgets/kiv_selectors.h"

namespace {

TEST(KivLabelText, HexColourCodesAreThreeOrSixDigitsAfterANumberSign) {
  const struct {
    std::string text;
    bool code;
  } cases[] = {{"#abc", true},    {"#ABC", true},     {"#a1B2c3", true},   {"#abcd", false},
               {"a1b2c3", false}, {"#ggg", false},    {"#a1b2c3 ", false}, {"", false},
               {"#", false},      {"#1234567", false}};
  for (const auto& c : cases) EXPECT_EQ(kivIsHexColorCode(c.text), c.code) << c.text;
}

TEST(KivLabelText, TileTextSpacesJsonAndCutsItAt64) {
  const std::string json64 = R"({"a": "bcdefghijklmnopqrstuvwxyz", "c": "012345678901234567890"})";
  ASSERT_EQ(json64.size(), 64u);
  // The compact form has 61 characters; the spaces after two colons and one comma make it 64,
  // which just fits.
  const std::string compact64 = R"({"a":"bcdefghijklmnopqrstuvwxyz","c":"012345678901234567890"})";
  const struct {
    std::string in, out;
  } cases[] = {
      {R"({"a":1,"b":"x"})", R"({"a": 1, "b": "x"})"},
      {R"(["x","y"])", R"(["x", "y"])"},
      {compact64, json64},
      {compact64.substr(0, compact64.size() - 2) + "1\"}",
       (json64.substr(0, json64.size() - 2) + "1\"}").substr(0, 64) + "..."},
      {"ab--cd", "ab\u00ADcd"},
      {"--", "--"},
      {"{not json", "{not json"},
  };
  for (const auto& c : cases) EXPECT_EQ(kivTileText(c.in), c.out) << c.in;
}

TEST(KivButtonRules, IconShowsUnlessTheFlagIsFalseAndThereIsACaption) {
  const struct {
    std::optional<bool> flag;
    std::string caption;
    bool shows;
  } cases[] = {{std::nullopt, "Start", true},
               {true, "Start", true},
               {false, "Start", false},
               {false, "", true}};
  for (const auto& c : cases) EXPECT_EQ(kivShowsIcon(c.flag, c.caption), c.shows) << c.caption;
  // No theme extension gives 15, an extension without a size 10, and a set size is used as it is.
  EXPECT_EQ(kivButtonGap(std::nullopt), 15);
  EXPECT_EQ(kivButtonGap(KivButtonThemeExtension{}), 10);
  EXPECT_EQ(kivButtonGap(KivButtonThemeExtension{.size = 8}), 8);
}

TEST(KivSelectorRules, FileGroupLabelListsTheExtensions) {
  EXPECT_EQ(kivFileGroupLabel("Kies een bestand", {"xlsx", "xls"}),
            "Kies een bestand ([xlsx, xls])");
  EXPECT_EQ(kivFileGroupLabel("Kies", {}), "Kies ([])");
}

}  // namespace
