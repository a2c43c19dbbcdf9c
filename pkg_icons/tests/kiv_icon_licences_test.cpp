#include "pkg_icons/kiv_icon_licences.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string vendoredLicence(const std::string& name) {
  std::ifstream in(std::string(VENDORED_LICENCES_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const ui_engine::LicenceEntry* entryOf(const std::vector<ui_engine::LicenceEntry>& entries,
                                       const std::string& package) {
  for (const auto& entry : entries) {
    for (const auto& name : entry.packages) {
      if (name == package) return &entry;
    }
  }
  return nullptr;
}

TEST(KivIconLicences, EveryVendoredLicenceIsListedWithItsTextAsVendored) {
  ui_engine::LicenceRegistry registry;
  addKivIconLicences(registry);
  const auto entries = registry.entries();
  struct Case {
    std::string package;
    std::string file;
    std::string firstLine;
  };
  for (const auto& [package, file, firstLine] : std::vector<Case>{
           {"lucide-static", "lucide-static.LICENSE", "ISC License"},
           {"react-native-vector-icons", "react-native-vector-icons.LICENSE",
            "The MIT License (MIT)"},
           {"@material-design-icons/font", "material-design-icons-font.LICENSE",
            "                                 Apache License"},
       }) {
    const auto* entry = entryOf(entries, package);
    ASSERT_NE(entry, nullptr) << package;
    EXPECT_EQ(entry->packages, std::vector<std::string>{package});
    EXPECT_EQ(entry->text.substr(0, entry->text.find('\n')), firstLine) << package;
    // The whole text, only the blank lines around it dropped.
    const std::string vendored = vendoredLicence(file);
    EXPECT_NE(vendored.find(entry->text), std::string::npos) << package;
    EXPECT_GT(entry->text.size() + 4, vendored.size()) << package;
  }
  struct FontCase {
    std::string font;
    std::string licence;
  };
  for (const auto& [font, licence] : std::vector<FontCase>{
           {"MaterialIconsOutlined", "Apache License 2.0 (Google)"},
           {"FontAwesome5_Solid (5.15)", "SIL Open Font License 1.1 (Fonticons, Inc.)"},
           {"EvilIcons", "MIT (Alexander Madyankin, Roman Shamin)"},
       }) {
    const auto* entry = entryOf(entries, font);
    ASSERT_NE(entry, nullptr) << font;
    EXPECT_EQ(entry->text, licence) << font;
  }
  EXPECT_EQ(entries.size(), 3u + 9u) << "three packages and nine lines of glyph fonts";
}

TEST(KivIconLicences, TheKitRegistersItsLicencesOncePerProcess) {
  registerKivIconLicences();
  registerKivIconLicences();
  const auto entries = ui_engine::LicenceRegistry::instance().entries();
  int lucide = 0;
  for (const auto& entry : entries) lucide += entry.packages.front() == "lucide-static";
  EXPECT_EQ(lucide, 1);
}

}  // namespace
