/*
 * Gives the manifest's structured sections their own types. The parser fills their public entries
 * directly, and the manifest later calls toJson on each section to add it to the ordered map. The
 * list sections reuse KeyList for the key and the optional value but replace its way of writing,
 * while fonts and platform assets get textOf overloads so that they can sit in plain keyed lists.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "pkg_manifest/key_value.h"

// A platform that the package supports; only its name counts.
struct TargetPlatform {
  std::string name;
};

// An executable of the package and the script that it runs.
struct Executable {
  std::string name;
  std::optional<std::string> script;
};

// Hides KeyList's toJson, which is not virtual and needs a textOf for the item type. Executable
// has none, so the section must be written through this type and not through a KeyList reference.
struct Executables : KeyList<Executable> {
  Executables() : KeyList("executables") {}
  void toJson(OrderedJson& map) const;
};

struct Platforms : KeyList<TargetPlatform> {
  Platforms() : KeyList("platforms") {}
  void toJson(OrderedJson& map) const;
};

struct Screenshot {
  KeyValue<std::string> description{"description", true};
  KeyValue<UriReference> path{"path", true};
  bool isPresent() const;
};

struct Screenshots : KeyList<Screenshot> {
  Screenshots() : KeyList("screenshots") {}
  void toJson(OrderedJson& map) const;
};

struct Environment {
  KeyValue<VersionConstraint> sdk{"sdk", true};
  KeyValue<VersionConstraint> wendle{"wendle", true};
  void toJson(OrderedJson& map) const;
};

struct FontAsset {
  KeyValue<UriReference> asset{"asset", true};
  KeyValue<std::string> style{"style", true};
  KeyValue<std::string> weight{"weight", true};
  std::string toString() const;
};

struct FontFamily {
  KeyValue<std::string> family{"family", true};
  KeyList<FontAsset> fonts{"fonts"};
  std::string toString() const;
};

struct PlatformAsset {
  KeyValue<std::string> path{"path", true};
  KeyList<std::string> platforms{"platforms"};
  // The path may be an empty text, but a missing or empty platform list makes the asset count as
  // absent.
  bool isPresent() const { return path.value.has_value() && !platforms.isEmpty(); }
  std::string toString() const;
};

// KeyList finds this overload through the argument's type on instantiation, although it is
// declared after the template.
inline std::string textOf(const FontAsset& value) {
  return value.toString();
}
inline std::string textOf(const FontFamily& value) {
  return value.toString();
}
inline std::string textOf(const PlatformAsset& value) {
  return value.toString();
}

// The UI toolkit's section.
struct Wendle {
  KeyValue<bool> usesBrisselDesign{"uses-brissel-design", true};
  KeyValue<bool> generate{"generate", true};
  KeyList<UriReference> assets{"assets"};
  // Shares its key with `assets`: one YAML list feeds both, its texts going there and its maps
  // here.
  KeyList<PlatformAsset> platformAssets{"assets"};
  KeyList<FontFamily> fonts{"fonts"};
  void toJson(OrderedJson& map) const;
};

// The settings of an MSIX installer package.
struct MsixConfig {
  KeyValue<std::string> display_name{"display_name", true};
  KeyValue<std::string> publisher_display_name{"publisher_display_name", true};
  KeyValue<std::string> identity_name{"identity_name", true};
  KeyValue<std::string> msix_version{"msix_version", true};
  KeyValue<std::string> logo_path{"logo_path", true};
  KeyValue<std::string> output_path{"output_path", true};
  KeyValue<std::string> output_name{"output_name", true};
  KeyValue<std::string> certificate_path{"certificate_path", true};
  KeyValue<std::string> certificate_password{"certificate_password", true};
  KeyValue<std::string> capabilities{"capabilities", true};
  KeyValue<bool> install_certificate{"install_certificate", true};

  // The display name alone decides, so other settings without it still count as an absent section.
  bool isPresent() const { return display_name.value && !display_name.value->empty(); }
  // The ten text entries, in their written order.
  static const std::array<KeyValue<std::string> MsixConfig::*, 10> kTextEntries;
  void toJson(OrderedJson& map) const;
};
