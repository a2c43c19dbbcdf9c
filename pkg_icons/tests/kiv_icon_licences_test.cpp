/*
 * Compares the kit's licence list with a table of expected entries and with the vendored licence
 * files. One test fills a registry of its own, so its count sees only what addKivIconLicences
 * adds; the other uses the process-wide registry, where a repeated registration must leave a
 * single entry.
 */
#include "pkg_icons/kiv_icon_licences.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// A vendored licence file as the list shows it: without the blank lines before
// its first line of text and the white space after its last.
std::string vendoredLicence(const std::string& name) {
  std::ifstream in(std::string(VENDORED_LICENCES_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  std::ostringstream read;
  read << in.rdbuf();
  std::string text = read.str();
  // Only whole blank lines go from the front, and the first line of text keeps its indentation: a
  // blank line followed by "   Apache" leaves "   Apache". The expected first lines that begin
  // with spaces depend on this.
  text.erase(text.find_last_not_of(" \t\r\n") + 1);
  while (text.find_first_not_of(" \t\r") == text.find('\n')) text.erase(0, text.find('\n') + 1);
  return text;
}

// Answers the first entry that has the package anywhere in its list, or null. The pointer leads
// into the given vector, so it holds only while that vector lives unchanged.
const ui_engine::LicenceEntry* entryOf(const std::vector<ui_engine::LicenceEntry>& entries,
                                       const std::string& package) {
  for (const auto& entry : entries) {
    for (const auto& name : entry.packages) {
      if (name == package) return &entry;
    }
  }
  return nullptr;
}

TEST(KivIconLicences, EveryPackageAndGlyphFontIsListedWithItsLicenceAsVendored) {
  ui_engine::LicenceRegistry registry;
  addKivIconLicences(registry);
  const auto entries = registry.entries();
  struct Case {
    std::vector<std::string> packages;
    std::string file;       // the vendored licence text, or none
    std::string firstLine;  // of the text shown
  };
  const std::vector<Case> cases{
      {{"lucide-static"}, "lucide-static.LICENSE", "ISC License"},
      {{"react-native-vector-icons"}, "react-native-vector-icons.LICENSE", "The MIT License (MIT)"},
      {{"@material-design-icons/font"},
       "material-design-icons-font.LICENSE",
       "                                 Apache License"},
      {{"MaterialIcons", "MaterialIconsFilled", "MaterialIconsOutlined"},
       "material-design-icons-font.LICENSE",
       "                                 Apache License"},
      {{"MaterialCommunityIcons"}, "MaterialCommunityIcons.LICENSE", "Pictogrammers Free License"},
      {{"Feather"}, "Feather.LICENSE", "The MIT License (MIT)"},
      // Its package publishes no licence file: the licence is named.
      {{"FontAwesome (4.7)"}, "", "SIL Open Font License 1.1 (Dave Gandy)"},
      {{"FontAwesome5_Solid (5.15)"}, "FontAwesome5_Solid.LICENSE", "Font Awesome Free License"},
      {{"Ionicons"}, "Ionicons.LICENSE", "The MIT License (MIT)"},
      {{"Foundation"}, "", "MIT (ZURB, Inc.)"},
      {{"AntDesign"}, "AntDesign.LICENSE", "MIT LICENSE"},
      {{"EvilIcons"},
       "EvilIcons.LICENSE",
       "Copyright (c) 2014 Alexander Madyankin <alexander@madyankin.name>, Roman Shamin"},
  };
  for (const auto& [packages, file, firstLine] : cases) {
    const auto* entry = entryOf(entries, packages.front());
    ASSERT_NE(entry, nullptr) << packages.front();
    EXPECT_EQ(entry->packages, packages);
    // A text without a line break is compared whole, since find then gives npos; this covers the
    // entries that only name their licence.
    EXPECT_EQ(entry->text.substr(0, entry->text.find('\n')), firstLine) << packages.front();
    if (!file.empty()) {
      EXPECT_EQ(entry->text, vendoredLicence(file)) << packages.front();
    }
  }
  // The loop looks up only the twelve listed cases, so a surplus entry shows up just here.
  EXPECT_EQ(entries.size(), cases.size()) << "three packages and nine lines of glyph fonts";
}

TEST(KivIconLicences, TheKitRegistersItsLicencesOncePerProcess) {
  registerKivIconLicences();
  registerKivIconLicences();
  const auto entries = ui_engine::LicenceRegistry::instance().entries();
  int lucide = 0;
  // Each comparison adds 0 or 1; front() needs every entry to name at least one package.
  for (const auto& entry : entries) lucide += entry.packages.front() == "lucide-static";
  EXPECT_EQ(lucide, 1);
}

}  // namespace
