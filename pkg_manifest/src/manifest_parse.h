#pragma once

#include <set>
#include <string>

#include <yaml-cpp/yaml.h>

#include "pkg_manifest/kiv_manifest.h"

// Fills one manifest from YAML text, reader by reader in a fixed order.
class _ManifestParse {
 public:
  explicit _ManifestParse(KivManifest& manifest) : manifest_(manifest) {}

  // Throws on the first failure; what was read before it stays in the manifest.
  KivManifest& _parse(const std::string& text);

 private:
  using Taken = std::set<std::string>;

  void _parseName(const YAML::Node& root, Taken& taken);
  void _parseVersion(const YAML::Node& root, Taken& taken);
  void _parseDescription(const YAML::Node& root, Taken& taken);
  void _parseEnvironment(const YAML::Node& root, Taken& taken);
  void _parseUri(const YAML::Node& root, Taken& taken, KeyValue<UriReference>& entry);
  void _parseUriList(const YAML::Node& root, Taken& taken, KeyList<UriReference>& list);
  void _parseTextList(const YAML::Node& root, Taken& taken, KeyList<std::string>& list);
  void _parseDependencies(const YAML::Node& root, Taken& taken, DependencyList& list,
                          const std::string& key);
  void _parseExecutables(const YAML::Node& root, Taken& taken);
  void _parsePlatforms(const YAML::Node& root, Taken& taken);
  void _parseScreenshots(const YAML::Node& root, Taken& taken);
  void _parseStatus(const YAML::Node& root, Taken& taken);
  void _parseWendle(const YAML::Node& root, Taken& taken);
  void _parseMsixConfig(const YAML::Node& root, Taken& taken);

  KivManifest& manifest_;
};
