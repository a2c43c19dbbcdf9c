/*
 * Checks that the language part of a locale picks the Dutch or the English wording, and that an
 * unsupported language fails with an error that quotes the locale.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "pellmoor/pellmoor_text.h"

TEST(PellmoorText, LanguageOfTheLocaleDecidesTheWording) {
  const std::string dutch = "Selecteer te verwerken spreadsheets";
  const std::string english = "Select spreadsheets to process";
  EXPECT_EQ(lookupPellmoorText("nl_NL")->choose(dutch, english), dutch);
  EXPECT_EQ(lookupPellmoorText("en_US")->choose(dutch, english), english);
  EXPECT_EQ(lookupPellmoorText("nl")->choose(dutch, english), dutch);
}

TEST(PellmoorText, OtherLanguagesFailNamingTheLocale) {
  try {
    lookupPellmoorText("de_DE");
    FAIL() << "a German locale must not load";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("\"de_DE\""), std::string::npos) << error.what();
  }
  // The delegate is asked directly here; nl_BE loads as Dutch, so the region after the underscore
  // does not matter.
  PellmoorTextDelegate delegate;
  EXPECT_TRUE(delegate.isSupported("nl_NL"));
  EXPECT_FALSE(delegate.isSupported("fr_FR"));
  EXPECT_FALSE(delegate.shouldReload());
  EXPECT_TRUE(delegate.load("nl_BE")->isDutch());
}
