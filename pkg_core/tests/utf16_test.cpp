/*
 * Checks UTF-8 validation, the encoding of single code points and the Latin-1 conversions. Most
 * bytes are written as escapes, so those expectations do not depend on how the source file is
 * encoded.
 */
#include "pkg_core/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, WellFormednessFollowsTheUnicodeRules) {
  struct Case {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},
      {"\xF4\x8F\xBF\xBF", true},   // U+10FFFF
      {"caf\xE9", false},           // Latin-1
      {"\xC0\xAF", false},          // overlong "/"
      {"\xE0\x80\xAF", false},      // overlong "/"
      {"\xED\xA0\x80", false},      // surrogate U+D800
      {"\xF4\x90\x80\x80", false},  // above U+10FFFF
      {"\xE2\x82", false},          // cut short
      {"\x80", false},              // lone continuation byte
      {"a\xF0\x9F\x98", false},     // cut short at the end
  };
  // A failing row prints its raw bytes, which may not be readable text.
  for (const Case& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(Utf8, CodePointsEncodeAndInvalidOnesBecomeTheReplacementCharacter) {
  EXPECT_EQ(utf8OfCodePoint(U'A'), "A");
  EXPECT_EQ(utf8OfCodePoint(0xE9), "\xC3\xA9");
  EXPECT_EQ(utf8OfCodePoint(0x20AC), "\xE2\x82\xAC");
  EXPECT_EQ(utf8OfCodePoint(0x1F600), "\xF0\x9F\x98\x80");
  // A surrogate and a value above U+10FFFF both give U+FFFD, whose bytes are EF BF BD.
  EXPECT_EQ(utf8OfCodePoint(0xD800), "\xEF\xBF\xBD");
  EXPECT_EQ(utf8OfCodePoint(0x110000), "\xEF\xBF\xBD");
}

TEST(Latin1, EveryByteIsOneCharacterAndWritesBackUnchanged) {
  std::string allBytes;
  for (int byte = 1; byte < 256; ++byte) allBytes += static_cast<char>(byte);
  const std::string text = latin1ToUtf8(allBytes);
  EXPECT_TRUE(isValidUtf8(text));
  // Bytes from 0x80 up take two bytes in UTF-8 but one UTF-16 unit each, so the 255 characters
  // still count as 255.
  EXPECT_EQ(utf16Length(text), 255u);
  EXPECT_EQ(latin1ToUtf8("Caf\xE9"), "Caf\xC3\xA9");
  EXPECT_EQ(utf8ToLatin1(text), allBytes);
  // Beyond U+00FF there is no Latin-1 byte.
  EXPECT_EQ(utf8ToLatin1("\xE2\x82\xAC 5"), "? 5");
}

}  // namespace
