/*
 * Feeds YAML texts to KivManifest::fromString and checks both the manifest it fills and what it
 * writes to the error output. Each test goes through the read helper, which captures stderr around
 * one call, so a reading failure shows up as text beside a partly filled manifest and not as an
 * exception. An empty error text means that reading ran to its end; in the failures checked here
 * the text begins with a line holding only a dot.
 */
#include "pkg_manifest/kiv_manifest.h"

#include <gtest/gtest.h>

namespace {

// Reads a manifest and gives what it wrote to the error output.
std::pair<KivManifest, std::string> read(const std::string& yaml) {
  // The capture has to start before fromString runs. The braces of the return evaluate left to
  // right, so the manifest is moved out first and GetCapturedStderr then ends the capture, which
  // lets the next call start a new one.
  testing::internal::CaptureStderr();
  KivManifest manifest = KivManifest::fromString(yaml);
  return {std::move(manifest), testing::internal::GetCapturedStderr()};
}

TEST(ManifestReaderTest, EmptyOrNonMapDocumentsReadNothing) {
  // These parse to nothing, a list, a text and a number. None is a map, so not even the default
  // version 0.0.0 is set, which a map without a version does get.
  for (const char* yaml : {"", "- a\n- b\n", "just text", "42"}) {
    auto [manifest, errors] = read(yaml);
    EXPECT_EQ(errors, "") << yaml;
    EXPECT_FALSE(manifest.version.value.has_value()) << yaml;
    EXPECT_TRUE(manifest.unparsed.empty()) << yaml;
    EXPECT_EQ(manifest.directory, ".");
  }
}

TEST(ManifestReaderTest, ReadsTheVersionCheckManifest) {
  auto [manifest, errors] =
      read("name: my_tool\nversion: 1.4.2\ndescription: Makes stacks for the print room.\n");
  EXPECT_EQ(errors, "");
  EXPECT_EQ(*manifest.name.value, "my_tool");
  EXPECT_EQ(manifest.version.value->toString(), "1.4.2");
  EXPECT_EQ(*manifest.description.value, "Makes stacks for the print room.");
}

TEST(ManifestReaderTest, VersionDefaultsAndTypes) {
  {
    auto [manifest, errors] = read("name: only\n");
    EXPECT_EQ(manifest.version.value->toString(), "0.0.0");
    EXPECT_FALSE(manifest.description.value.has_value());
    EXPECT_TRUE(manifest.unparsed.empty());
  }
  {
    // A version key without a value counts as a missing one: it gives 0.0.0 and no error.
    auto [manifest, errors] = read("name: x\nversion:\n");
    EXPECT_EQ(manifest.version.value->toString(), "0.0.0");
    EXPECT_EQ(errors, "");
  }
  // Unquoted, 1 and 1.0 are YAML numbers, not texts, and a number is refused as a version. The
  // name survives because it was read earlier.
  for (const char* numeric : {"version: 1\n", "version: 1.0\n"}) {
    auto [manifest, errors] = read(std::string("name: x\n") + numeric + "description: d\n");
    EXPECT_FALSE(manifest.version.value.has_value()) << numeric;
    EXPECT_FALSE(manifest.description.value.has_value()) << "reading stops at the failure";
    EXPECT_EQ(*manifest.name.value, "x");
    EXPECT_EQ(errors.substr(0, 2), ".\n");
  }
  {
    // Quotes make 1.0 a text, but it has two number parts where a version needs three, so it fails
    // as well.
    auto [manifest, errors] = read("version: \"1.0\"\n");
    EXPECT_FALSE(manifest.version.value.has_value()) << "a quoted text must still be a version";
    EXPECT_NE(errors, "");
  }
}

TEST(ManifestReaderTest, FailureKeepsWhatWasReadAndLeavesUnparsedEmpty) {
  // The topics key without a value is what fails here, while platforms accepts a linux key without
  // one. As reading stops there, custom_key does not reach unparsed either.
  auto [manifest, errors] = read(
      "name: app\nversion: 2.0.0\ndescription: An app\nplatforms:\n  linux:\ntopics:\n"
      "kiv_status: stable\ncustom_key: 5\n");
  EXPECT_EQ(errors, ".\nNotImplementedException: message=null\n");
  EXPECT_EQ(*manifest.name.value, "app");
  EXPECT_EQ(manifest.version.value->toString(), "2.0.0");
  EXPECT_EQ(*manifest.description.value, "An app");
  EXPECT_FALSE(manifest.topics.isPresent());
  EXPECT_TRUE(manifest.platforms.isPresent()) << "read before the failing reader";
  EXPECT_FALSE(manifest.kiv_status.value.has_value()) << "readers after the failing one do not run";
  EXPECT_TRUE(manifest.unparsed.empty());
}

TEST(ManifestReaderTest, MalformedYamlIsReportedNotThrown) {
  // The YAML parser itself fails on the open bracket, before any key is read. Its wording is the
  // library's own, so the test checks only the two-character prefix and that a message follows it.
  auto [manifest, errors] = read("name: [unclosed\n");
  EXPECT_EQ(errors.substr(0, 2), ".\n");
  EXPECT_GT(errors.size(), 3u);
  EXPECT_FALSE(manifest.name.value.has_value());
}

TEST(ManifestReaderTest, UnknownKeysLandInUnparsedInOrder) {
  // The known keys name and wendle stay out of unparsed, wendle even without a value. The others
  // keep the document's order, zeta before alpha, and their types: 1 stays a number and two a
  // text.
  auto [manifest, errors] =
      read("zeta: 1\nname: n\nwendle:\nalpha:\n  nested: [1, two]\nflag: true\n");
  EXPECT_EQ(errors, "");
  EXPECT_EQ(manifest.unparsed.dump(), R"({"zeta":1,"alpha":{"nested":[1,"two"]},"flag":true})");
}

TEST(ManifestReaderTest, ReadsDependencyForms) {
  auto [manifest, errors] = read(R"(
dependencies:
  hosted_plain: ^1.2.0
  skipped:
  hosted_map:
    hosted:
      url: https://pub.example.com
      version: ">=1.0.0 <2.0.0"
  hosted_text:
    hosted: https://other.example.com
    version: 3.0.0
  local:
    path: ../local
  flutter_sdk:
    sdk: flutter
  git_short:
    git: https://git.example.com/a.git
  git_full:
    git:
      url: https://git.example.com/b.git
      ref: main
      path: packages/b
  both:
    path: ../ignored
    url: https://git.example.com/c.git
dev_dependencies:
  nothing:
)");
  ASSERT_EQ(errors, "");
  const auto& deps = *manifest.dependencies.value;
  // Nine packages are listed, but skipped has no value and is dropped, so the later indexes move
  // up by one: hosted_map is deps[1]. The assertion also stops the test before a shorter list is
  // indexed past its end.
  ASSERT_EQ(deps.size(), 8u);
  // std::get throws when the entry holds another kind, so each of these lines checks the chosen
  // kind as well as the value.
  EXPECT_EQ(std::get<HostedDependency>(deps[0]).constraint.toString(), "^1.2.0");
  EXPECT_FALSE(std::get<HostedDependency>(deps[0]).hosted.isPresent());
  const auto& hostedMap = std::get<HostedDependency>(deps[1]);
  EXPECT_EQ(hostedMap.hosted.value->toString(), "https://pub.example.com");
  EXPECT_EQ(hostedMap.constraint.toString(), ">=1.0.0 <2.0.0");
  EXPECT_EQ(std::get<HostedDependency>(deps[2]).constraint.toString(), "3.0.0");
  EXPECT_EQ(std::get<PathDependency>(deps[3]).path->toString(), "../local");
  EXPECT_EQ(*std::get<SdkDependency>(deps[4]).sdk, "flutter");
  EXPECT_EQ(std::get<GitDependency>(deps[5]).url->toString(), "https://git.example.com/a.git");
  const auto& gitFull = std::get<GitDependency>(deps[6]);
  EXPECT_EQ(*gitFull.ref.value, "main");
  EXPECT_EQ(*gitFull.path.value, "packages/b");
  // An entry with both a path and a url becomes a git dependency; the url wins, even outside a git
  // key.
  EXPECT_EQ(std::get<GitDependency>(deps[7]).url->toString(), "https://git.example.com/c.git");
  EXPECT_FALSE(manifest.dev_dependencies.isPresent()) << "all packages skipped";
}

TEST(ManifestReaderTest, RejectedShapesAreNotImplemented) {
  // Each text is valid YAML, so the failure comes from the reader and not from the parser. The
  // first one shows that a dependency map holding a version but no source is refused, although the
  // plain text form is accepted.
  const char* rejected[] = {
      "dependencies:\n  x:\n    version: 1.0.0\n",
      "dependencies: [a]\n",
      "dependencies:\n  x:\n    hosted: [a]\n",
      "wendle:\n  fonts:\n    - Roboto\n",
      "wendle: text\n",
      "funding: https://a.example\n",
      "environment: any\n",
  };
  for (const char* yaml : rejected) {
    auto [manifest, errors] = read(yaml);
    EXPECT_EQ(errors, ".\nNotImplementedException: message=null\n") << yaml;
  }
}

TEST(ManifestReaderTest, ReadsListsPlatformsExecutablesAndToolkit) {
  auto [manifest, errors] = read(R"(
platforms: [linux, 3, macos]
executables:
  - tool: bin/tool.dart
  - just text
  - other:
topics: [b, a, 7]
wendle:
  uses-brissel-design: "true"
  generate: yes
  assets:
    - images/
    - path: fonts/a.ttf
      platforms: [linux]
    - path: fonts/b.ttf
    - path: fonts/c.ttf
      platforms: []
  fonts:
    - family: Sans
      fonts:
        - asset: fonts/sans.ttf
          weight: 700
        - not a map
    - fonts: []
msix_config:
  display_name: Tool
  install_certificate: "yes"
)");
  ASSERT_EQ(errors, "");
  // Items of the wrong kind are dropped without an error: the 3 here, the plain text among the
  // executables and the 7 in topics. The executable named other has no value but is kept, with an
  // absent script.
  ASSERT_EQ(manifest.platforms.value->size(), 2u);
  EXPECT_EQ((*manifest.platforms.value)[1].name, "macos");
  ASSERT_EQ(manifest.executables.value->size(), 2u);
  EXPECT_EQ(*(*manifest.executables.value)[0].script, "bin/tool.dart");
  EXPECT_FALSE((*manifest.executables.value)[1].script.has_value());
  EXPECT_EQ(*manifest.topics.value, (std::vector<std::string>{"b", "a"}));
  EXPECT_TRUE(*manifest.wendle.usesBrisselDesign.value);
  EXPECT_FALSE(*manifest.wendle.generate.value) << "only the text true is true";
  // The four items are split: the text images/ goes to assets, and a map goes to platformAssets
  // only when it names a platform. So b.ttf, with no platforms, and c.ttf, with an empty list, end
  // up in neither.
  ASSERT_EQ(manifest.wendle.assets.value->size(), 1u);
  ASSERT_EQ(manifest.wendle.platformAssets.value->size(), 1u);
  EXPECT_EQ(*(*manifest.wendle.platformAssets.value)[0].path.value, "fonts/a.ttf");
  ASSERT_EQ(manifest.wendle.fonts.value->size(), 1u) << "an item without family is dropped";
  const auto& family = (*manifest.wendle.fonts.value)[0];
  ASSERT_EQ(family.fonts.value->size(), 1u);
  EXPECT_EQ(*(*family.fonts.value)[0].weight.value, "700");
  EXPECT_FALSE(*manifest.msix_config.install_certificate.value);
}

TEST(ManifestReaderTest, AssetsOfTextsOnlyLeavePlatformAssetsAbsent) {
  auto [manifest, errors] = read("wendle:\n  assets: [a/, b/]\n");
  EXPECT_EQ(manifest.wendle.assets.value->size(), 2u);
  // With no map among the items the list is absent, which is not the same as present and empty.
  EXPECT_FALSE(manifest.wendle.platformAssets.isPresent());
}

}  // namespace
