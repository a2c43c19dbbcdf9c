/*
 * Checks what a manifest turns into: ordered JSON, YAML text and the file names of installers.
 * Most manifests are first read from YAML by quietRead, which also demands an empty error output,
 * so a reading problem is reported apart from a writing one. The others are built by hand to reach
 * states such as a list that is present but empty.
 */
#include "pkg_manifest/kiv_manifest.h"

#include <gtest/gtest.h>

namespace {

// Uses EXPECT_EQ because the fatal ASSERT macros return without a value and so cannot stand in a
// function that returns a manifest.
KivManifest quietRead(const std::string& yaml) {
  testing::internal::CaptureStderr();
  KivManifest manifest = KivManifest::fromString(yaml);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  return manifest;
}

TEST(ManifestWriterTest, WritesSectionsInOrderWithSortingRules) {
  const auto manifest = quietRead(R"(
custom: kept
kiv_after_get: [z, a]
topics: [print, cut, stack]
name: tool
platforms:
  windows:
  linux:
dependencies:
  zgit:
    git: https://git.example.com/z.git
  apath:
    path: ../a
  bhosted: ^2.0.0
  sdkpkg:
    sdk: flutter
  ahosted: 1.0.0
  gitref:
    git:
      url: https://git.example.com/r.git
      ref: v1
environment:
  sdk: ">=3.0.0 <4.0.0"
version: 1.4.2
description: Tool
)");
  const OrderedJson json = manifest.toJson();
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) keys.push_back(key);
  // The sections follow a fixed order, not that of the source, where custom came first and name
  // fourth. Keys from unparsed come last.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"name", "version", "description", "environment", "platforms",
                                      "topics", "dependencies", "kiv_after_get", "custom"}));
  EXPECT_EQ(json["topics"].dump(), R"(["cut","print","stack"])");
  // Unlike topics, which is sorted, this list keeps the order it was given.
  EXPECT_EQ(json["kiv_after_get"].dump(), R"(["z","a"])");
  EXPECT_EQ(json["platforms"].dump(), R"({"linux":"","windows":""})");
  EXPECT_EQ(json["environment"].dump(), R"({"sdk":">=3.0.0 <4.0.0"})");
  // Dependencies are grouped as hosted, sdk, path and git, and sorted by name within a group, so
  // sdkpkg comes before apath. A git dependency with only a url is written as a plain text, and
  // one with a ref as a map.
  EXPECT_EQ(json["dependencies"].dump(),
            R"({"ahosted":"1.0.0","bhosted":"^2.0.0","sdkpkg":{"sdk":"flutter"},)"
            R"("apath":{"path":"../a"},"gitref":{"git":{"url":"https://git.example.com/r.git",)"
            R"("ref":"v1"}},"zgit":{"git":"https://git.example.com/z.git"}})");
}

TEST(ManifestWriterTest, OmitsEmptySections) {
  KivManifest manifest(".");
  manifest.environment.sdk.value.reset();
  manifest.msix_config.publisher_display_name.value = "Somebody";
  // emplace makes the list present but empty, so it is written as [], while an absent list is left
  // out.
  manifest.wendle.assets.value.emplace();
  FontFamily family;
  family.family.value = "Sans";
  manifest.wendle.fonts.value = std::vector<FontFamily>{family};
  const OrderedJson json = manifest.toJson();
  EXPECT_FALSE(json.contains("environment"));
  EXPECT_FALSE(json.contains("msix_config")) << "no display name";
  EXPECT_EQ(json["wendle"].dump(), R"({"assets":[],"fonts":[{}]})");
}

TEST(ManifestWriterTest, YamlTextLosesNeedlessQuotes) {
  auto manifest = quietRead("name: tool\nversion: 1.0.0\ndescription: \"true\"\n");
  manifest.unparsed["number_text"] = "12";
  // A leading > would start a folded block in YAML, so this text has to keep its quotes, while
  // true and 12 are written bare.
  manifest.unparsed["folded"] = ">not folded";
  manifest.platforms.value = std::vector<TargetPlatform>{{"linux"}};
  const std::string yaml = manifest.toString();
  EXPECT_NE(yaml.find("description: true\n"), std::string::npos) << yaml;
  EXPECT_NE(yaml.find("number_text: 12\n"), std::string::npos) << yaml;
  EXPECT_NE(yaml.find("folded: \">not folded\""), std::string::npos) << yaml;
  // The empty text of a platform loses its quotes too, which leaves the blank after the colon.
  EXPECT_NE(yaml.find("platforms:\n  linux: \n"), std::string::npos) << yaml;
}

