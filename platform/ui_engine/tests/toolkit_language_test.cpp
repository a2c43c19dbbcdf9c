#include "ui_engine/toolkit_language.h"

#include <gtest/gtest.h>
#include <libintl.h>

#include <clocale>

namespace {

// The toolkit's own words, as its file dialog and text-field menus look them up.
std::string toolkitWord(const char* english) {
  return dgettext("gtk30", english);
}

TEST(ToolkitLanguage, TheToolkitsOwnWordsFollowEachSwitchEvenFromThePlainCLocale) {
  std::setlocale(LC_ALL, "C");
  ui_engine::useToolkitLanguage("nl");
  EXPECT_EQ(toolkitWord("Other Locations"), "Andere locaties");
  EXPECT_EQ(toolkitWord("Select _All"), "_Alles selecteren");
  ui_engine::useToolkitLanguage("en");
  EXPECT_EQ(toolkitWord("Other Locations"), "Other Locations");
  EXPECT_EQ(toolkitWord("Select _All"), "Select _All");
  ui_engine::useToolkitLanguage("nl");
  EXPECT_EQ(toolkitWord("Other Locations"), "Andere locaties");
}

}  // namespace
