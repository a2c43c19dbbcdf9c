/*
 * Checks that the language part of a locale alone picks the English or Dutch texts, whether a
 * hyphen, an underscore or nothing follows it, and that messages place their argument correctly.
 */
#include "pkg_simple_runner/simple_runner_text.h"

#include <gtest/gtest.h>

namespace {

TEST(SimpleRunnerTextLookup, ChoosesByLanguageCode) {
  struct Case {
    const char* locale;
    const char* language;
  };
  const Case cases[] = {
      {"en_GB", "en"}, {"en_US", "en"}, {"en", "en"}, {"nl_NL", "nl"}, {"nl-BE", "nl"}};
  for (const auto& c : cases) {
    EXPECT_EQ(lookupSimpleRunnerText(c.locale)->languageCode(), c.language) << c.locale;
  }
}

TEST(SimpleRunnerTextLookup, AnotherLanguageFailsWithTheLocaleInTheMessage) {
  // The empty locale is refused like an unknown language; there is no fallback to a default.
  for (const char* locale : {"de_DE", "iw_IL", ""}) {
    try {
      lookupSimpleRunnerText(locale);
      FAIL() << locale;
    } catch (const std::runtime_error& e) {
      const std::string expected =
          std::string("SimpleRunnerText.delegate failed to load unsupported locale \"") + locale +
          "\"";
      // Searching backwards from position 0 can match only at the very start, so the message may
      // go on after the quoted locale.
      EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
    }
  }
}

TEST(SimpleRunnerText, TextsWithAPathOrDurationPutItAtTheEnd) {
  const SimpleRunnerTextEn en;
  const SimpleRunnerTextNl nl;
  EXPECT_EQ(en.readyTimed("0:01:05.250000"), "Ready (0:01:05.250000)");
  EXPECT_EQ(nl.readyTimed("--"), "Klaar (--)");
  EXPECT_EQ(en.createdTopvel("/p/a.pdf"), "Created cover sheet: /p/a.pdf");
  EXPECT_EQ(nl.createdTopvel("/p/a.pdf"), "Topvel gemaakt: /p/a.pdf");
  EXPECT_EQ(nl.createdStack("/p/s.pdf"), "Stack gemaakt: /p/s.pdf");
  EXPECT_EQ(en.error(), "Error");
  EXPECT_EQ(nl.error(), "Fout");
}

}  // namespace
