/*
 * Pins the results of the string helpers in StringExtension, and of a few free functions beside
 * them, on literal inputs. Many tests walk a table in a loop, where SCOPED_TRACE or a streamed
 * text tells which row failed; the others are single expectations. The tests share no state, so
 * their order does not matter. Between them they fix the edge cases: empty or absent markers,
 * offsets counted in UTF-16 units, bytes that are no UTF-8 and character references that are
 * incomplete.
 */
#include "pkg_core/string_extension.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

namespace SE = StringExtension;

namespace {

// One row of the cutting table: a text, a marker and the result of each of the five cutting
// functions. Rows fill the fields by position, so a reordered field silently swaps expectations.
struct CutCase {
  std::string text;
  std::string marker;
  std::string afterFirst, afterLast, beforeFirst, beforeLast, beforeLastAndIncluding;
};

TEST(StringExtensionTest, CutsAtMarkers) {
  // An absent marker gives back the whole text from all five functions. The empty marker is found
  // at the start by the First functions and at the end by the Last ones: for "abc", beforeFirst
  // gives "" and beforeLast gives "abc".
  const CutCase cases[] = {
      {"a.b.c", ".", "b.c", "c", "a", "a.b", "a.b."},
      {"abc", "x", "abc", "abc", "abc", "abc", "abc"},
      {"abc", "", "abc", "", "", "abc", "abc"},
      {"file.tar.gz", ".", "tar.gz", "gz", "file", "file.tar", "file.tar."},
      {"€x€y", "€", "x€y", "y", "", "€x", "€x€"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " / " + c.marker);
    EXPECT_EQ(SE::afterFirst(c.text, c.marker), c.afterFirst);
    EXPECT_EQ(SE::afterLast(c.text, c.marker), c.afterLast);
    EXPECT_EQ(SE::beforeFirst(c.text, c.marker), c.beforeFirst);
    EXPECT_EQ(SE::beforeLast(c.text, c.marker), c.beforeLast);
    EXPECT_EQ(SE::beforeLastAndIncluding(c.text, c.marker), c.beforeLastAndIncluding);
  }
}

TEST(StringExtensionTest, BetweenAndRemoveTrailing) {
  EXPECT_EQ(SE::between("x[inner]y", "[", "]"), "inner");
  // A missing marker does not empty the result: without the opening one it runs from the start of
  // the text, without the closing one to the end.
  EXPECT_EQ(SE::between("no open] here", "[", "]"), "no open");
  EXPECT_EQ(SE::between("open [rest", "[", "]"), "rest");
  EXPECT_EQ(SE::removeTrailing("1.0.", "."), "1.0");
  // One call takes off one occurrence, so a second dot stays.
  EXPECT_EQ(SE::removeTrailing("1.0..", "."), "1.0.");
  EXPECT_EQ(SE::removeTrailing("1.0", "."), "1.0");
  EXPECT_EQ(SE::prefix("b", "a"), "ab");
  EXPECT_EQ(SE::suffix("a", "b"), "ab");
  EXPECT_EQ(SE::surround("b", "'"), "'b'");
}

TEST(StringExtensionTest, ComparesWithAndWithoutCase) {
  EXPECT_TRUE(SE::equals("a", std::string("a")));
  EXPECT_FALSE(SE::equals("a", std::nullopt));
  EXPECT_TRUE(SE::notEquals("a", std::nullopt));
  // Ignoring case goes beyond ASCII.
  EXPECT_TRUE(SE::equalsIgnoreCase("ÄBC", "äbc"));
  EXPECT_TRUE(SE::notEqualsIgnoreCase("abc", "abd"));
  EXPECT_TRUE(SE::containsIgnoreCase("Hello World", "WORLD"));
  // The empty text counts as contained, hence the false notContains below.
  EXPECT_TRUE(SE::containsIgnoreCase("Hello", ""));
  EXPECT_FALSE(SE::notContains("abc", ""));
  EXPECT_TRUE(SE::notContains("abc", "d"));
  EXPECT_TRUE(SE::notStartsWith("abc", "b"));
  // The ending is compared with case, so ".PDF" does not end in ".pdf".
  EXPECT_TRUE(SE::notEndsWith("report.PDF", ".pdf"));
  // The text is shorter than the ending, which must count as no match rather than reach before its
  // start.
  EXPECT_TRUE(SE::notEndsWith("df", ".pdf"));
  EXPECT_FALSE(SE::notEndsWith("a.pdf", ".pdf"));
}

TEST(StringExtensionTest, CompareToIgnoreCaseOrdersByLowerCaseCodeUnits) {
  EXPECT_EQ(SE::compareToIgnoreCase("RAL 1000", "ral 1000"), 0);
  // For unequal texts only the sign is checked, so no particular distance may be relied on.
  EXPECT_LT(SE::compareToIgnoreCase("abc", "ABD"), 0);
  EXPECT_GT(SE::compareToIgnoreCase("b", "A"), 0);
  EXPECT_LT(SE::compareToIgnoreCase("Ab", "abc"), 0);  // a proper prefix sorts first
  EXPECT_GT(SE::compareToIgnoreCase("abc", "ab"), 0);
  // U+1F600 is a surrogate pair starting 0xD83D, which sorts before U+FF21's
  // lower case U+FF41, unlike the UTF-8 byte order of the two.
  EXPECT_LT(SE::compareToIgnoreCase("\U0001F600", "\uFF21"), 0);
}

TEST(StringExtensionTest, RangesAndSlicesCountUtf16Units) {
  // An end past the length is held at the length, whereas a start past it throws, as the "a" case
  // below shows.
  EXPECT_EQ(SE::getRange("abc", 0, 99), "abc");
  EXPECT_EQ(SE::getRange("abcdef", 2, 4), "cd");
  EXPECT_EQ(SE::getRange("abcdef", 4), "ef");
  // A start equal to the length is still in range and gives the empty text.
  EXPECT_EQ(SE::getRange("abc", 3), "");
  EXPECT_THROW(SE::getRange("a", 2), std::out_of_range);
  EXPECT_THROW(SE::getRange("abc", -1), std::out_of_range);
  // An end before the start throws here; slice gives "" for the same situation.
  EXPECT_THROW(SE::getRange("abcdef", 4, 2), std::out_of_range);
  // The units are "é" 0, "€" 1, the emoji 2 and 3, and "x" 4, so the range 1 to 4 stops just
  // before "x".
  EXPECT_EQ(SE::getRange("é€😀x", 1, 4), "€😀");  // the emoji is two units

  struct SliceCase {
    std::string text;
    std::int64_t start;
    std::optional<std::int64_t> end;
    std::string expected;
  };
  // A negative offset counts back from the end and is held at 0 if it goes too far. For "abcde", 1
  // to -1 means 1 to 4 and gives "bcd", while -99 becomes 0. "a😀b" has four units, so -3 means 1,
  // where the emoji starts.
  const SliceCase cases[] = {
      {"abcde", -2, std::nullopt, "de"},
      {"abcde", 4, 2, ""},
      {"abcde", -99, 2, "ab"},
      {"abcde", 1, -1, "bcd"},
      {"abcde", 1, 99, "bcde"},
      {"abc", -6, std::nullopt, "abc"},
      {"report-2024.pdf", -6, std::nullopt, "24.pdf"},
      {"a😀b", -3, std::nullopt, "😀b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The free function and the one in the namespace must agree on each row.
    EXPECT_EQ(stringSlice(c.text, c.start, c.end), c.expected);
    EXPECT_EQ(SE::slice(c.text, c.start, c.end), c.expected);
  }
}

TEST(StringExtensionTest, WhiteSpace) {
  // A lone tab stays as it is; a run of two or more white space characters becomes one space. The
  // ends are shortened in the same way, not removed.
  EXPECT_EQ(SE::trimMid("a\tb"), "a\tb");
  EXPECT_EQ(SE::trimMid("a \tb"), "a b");
  EXPECT_EQ(SE::trimMid("  a   b  "), " a b ");
  EXPECT_EQ(SE::trimMid("a\u00A0\u3000b"), "a b");
  // Text between the runs is kept byte for byte, bytes that are no UTF-8 too.
  EXPECT_EQ(SE::trimMid("ab  cd e\xff  f g\t\t"), "ab cd e\xff f g ");
  EXPECT_EQ(SE::trimMid("x\xC3"), "x\xC3");
  EXPECT_EQ(SE::trim("\xff a "), "\xff a");
  // Unlike trimMid, this drops the ends altogether, and line ends inside count as part of a run.
  EXPECT_EQ(SE::trimAll("\u00A0 a  \n\n b \u0085"), "a b");
  // U+FEFF is trimmed like white space.
  EXPECT_EQ(SE::trim("\uFEFFx y\t"), "x y");
  EXPECT_EQ(SE::trim(" \t "), "");
  EXPECT_TRUE(SE::isBlank(" \t\u2028 "));
  EXPECT_TRUE(SE::isBlank(""));
  EXPECT_TRUE(SE::isNotBlank(" x "));
  // Only the empty text is replaced; a blank one is kept.
  EXPECT_EQ(SE::ifEmpty("   ", "fallback"), "   ");
  EXPECT_EQ(SE::ifEmpty("", "fallback"), "fallback");
}

TEST(StringExtensionTest, CaseOperations) {
  // Upper case can lengthen a text: "ß" becomes two letters.
  EXPECT_EQ(SE::toUpperCase("straße"), "STRASSE");
  EXPECT_EQ(SE::toLowerCase("İI"), "i̇i");  // default mapping, not a Turkish locale
  // Plain ASCII around the letters' edges, and ASCII beside other letters.
  const std::array<std::array<std::string, 3>, 4> cases = {{
      {"@AZ[`az{ 09_-~", "@az[`az{ 09_-~", "@AZ[`AZ{ 09_-~"},
      {"", "", ""},
      {"STACK_1 DZab.PDF", "stack_1 dzab.pdf", "STACK_1 DZAB.PDF"},
      {"Ärger ÄB", "ärger äb", "ÄRGER ÄB"},
  }};
  // "@", "[", "`" and "{" are the ASCII neighbours of "A", "Z", "a" and "z", so a range check that
  // is off by one would change them and fail here.
  for (const auto& [text, lower, upper] : cases) {
    EXPECT_EQ(SE::toLowerCase(text), lower) << text;
    EXPECT_EQ(SE::toUpperCase(text), upper) << text;
  }
  // The first character takes two bytes in UTF-8 and has to be changed as a whole.
  EXPECT_EQ(SE::capitalizeFirst("ärger"), "Ärger");
  EXPECT_EQ(SE::capitalizeFirst(""), "");
  // The emoji is the first character and has no case; the "a" after it must stay small.
  EXPECT_EQ(SE::capitalizeFirst("😀a"), "😀a");
  EXPECT_TRUE(SE::isUpperCase("ABC 12"));
  // Text without letters counts as upper case, and so does the empty text.
  EXPECT_TRUE(SE::isUpperCase("123"));
  EXPECT_TRUE(SE::isUpperCase(""));
  EXPECT_FALSE(SE::isUpperCase("Abc"));
}

TEST(StringExtensionTest, CamelCaseToDashCase) {
  // Spaces and "&" between words give a single dash, so "Cut & Stack" has no dashes in a row, and
  // spaces at the ends give none.
  const std::pair<std::string, std::string> cases[] = {
      {"tovikWinkelExemplaren", "tovik-winkel-exemplaren"},
      {"root", "root"},
      {"help", "help"},
      {"Project Root", "project-root"},
      {"project root", "project-root"},
      {"Cut & Stack", "cut-stack"},
      {"KIVPaths", "kiv-paths"},  // the maker's prefix stays one word
      {"PKG ROOT", "pkg root"},   // all capitals: lower case only
      {"KIVPathsX", "kiv-paths-x"},
      {"123", "123"},
      {"  spaced   words ", "spaced-words"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(SE::camelCaseToDashCase(text), expected) << text;
  }
}

TEST(StringExtensionTest, CountsOverlappingOccurrences) {
  EXPECT_EQ(SE::count("+++", "+"), 3);
  // "aa" is found at 0 and again at 1, so the search moves on by one place, not by the marker's
  // length.
  EXPECT_EQ(SE::count("aaa", "aa"), 2);
  EXPECT_EQ(SE::count("abc", "x"), 0);
  EXPECT_EQ(SE::count("a€b€", "€"), 2);
}

TEST(StringExtensionTest, ResolvesSoftHyphens) {
  // A text that is nothing but the marker is left alone.
  EXPECT_EQ(SE::resolveSoftHyphen("--"), "--");
  EXPECT_EQ(SE::resolveSoftHyphen("Druck--sache"), "Druck\u00ADsache");
  // Pairs are taken from the left: the first two dashes become U+00AD and the third stays.
  EXPECT_EQ(SE::resolveSoftHyphen("a---b"), "a\u00AD-b");
}

TEST(StringExtensionTest, EncodesAndDecodesMarkers) {
  EXPECT_EQ(SE::encodeBrackets("[a]"), "&#91;a&#93;");
  EXPECT_EQ(SE::encodeParentheses("(a)"), "&#40;a&#41;");
  // The raw string holds written escapes, a backslash and a letter. The pair \r\n has to be
  // matched before its halves, or it would give "&srt;&hrt;".
  EXPECT_EQ(SE::encodeLineEnds(R"(a\r\nb\nc\rd)"), "a&crlf;b&hrt;c&srt;d");
  EXPECT_EQ(SE::encodeLineEnds("real\r\nline"), "real\r\nline");
  EXPECT_EQ(SE::encodeTabs(R"(a\tb)"), "a&tab;b");
  EXPECT_EQ(SE::encodeTabs("a\tb"), "a\tb");
  // Decoding gives real control characters, not the written escapes, so encoding and then decoding
  // does not return the first text.
  EXPECT_EQ(SE::decodeLineEnds("a&crlf;b&hrt;c&srt;d"), "a\r\nb\nc\rd");
  EXPECT_EQ(SE::decodeTabs("a&tab;b"), "a\tb");
}

TEST(StringExtensionTest, HtmlUnescapeDecodesCharacterReferences) {
  const std::pair<std::string, std::string> cases[] = {
      {"&amp;&lt;&gt;&quot;", "&<>\""},
      {"&#65;&#x42;&#x6a;", "ABj"},
      {"&#128512;", "😀"},
      {"&copy 2024", "© 2024"},  // legacy name without ";"
      {"&notin;", "∉"},          // longest name wins over the legacy "&not"
      {"&notit;", "¬it;"},       // no longer name: the legacy "&not"
      {"a & b", "a & b"},
      {"&unknown;", "&unknown;"},
      {"&#;&#x;&#12", "&#;&#x;&#12"},
      {"&#xD800;", "&#xD800;"},
      {"&#99999999;", "&#99999999;"},
      {"&hrt;x&tab;", "\nx\t"},
      {"&&amp;", "&&"},
  };
  // References that name no character stay as written: no digits, no closing ";" after a number, a
  // surrogate such as D800, or a value above U+10FFFF.
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(SE::htmlUnescape(text), expected) << text;
  }
}

TEST(StringExtensionTest, HtmlEscapeForOptionLists) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"a":"x\ny"})", R"({"a":"x&hrt;y"})"},
      {"a&hrt;b", "a\nb"},
      {"&amp;", "&amp;"},
      {"a/b", "a&#47;b"},
      {"<p>", "&lt;p&gt;"},
      {"\"it's\"", "\"it's\""},
      {"[x](y)", "&#91;x&#93;&#40;y&#41;"},
      {R"(a\r\nb\tc\rd)", "a&crlf;b&tab;c&srt;d"},
      {"&#91;", "&#91;"},
      {"Tom & Jerry", "Tom &amp; Jerry"},
  };
  // Applying the function twice is not the same as once: a written \n becomes "&hrt;", and "&hrt;"
  // becomes a real line end. "&amp;" does stay, while a lone "&" is escaped.
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(SE::htmlEscape(text), expected) << text;
  }
}