TEST(ManifestWriterTest, RoundTripsThroughYamlText) {
  const std::string source = R"(name: tool
version: 2.1.0-beta.1+7
description: A tool.
homepage: https://tool.example.com
topics: [a, b]
dependencies:
  pkg: ^1.0.0
kiv_before_make: [second, first]
)";
  const auto first = quietRead(source);
  const auto second = quietRead(first.toString());
  // Compares the JSON of both readings and not the YAML with its source, since writing may change
  // order and quoting. The list second, first is out of alphabetical order, so sorting it by
  // mistake on the first write would show up here against the source only by eye.
  EXPECT_EQ(first.toJson().dump(), second.toJson().dump());
}

TEST(ManifestWriterTest, TextFormsOfBuildingBlocks) {
  KeyValue<std::string> entry("style", true);
  EXPECT_EQ(entry.toString(), "style: null");
  KeyList<std::string> list("topics");
  EXPECT_EQ(list.toString(), "topics:\nnull");
  list.value = std::vector<std::string>{"a", "b"};
  EXPECT_EQ(list.toString(), "topics:\n  - a\n  - b\n");
  PlatformAsset asset;
  asset.path.value = "p";
  EXPECT_EQ(asset.toString(), "- path: p\n  platforms:\nnull");
}

// The version a manifest named my_tool is given, and the file name expected for that kind of
// installer.
struct InstallerCase {
  InstallerType type;
  const char* version;
  const char* file;
};

TEST(InstallerNamingTest, NamesEachKind) {
  const InstallerCase cases[] = {
      {InstallerType::deb, "1.4.2", "my-tool_1.4.2_all.deb"},
      {InstallerType::apk, "1.4.2", "my-tool_1.4.2.apk"},
      {InstallerType::exe, "1.4.2", "my_tool-1.4.2.exe"},
      {InstallerType::zip, "1.4.2", "my_tool_1.4.2.zip"},
      {InstallerType::msix, "1.4.2", "my_tool-1.4.2.0.msix"},
      {InstallerType::deb, "1.4.2-rc.1+9", "my-tool_1.4.2-rc.1+9_all.deb"},
      {InstallerType::msix, "1.4.2-rc.1+9", "my_tool-1.4.2.0.msix"},
  };
  for (const auto& c : cases) {
    auto manifest = quietRead(std::string("name: my_tool\nversion: ") + c.version + "\n");
    EXPECT_EQ(manifest.getInstallerFile(c.type).string(), c.file);
  }
}

TEST(InstallerNamingTest, ChoosesTheKindFromAPlatformWord) {
  EXPECT_EQ(installerTypeFromPlatform(), InstallerType::deb);
  EXPECT_EQ(installerTypeFromPlatform("mobile"), InstallerType::apk);
  EXPECT_EQ(installerTypeFromPlatform("console"), InstallerType::exe);
  EXPECT_EQ(installerTypeFromPlatform("desktop"), InstallerType::deb);
  EXPECT_EQ(installerTypeFromPlatform("web"), InstallerType::zip);
  // An unknown word gives deb, the same as no word at all.
  EXPECT_EQ(installerTypeFromPlatform("tv"), InstallerType::deb);
  EXPECT_EQ(toString(InstallerType::deb), "InstallerType.deb");
  EXPECT_EQ(toString(InstallerType::dmgLegacy), "InstallerType.dmgLegacy");
  EXPECT_EQ(toString(InstallerType::zip), "InstallerType.zip");
  EXPECT_EQ(platformOf(InstallerType::deb), "Linux");
}

TEST(InstallerNamingTest, DiskImagesAreNamedAfterTheDescription) {
  // This machine's uname reports x86_64, so the plain installer name is used.
  const std::pair<const char*, const char*> cases[] = {
      {"Stack Maker.", "Stack Maker Installer-1.4.2.dmg"},
      {"Stack Maker..", "Stack Maker. Installer-1.4.2.dmg"},
      {"Stack Maker", "Stack Maker Installer-1.4.2.dmg"},
  };
  // At most one closing full stop is taken off the description, so two leave one behind: "Stack
  // Maker.." becomes "Stack Maker. Installer".
  for (const auto& [description, file] : cases) {
    auto manifest = quietRead(std::string("name: my_tool\nversion: 1.4.2\ndescription: ") +
                              description + "\n");
    EXPECT_EQ(manifest.getInstallerFile(InstallerType::dmg).string(), file);
  }
  auto withoutDescription = quietRead("name: my_tool\nversion: 1.4.2\n");
  EXPECT_THROW(withoutDescription.getInstallerFile(InstallerType::dmg), std::logic_error);
}

TEST(InstallerNamingTest, NeedsNameAndVersion) {
  // Nothing was read into this manifest, so the parts of a file name are absent and the call
  // throws instead of giving a partial name.
  KivManifest manifest(".");
  EXPECT_THROW(manifest.getInstallerFile(InstallerType::deb), std::logic_error);
}

}  // namespace
