/*
 * Writes manifest sections into a JSON map supplied by the caller. Each section builds its own
 * object or array first and moves it into the map as the last step, so a section that counts as
 * absent leaves the map without its key. Nested entries write themselves into the section's local
 * object through their own toJson, while the toString methods only join their fields into text.
 */
#include "pkg_manifest/manifest_sections.h"

#include <algorithm>

// An executable without a script is written with an empty string rather than left out. When two
// executables share a name, the later one overwrites the earlier.
void Executables::toJson(OrderedJson& map) const {
  if (!isPresent()) return;
  OrderedJson scripts = OrderedJson::object();
  for (const auto& executable : *value) scripts[executable.name] = executable.script.value_or("");
  map[key] = std::move(scripts);
}

// Names are sorted before they are inserted, so the output does not depend on the order in which
// the platforms were listed: web, android is inserted as android, web. Each name maps to an empty
// string.
void Platforms::toJson(OrderedJson& map) const {
  if (!isPresent()) return;
  std::vector<std::string> names;
  for (const auto& platform : *value) names.push_back(platform.name);
  std::sort(names.begin(), names.end());
  OrderedJson platforms = OrderedJson::object();
  for (const auto& name : names) platforms[name] = "";
  map[key] = std::move(platforms);
}

// A missing field and an empty one are treated alike; one non-empty text out of the two is enough.
bool Screenshot::isPresent() const {
  const std::string descriptionText = description.value ? *description.value : "";
  const std::string pathText = path.value ? path.value->toString() : "";
  return !descriptionText.empty() || !pathText.empty();
}

void Screenshots::toJson(OrderedJson& map) const {
  if (!isPresent()) return;
  OrderedJson list = OrderedJson::array();
  for (const auto& screenshot : *value) {
    OrderedJson item = OrderedJson::object();
    // An entry that is not present still adds an empty object, so the written list keeps the
    // length and positions of the parsed one.
    if (screenshot.isPresent()) {
      screenshot.description.toJson(item);
      screenshot.path.toJson(item);
    }
    list.push_back(std::move(item));
  }
  map[key] = std::move(list);
}

void Environment::toJson(OrderedJson& map) const {
  OrderedJson constraints = OrderedJson::object();
  sdk.toJson(constraints);
  wendle.toJson(constraints);
  // Presence is decided by what the two entries wrote, not by a check up front.
  if (!constraints.empty()) map["environment"] = std::move(constraints);
}

std::string FontAsset::toString() const {
  return asset.toString() + ", " + style.toString() + ", " + weight.toString();
}

std::string FontFamily::toString() const {
  return family.toString() + ", " + fonts.toString();
}

// The two spaces after the line break line the platforms up under the path that follows the dash.
std::string PlatformAsset::toString() const {
  return "- " + path.toString() + "\n  " + platforms.toString();
}

void Wendle::toJson(OrderedJson& map) const {
  if (!usesBrisselDesign.value && !generate.value && !assets.value && !platformAssets.value &&
      !fonts.value) {
    return;
  }
  OrderedJson section = OrderedJson::object();
  usesBrisselDesign.toJson(section);
  generate.toJson(section);
  // Both kinds of asset share one list, plain URIs first as strings and then the platform-bound
  // ones as objects. Either kind may be missing, so each is checked again before it is
  // dereferenced.
  if (assets.isPresent() || platformAssets.isPresent()) {
    OrderedJson list = OrderedJson::array();
    if (assets.value) {
      for (const auto& uri : *assets.value) list.push_back(uri.toString());
    }
    if (platformAssets.value) {
      for (const auto& asset : *platformAssets.value) {
        OrderedJson item = OrderedJson::object();
        // The dereferences below rely on isPresent() being true only when path and platforms both
        // hold a value.
        if (asset.isPresent()) {
          item["path"] = *asset.path.value;
          item["platforms"] = *asset.platforms.value;
        }
        list.push_back(std::move(item));
      }
    }
    section["assets"] = std::move(list);
  }
  if (fonts.isPresent()) {
    OrderedJson list = OrderedJson::array();
    for (const auto& family : *fonts.value) {
      OrderedJson item = OrderedJson::object();
      // A family needs both its name and its fonts; with only one of them it becomes an empty
      // object.
      if (family.family.value && family.fonts.value) {
        family.family.toJson(item);
        OrderedJson assetsOfFamily = OrderedJson::array();
        for (const auto& asset : *family.fonts.value) {
          OrderedJson assetItem = OrderedJson::object();
          // Style and weight are written only along with an asset, so without one they are dropped
          // too.
          if (asset.asset.value) {
            assetItem["asset"] = asset.asset.value->toString();
            asset.style.toJson(assetItem);
            asset.weight.toJson(assetItem);
          }
          assetsOfFamily.push_back(std::move(assetItem));
        }
        item["fonts"] = std::move(assetsOfFamily);
      }
      list.push_back(std::move(item));
    }
    section["fonts"] = std::move(list);
  }
  map["wendle"] = std::move(section);
}

// Pointers to the text fields that toJson walks, in this order. A new text field must be added
// here and the array size raised with it, because a size larger than the list would leave null
// member pointers that toJson then follows.
const std::array<KeyValue<std::string> MsixConfig::*, 10> MsixConfig::kTextEntries = {
    &MsixConfig::display_name,
    &MsixConfig::publisher_display_name,
    &MsixConfig::identity_name,
    &MsixConfig::msix_version,
    &MsixConfig::logo_path,
    &MsixConfig::output_path,
    &MsixConfig::output_name,
    &MsixConfig::certificate_path,
    &MsixConfig::certificate_password,
    &MsixConfig::capabilities};

void MsixConfig::toJson(OrderedJson& map) const {
  if (!isPresent()) return;
  OrderedJson section = OrderedJson::object();
  for (const auto entry : kTextEntries) (this->*entry).toJson(section);
  install_certificate.toJson(section);
  map["msix_config"] = std::move(section);
}