TEST(StringExtensionTest, JsonAndColourProbes) {
  // This probe accepts content that is not JSON as long as the braces are the outermost
  // characters.
  EXPECT_TRUE(looksLikeJsonObject("{x}"));
  EXPECT_FALSE(looksLikeJsonObject(" {}"));
  // One brace cannot serve as both ends.
  EXPECT_FALSE(looksLikeJsonObject("{"));
  EXPECT_TRUE(looksLikeJsonArray("[1,2]"));
  EXPECT_FALSE(looksLikeJsonArray("["));
  EXPECT_TRUE(isJsonParsable("42"));
  EXPECT_TRUE(isJsonParsable(" \"text\" "));
  EXPECT_FALSE(isJsonParsable("{a:1}"));
  EXPECT_FALSE(isJsonParsable(""));
  // Both conditions are needed: "42" parses but is no object or array, and "{not json}" has the
  // braces but does not parse.
  EXPECT_FALSE(looksLikeJson("42"));
  EXPECT_TRUE(looksLikeJson(R"({"a":[1,2]})"));
  EXPECT_FALSE(looksLikeJson("{not json}"));
  EXPECT_TRUE(looksLikeJson("[]"));

  const std::pair<const char*, bool> colours[] = {
      {"#abc", true}, {"#A1b2C3", true}, {"#abcd", false}, {"#abcde", false}, {"#abcdef0", false},
      {"abc", false}, {"#abg", false},   {"#", false},     {" #abc", false},
  };
  // Three or six hex digits after "#" pass; the rows with none, four, five or seven do not.
  for (const auto& [text, expected] : colours) {
    EXPECT_EQ(looksLikeHexColor(text), expected) << text;
  }
}

}  // namespace
