#pragma once

#include <filesystem>
#include <string>

#include "pkg_manifest/dependency.h"
#include "pkg_manifest/installer_type.h"
#include "pkg_manifest/key_value.h"
#include "pkg_manifest/manifest_sections.h"

// A package manifest: every top-level key as a keyed entry, read from YAML
// text and written back as an ordered map or as YAML text.
class KivManifest {
 public:
  explicit KivManifest(std::string directory);

  // Reads `text` into a manifest of the folder ".". Never throws: a failure
  // is reported on the error output and the entries read before it are kept.
  static KivManifest fromString(const std::string& text);

  OrderedJson toJson() const;
  std::string toString() const;

  // The installer file name of this release for one installer kind.
  std::filesystem::path getInstallerFile(InstallerType type) const;

  std::string directory;
  KeyValue<std::string> name{"name", false};
  KeyValue<SemanticVersion> version{"version", false};
  KeyValue<std::string> description{"description", false};
  KeyValue<UriReference> publish_to{"publish_to", true};
  KeyValue<UriReference> homepage{"homepage", true};
  KeyValue<UriReference> repository{"repository", true};
  KeyValue<UriReference> issue_tracker{"issue_tracker", true};
  KeyValue<UriReference> documentation{"documentation", true};
  KeyList<UriReference> funding{"funding"};
  Environment environment;
  Dependencies dependencies{"dependencies"};
  DevDependencies dev_dependencies{"dev_dependencies"};
  DependencyOverrides dependency_overrides{"dependency_overrides"};
  Executables executables;
  Platforms platforms;
  KeyList<UriReference> false_secrets{"false_secrets"};
  Screenshots screenshots;
  KeyList<std::string> topics{"topics"};
  KeyList<std::string> ignored_advisories{"ignored_advisories"};
  Wendle wendle;
  KivDependencies kiv_dependencies{"kiv_dependencies"};
  KivDevDependencies kiv_dev_dependencies{"kiv_dev_dependencies"};
  KivDependencyOverrides kiv_dependency_overrides{"kiv_dependency_overrides"};
  KeyValue<std::string> kiv_status{"kiv_status", true};
  KeyList<std::string> kiv_package_authors{"kiv_package_authors"};
  KeyList<std::string> kiv_formatting{"kiv_formatting"};
  KeyList<std::string> kiv_after_analyze{"kiv_after_analyze"};
  KeyList<std::string> kiv_after_generate{"kiv_after_generate"};
  KeyList<std::string> kiv_after_make{"kiv_after_make"};
  KeyList<std::string> kiv_after_get{"kiv_after_get"};
  KeyList<std::string> kiv_before_analyze{"kiv_before_analyze"};
  KeyList<std::string> kiv_before_generate{"kiv_before_generate"};
  KeyList<std::string> kiv_before_make{"kiv_before_make"};
  KeyList<std::string> kiv_before_get{"kiv_before_get"};
  MsixConfig msix_config;
  // The top-level keys that no reader takes, with their values, in order.
  OrderedJson unparsed = OrderedJson::object();
};
