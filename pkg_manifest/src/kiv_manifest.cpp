/*
 * Reads a manifest from YAML text, writes it back and derives installer file names from it.
 * fromString hands an empty manifest to the parser, which fills its entries in place. toJson lets
 * each entry add itself to one ordered map, and toString turns that map into YAML and then strips
 * needless quotes line by line. getInstallerFile works on the entries already read and throws
 * std::logic_error when one that it needs is absent.
 */
#include "pkg_manifest/kiv_manifest.h"

#include <cstdio>
#include <exception>

#include "manifest_parse.h"
#include "pkg_core/not_implemented_exception.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_local_services/cpu_architecture_service.h"
#include "yaml_value.h"

namespace {

// Writes a failure of reading the way the build tools show it: the
// manifest's folder, then the failure.
void reportFailure(const std::string& directory, const std::string& failure) {
  std::fputs((directory + "\n" + failure + "\n").c_str(), stderr);
}

// Turns "my_app" into "my-app", which leaves the underscore free to separate the name from the
// version in apk and deb file names.
std::string replaceUnderscores(std::string text) {
  for (auto& c : text) {
    if (c == '_') c = '-';
  }
  return text;
}

}  // namespace

KivManifest::KivManifest(std::string directory) : directory(std::move(directory)) {}

KivManifest KivManifest::fromString(const std::string& text) {
  // Declared outside the try block so that entries filled before a failure survive it and are
  // returned.
  KivManifest manifest(".");
  try {
    _ManifestParse(manifest)._parse(text);
  } catch (const NotImplementedException& failure) {
    reportFailure(manifest.directory, failure.toString());
  } catch (const std::exception& failure) {
    reportFailure(manifest.directory, failure.what());
  }
  return manifest;
}

OrderedJson KivManifest::toJson() const {
  // The order of these calls is the order of the written keys, because the map keeps insertion
  // order. Entries without a value add nothing.
  OrderedJson map = OrderedJson::object();
  name.toJson(map);
  version.toJson(map);
  description.toJson(map);
  publish_to.toJson(map);
  homepage.toJson(map);
  repository.toJson(map);
  issue_tracker.toJson(map);
  documentation.toJson(map);
  funding.toJson(map);
  environment.toJson(map);
  executables.toJson(map);
  platforms.toJson(map);
  false_secrets.toJson(map);
  screenshots.toJson(map);
  topics.toJson(map);
  ignored_advisories.toJson(map);
  dependencies.toJson(map);
  dev_dependencies.toJson(map);
  dependency_overrides.toJson(map);
  wendle.toJson(map);
  msix_config.toJson(map);
  kiv_dependencies.toJson(map);
  kiv_dev_dependencies.toJson(map);
  kiv_dependency_overrides.toJson(map);
  kiv_package_authors.toJson(map);
  kiv_status.toJson(map);
  // This order, with "get" ahead of "make", sets the written order. kiv_formatting shares the loop
  // but has no hook prefix, so KeyList sorts its items while the others keep theirs.
  for (const auto* hook :
       {&kiv_formatting, &kiv_after_analyze, &kiv_after_generate, &kiv_after_get, &kiv_after_make,
        &kiv_before_analyze, &kiv_before_generate, &kiv_before_get, &kiv_before_make}) {
    hook->toJson(map);
  }
  for (const auto& [key, value] : unparsed.items()) map[key] = value;
  return map;
}

namespace {

// A line that ends in a quoted text holding no quote, and not starting a
// folded block, loses the quotes around that text.
std::string unquoteLine(const std::string& line) {
  const auto last = line.find_last_not_of(" \t\r\n\v\f");
  if (last == std::string::npos || (line[last] != '"' && line[last] != '\'')) return line;
  const std::string trimmed = line.substr(0, last + 1);
  const char quote = trimmed[last];
  const auto open = trimmed.find(quote);
  const auto close = trimmed.find(quote, open + 1);
  const std::string content =
      trimmed.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  // A bare > would start a folded block in YAML, so `sdk: ">=3.0.0"` keeps its quotes while
  // `version: "1.2.3"` becomes `version: 1.2.3`.
  if (content.rfind(">", 0) == 0 || content.find_first_of("\"'") != std::string::npos) {
    return line;
  }
  return trimmed.substr(0, open) + content;
}

}  // namespace

std::string KivManifest::toString() const {
  const std::string yaml = writeYaml(toJson());
  std::string result;
  std::size_t start = 0;
  // Splits at line breaks and puts each one back. After a final line break the last piece is empty
  // and passes through unchanged, so the text's ending is kept.
  while (true) {
    const auto end = yaml.find('\n', start);
    result += unquoteLine(yaml.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    result += '\n';
    start = end + 1;
  }
  return result;
}

std::filesystem::path KivManifest::getInstallerFile(InstallerType type) const {
  if (!name.value || !version.value) {
    throw std::logic_error("The manifest has no name or version.");
  }
  const std::string versionText = version.value->toString();
  switch (type) {
    case InstallerType::apk:
      return replaceUnderscores(*name.value) + "_" + versionText + ".apk";
    case InstallerType::deb:
      return replaceUnderscores(*name.value) + "_" + versionText + "_all.deb";
    case InstallerType::dmg:
    // Both disk image kinds share one name, built from the description instead of the package
    // name: "My App" at 1.2.0 gives "My App Installer-1.2.0.dmg", with " (arm64)" after
    // "Installer" on that processor.
    case InstallerType::dmgLegacy: {
      if (!description.value) throw std::logic_error("The manifest has no description.");
      auto& cpu = CpuArchitectureService::instance();
      const bool arm = cpu.isPresent() && cpu.getCpuArchitecture() == CpuArchitecture::arm64;
      return StringExtension::removeTrailing(*description.value, ".") +
             (arm ? " Installer (arm64)-" : " Installer-") + versionText + ".dmg";
    }
    case InstallerType::exe:
      return *name.value + "-" + versionText + ".exe";
    // Uses the three numbers plus a fixed fourth part and drops pre-release and build parts:
    // 1.4.2-beta.1 gives "-1.4.2.0.msix", the same as 1.4.2.
    case InstallerType::msix: {
      const auto& v = *version.value;
      return *name.value + "-" + intToText(v.major()) + "." + intToText(v.minor()) + "." +
             intToText(v.patch()) + ".0.msix";
    }
    case InstallerType::zip:
      return *name.value + "_" + versionText + ".zip";
  }
  return "";
}
