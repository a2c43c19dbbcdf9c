/*
 * Loads YAML text and fills the manifest's entries section by section. Each section step looks up
 * its key in the root map, converts the value and records the key in `taken`; the final loop of
 * _parse copies the text keys that nobody took into `unparsed`. Entries are written straight into
 * the manifest, so an exception ends the reading but leaves the earlier sections filled. Value
 * shapes that no reader supports throw NotImplementedException, while missing or wrongly typed
 * texts throw std::invalid_argument.
 */
#include "manifest_parse.h"

#include <stdexcept>

#include "pkg_core/not_implemented_exception.h"
#include "yaml_value.h"

namespace {

// Callers rely on this not returning: asText goes straight on to read the scalar after its check.
[[noreturn]] void wrongKind(const std::string& what) {
  throw std::invalid_argument("Expected " + what);
}

// As text: text or nothing; nothing leaves the value absent.
std::optional<std::string> asText(const YAML::Node& node, const std::string& key) {
  const auto kind = kindOf(node);
  if (kind == YamlKind::nothing) return std::nullopt;
  if (kind != YamlKind::text) wrongKind("a text for \"" + key + "\"");
  return node.Scalar();
}

// A missing key and a key with a null value both give nothing here.
std::optional<std::string> asText(const std::optional<YAML::Node>& node, const std::string& key) {
  return node ? asText(*node, key) : std::nullopt;
}

// Missing and null both throw, but an empty text passes.
std::string requiredText(const std::optional<YAML::Node>& node, const std::string& key) {
  const auto text = asText(node, key);
  if (!text) throw std::invalid_argument("Missing required text \"" + key + "\"");
  return *text;
}

// As URI: text, nothing counting as the empty text; a text that is no URI
// reference gives nothing.
std::optional<UriReference> asUri(const YAML::Node& node, const std::string& key) {
  return UriReference::parse(asText(node, key).value_or(""));
}

// Only the text is required. One that is present but no valid URI reference gives nothing and does
// not throw.
std::optional<UriReference> requiredUri(const std::optional<YAML::Node>& node,
                                        const std::string& key) {
  return UriReference::parse(requiredText(node, key));
}

// The text form of a scalar: what a flag reads as "true" or "false".
std::string textFormOf(const YAML::Node& node) {
  switch (kindOf(node)) {
    case YamlKind::nothing:
      return "null";
    case YamlKind::flag:
      // The first letter is enough to tell, so `True` and `TRUE` also become "true".
      return node.Scalar()[0] == 't' || node.Scalar()[0] == 'T' ? "true" : "false";
    case YamlKind::list:
    case YamlKind::map:
      // Serialized as JSON, which can't equal "true", so a list or map given for a flag reads as
      // false.
      return toOrderedJson(node).dump();
    default:
      return node.Scalar();
  }
}

// Everything but "true" reads as false without a complaint about its kind: null becomes "null" and
// `1` stays "1". A quoted "true" counts as true.
bool asFlag(const YAML::Node& node) {
  return textFormOf(node) == "true";
}

// Items of other kinds are dropped silently, so a list holding just maps gives an empty result,
// not an error.
std::vector<std::string> textItems(const YAML::Node& list) {
  std::vector<std::string> items;
  for (const auto& item : list) {
    if (kindOf(item) == YamlKind::text) items.push_back(item.Scalar());
  }
  return items;
}

// Filters twice: textItems drops what is no text, then texts that are no URI reference go too.
std::vector<UriReference> uriItems(const YAML::Node& list) {
  std::vector<UriReference> items;
  for (const auto& text : textItems(list)) {
    if (auto uri = UriReference::parse(text)) items.push_back(*uri);
  }
  return items;
}

// Returns the node it was given, so a check can stand inside a range-for. The argument must then
// be a node that outlives the loop, since a temporary would leave the reference dangling.
const YAML::Node& requireKind(const YAML::Node& node, YamlKind kind) {
  if (kindOf(node) != kind) throw NotImplementedException();
  return node;
}

// The order of the checks decides the kind when a map holds several known keys: `hosted` wins over
// everything, then `path` without `url`, then `sdk`, then `git`, and a bare `url` comes last. A
// plain text is the version constraint of a hosted package.
Dependency readDependency(const std::string& name, const YAML::Node& value) {
  if (kindOf(value) == YamlKind::text) {
    return HostedDependency{name, VersionConstraint::parse(value.Scalar()), {"hosted", true}};
  }
  if (kindOf(value) != YamlKind::map) throw NotImplementedException();
  if (const auto hosted = valueAt(value, "hosted")) {
    // The empty constraint is a placeholder; both branches that reach the return replace it.
    HostedDependency dependency{name, {}, {"hosted", true}};
    if (kindOf(*hosted) == YamlKind::map) {
      dependency.hosted.value = requiredUri(valueAt(*hosted, "url"), "url");
      auto version = valueAt(*hosted, "version");
      // A version inside the `hosted` map takes precedence. If it is missing or null, the one
      // beside `hosted` is used, as in `{hosted: {url: u}, version: ^1.2.0}`. With neither,
      // requiredText throws.
      if (!version || kindOf(*version) == YamlKind::nothing) version = valueAt(value, "version");
      dependency.constraint = VersionConstraint::parse(requiredText(version, "version"));
    } else if (kindOf(*hosted) == YamlKind::text) {
      // The short form, where the text itself is the server's URL. If it does not parse, the
      // dependency stays hosted but without a server, and is later written as its constraint
      // alone.
      dependency.hosted.value = UriReference::parse(hosted->Scalar());
      dependency.constraint =
          VersionConstraint::parse(requiredText(valueAt(value, "version"), "version"));
    } else {
      throw NotImplementedException();
    }
    return dependency;
  }
  // With a `url` beside it, `path` does not stand for a local folder, so such a map goes on to the
  // checks below.
  if (valueAt(value, "path") && !valueAt(value, "url")) {
    return PathDependency{name, requiredUri(valueAt(value, "path"), "path")};
  }
  if (const auto sdk = valueAt(value, "sdk")) {
    // A null value still makes an SDK dependency, with no SDK name.
    return SdkDependency{name, asText(*sdk, "sdk")};
  }
  GitDependency git{name, std::nullopt, {"ref", true}, {"path", true}};
  if (const auto source = valueAt(value, "git")) {
    if (kindOf(*source) == YamlKind::map) {
      // In the map form, ref and path are looked up inside `git` next to the URL. In the text form
      // below, `git` is the URL and they are looked up beside it.
      git.url = requiredUri(valueAt(*source, "url"), "url");
      git.ref.value = asText(valueAt(*source, "ref"), "ref");
      git.path.value = asText(valueAt(*source, "path"), "path");
    } else if (kindOf(*source) == YamlKind::text) {
      git.url = UriReference::parse(source->Scalar());
      git.ref.value = asText(valueAt(value, "ref"), "ref");
      git.path.value = asText(valueAt(value, "path"), "path");
    } else {
      throw NotImplementedException();
    }
    return git;
  }
  // A URL with no `git` key is read as a git repository too, with ref and path beside it.
  if (valueAt(value, "url")) {
    git.url = requiredUri(valueAt(value, "url"), "url");
    git.ref.value = asText(valueAt(value, "ref"), "ref");
    git.path.value = asText(valueAt(value, "path"), "path");
    return git;
  }
  // Reached by a map with none of the known keys, an empty one included.
  throw NotImplementedException();
}

}  // namespace

KivManifest& _ManifestParse::_parse(const std::string& text) {
  // Malformed YAML makes Load throw, and the exception passes on to the caller.
  const YAML::Node root = YAML::Load(text);
  // An empty text or a top-level list leaves the manifest untouched, so even the default version
  // is not set.
  if (kindOf(root) != YamlKind::map) return manifest_;
  Taken taken;
  // The order decides what a failure leaves behind. With a list given for `homepage`, for example,
  // everything from name to publish_to is kept, while homepage and all later sections stay unread.
  _parseName(root, taken);
  _parseVersion(root, taken);
  _parseDescription(root, taken);
  _parseEnvironment(root, taken);
  _parseUri(root, taken, manifest_.publish_to);
  _parseUri(root, taken, manifest_.homepage);
  _parseUri(root, taken, manifest_.repository);
  _parseUri(root, taken, manifest_.issue_tracker);
  _parseUri(root, taken, manifest_.documentation);
  _parseUriList(root, taken, manifest_.funding);
  _parseDependencies(root, taken, manifest_.dependencies, "dependencies");
  _parseDependencies(root, taken, manifest_.dev_dependencies, "dev_dependencies");
  _parseDependencies(root, taken, manifest_.dependency_overrides, "dependency_overrides");
  _parseExecutables(root, taken);
  _parsePlatforms(root, taken);
  _parseUriList(root, taken, manifest_.false_secrets);
  _parseScreenshots(root, taken);
  _parseTextList(root, taken, manifest_.topics);
  _parseTextList(root, taken, manifest_.ignored_advisories);
  _parseTextList(root, taken, manifest_.kiv_package_authors);
  _parseStatus(root, taken);
  _parseWendle(root, taken);
  _parseTextList(root, taken, manifest_.kiv_formatting);
  _parseMsixConfig(root, taken);
  _parseDependencies(root, taken, manifest_.kiv_dependencies, "kiv_dependencies");
  _parseDependencies(root, taken, manifest_.kiv_dev_dependencies, "kiv_dev_dependencies");
  _parseDependencies(root, taken, manifest_.kiv_dependency_overrides, "kiv_dependency_overrides");
  for (auto* hook :
       {&manifest_.kiv_after_analyze, &manifest_.kiv_after_generate, &manifest_.kiv_after_get,
        &manifest_.kiv_after_make, &manifest_.kiv_before_analyze, &manifest_.kiv_before_generate,
        &manifest_.kiv_before_get, &manifest_.kiv_before_make}) {
    _parseTextList(root, taken, *hook);
  }

  // Runs after all readers because it depends on the complete `taken` set. If a reader throws,
  // this is not reached and `unparsed` stays empty.
  OrderedJson unparsed = OrderedJson::object();
  for (const auto& entry : root) {
    // Keys that are no texts are left out altogether, as the map can hold only text keys.
    if (kindOf(entry.first) != YamlKind::text || taken.count(entry.first.Scalar())) continue;
    unparsed[entry.first.Scalar()] = toOrderedJson(entry.second);
  }
  manifest_.unparsed = std::move(unparsed);
  return manifest_;
}

void _ManifestParse::_parseName(const YAML::Node& root, Taken& taken) {
  const auto value = valueAt(root, "name");
  // A missing key need not be marked as taken, since the final loop visits just the keys that the
  // root holds.
  if (!value) return;
  manifest_.name.value = asText(*value, "name");
  taken.insert("name");
}

void _ManifestParse::_parseVersion(const YAML::Node& root, Taken& taken) {
  const auto value = valueAt(root, "version");
  taken.insert("version");
  // Missing and null both count as "0.0.0", so a successful read always sets a version. Any other
  // text must parse, or SemanticVersion::parse throws.
  const std::string text = value ? asText(*value, "version").value_or("0.0.0") : "0.0.0";
  manifest_.version.value = SemanticVersion::parse(text);
}

void _ManifestParse::_parseDescription(const YAML::Node& root, Taken& taken) {
  const auto value = valueAt(root, "description");
  if (!value) return;
  manifest_.description.value = asText(*value, "description");
  taken.insert("description");
}

void _ManifestParse::_parseEnvironment(const YAML::Node& root, Taken& taken) {
  const auto value = valueAt(root, "environment");
  if (!value) return;
  // A null `environment` fails here, unlike a null dependency section or `wendle`, which counts as
  // empty.
  requireKind(*value, YamlKind::map);
  // Other keys inside the section are not kept: the whole section is marked as taken, so they
  // don't reach `unparsed` either.
  for (auto* entry : {&manifest_.environment.sdk, &manifest_.environment.wendle}) {
    const auto constraint = valueAt(*value, entry->key);
    if (constraint && kindOf(*constraint) != YamlKind::nothing) {
      entry->value = VersionConstraint::parse(requiredText(constraint, entry->key));
    }
  }
  taken.insert("environment");
}

void _ManifestParse::_parseUri(const YAML::Node& root, Taken& taken,
                               KeyValue<UriReference>& entry) {
  const auto value = valueAt(root, entry.key);
  if (!value) return;
  entry.value = asUri(*value, entry.key);
  taken.insert(entry.key);
}

void _ManifestParse::_parseUriList(const YAML::Node& root, Taken& taken,
                                   KeyList<UriReference>& list) {
  const auto value = valueAt(root, list.key);
  if (!value) return;
  // The value is set even when no item survives the filter, so an empty list is still written back
  // as one.
  list.value = uriItems(requireKind(*value, YamlKind::list));
  taken.insert(list.key);
}

void _ManifestParse::_parseTextList(const YAML::Node& root, Taken& taken,
                                    KeyList<std::string>& list) {
  const auto value = valueAt(root, list.key);
  if (!value) return;
  list.value = textItems(requireKind(*value, YamlKind::list));
  taken.insert(list.key);
}

void _ManifestParse::_parseDependencies(const YAML::Node& root, Taken& taken, DependencyList& list,
                                        const std::string& key) {
  const auto value = valueAt(root, key);
  if (!value) return;
  // A section with a key but no content is accepted and left absent, so it is not written back.
  if (kindOf(*value) == YamlKind::nothing) {
    taken.insert(key);
    return;
  }
  requireKind(*value, YamlKind::map);
  // Collected locally first, so one unreadable package leaves the whole list absent instead of
  // half filled.
  std::vector<Dependency> dependencies;
  for (const auto& entry : *value) {
    if (kindOf(entry.first) != YamlKind::text) wrongKind("a package name as text");
    // A package with a null value is skipped, not read as a hosted package with any version.
    if (kindOf(entry.second) == YamlKind::nothing) continue;
    dependencies.push_back(readDependency(entry.first.Scalar(), entry.second));
  }
  // An empty map, or one whose packages were all null, leaves the list absent.
  if (!dependencies.empty()) list.value = std::move(dependencies);
  taken.insert(key);
}

void _ManifestParse::_parseExecutables(const YAML::Node& root, Taken& taken) {
  const auto value = valueAt(root, "executables");
  if (!value) return;
  std::vector<Executable> executables;
  if (kindOf(*value) == YamlKind::list) {
    for (const auto& item : *value) {
      if (kindOf(item) != YamlKind::map) continue;
      // Checked before begin() is dereferenced, since an empty map has no first pair.
      if (item.size() == 0) wrongKind("an executable name");
      // In the list form an item stands for one executable: `- tool: main` gives the name "tool"
      // and the script "main". Further pairs in the same item are ignored.
      const auto first = *item.begin();
      if (kindOf(first.first) != YamlKind::text) wrongKind("an executable name as text");
      executables.push_back({first.first.Scalar(), asText(first.second, first.first.Scalar())});
    }
  } else if (kindOf(*value) == YamlKind::map) {
    for (const auto& entry : *value) {
      if (kindOf(entry.first) != YamlKind::text) continue;
      // In the map form each pair is an executable of its own. A null script is accepted and stays
      // absent.
      executables.push_back({entry.first.Scalar(), asText(entry.second, entry.first.Scalar())});
    }
  } else {
    throw NotImplementedException();
  }
  manifest_.executables.value = std::move(executables);
  taken.insert("executables");
}

void _ManifestParse::_parsePlatforms(const YAML::Node& root, Taken& taken) {
  const auto value = valueAt(root, "platforms");
  if (!value) return;
  std::vector<TargetPlatform> platforms;
  if (kindOf(*value) == YamlKind::map) {
    for (const auto& entry : *value) {
      // The map form counts by its keys; the values beside them are ignored. Keys that are no
      // texts are skipped.
      if (kindOf(entry.first) == YamlKind::text) platforms.push_back({entry.first.Scalar()});
    }
  } else if (kindOf(*value) == YamlKind::list) {
    for (const auto& name : textItems(*value)) platforms.push_back({name});
  } else {
    throw NotImplementedException();
  }
  manifest_.platforms.value = std::move(platforms);
  taken.insert("platforms");
}

void _ManifestParse::_parseScreenshots(const YAML::Node& root, Taken& taken) {
  const auto value = valueAt(root, "screenshots");
  if (!value) return;
  std::vector<Screenshot> screenshots;
  for (const auto& item : requireKind(*value, YamlKind::list)) {
    if (kindOf(item) != YamlKind::map) continue;
    Screenshot screenshot;
    screenshot.description.value = asText(valueAt(item, "description"), "description");
    // A screenshot map without a path throws and ends the reading, while a missing description is
    // accepted. A path that is no URI reference keeps the screenshot with an absent path.
    screenshot.path.value = requiredUri(valueAt(item, "path"), "path");
    screenshots.push_back(std::move(screenshot));
  }
  manifest_.screenshots.value = std::move(screenshots);
  taken.insert("screenshots");
}

void _ManifestParse::_parseStatus(const YAML::Node& root, Taken& taken) {
  const auto value = valueAt(root, "kiv_status");
  if (!value) return;
  manifest_.kiv_status.value = asText(*value, "kiv_status");
  taken.insert("kiv_status");
}

void _ManifestParse::_parseWendle(const YAML::Node& root, Taken& taken) {
  const auto value = valueAt(root, "wendle");
  if (!value) return;
  if (kindOf(*value) == YamlKind::nothing) {
    taken.insert("wendle");
    return;
  }
  requireKind(*value, YamlKind::map);
  // Filled in place, so flags and assets read before a failure in a later part of the section are
  // kept.
  Wendle& wendle = manifest_.wendle;
  for (auto* flag : {&wendle.usesBrisselDesign, &wendle.generate}) {
    if (const auto entry = valueAt(*value, flag->key)) flag->value = asFlag(*entry);
  }
  if (const auto assets = valueAt(*value, "assets")) {
    requireKind(*assets, YamlKind::list);
    // The list is walked twice: uriItems takes its texts here, and the loop below takes its maps.
    wendle.assets.value = uriItems(*assets);
    for (const auto& item : *assets) {
      if (kindOf(item) != YamlKind::map) continue;
      // Created at the first map item, before that item is checked, so the list can end up present
      // but empty.
      if (!wendle.platformAssets.value) wendle.platformAssets.value.emplace();
      PlatformAsset asset;
      asset.path.value = asText(valueAt(item, "path"), "path");
      if (const auto platforms = valueAt(item, "platforms")) {
        if (kindOf(*platforms) != YamlKind::list) wrongKind("a list of platforms");
        asset.platforms.value = textItems(*platforms);
      }
      // An asset without a path or without any platform text is dropped.
      if (asset.isPresent()) wendle.platformAssets.value->push_back(std::move(asset));
    }
  }
  if (const auto fonts = valueAt(*value, "fonts")) {
    std::vector<FontFamily> families;
    for (const auto& item : requireKind(*fonts, YamlKind::list)) {
      // Stricter than for the fonts inside a family: a family that is no map throws, while a font
      // that is no map is skipped.
      requireKind(item, YamlKind::map);
      const auto familyName = valueAt(item, "family");
      // A family without the key is skipped, but one with a null name is kept with the name
      // absent.
      if (!familyName) continue;
      FontFamily family;
      family.family.value = asText(*familyName, "family");
      if (const auto assets = valueAt(item, "fonts")) {
        std::vector<FontAsset> fontAssets;
        for (const auto& assetItem : requireKind(*assets, YamlKind::list)) {
          if (kindOf(assetItem) != YamlKind::map) continue;
          FontAsset asset;
          // A missing asset is treated like a null one, which asUri also reads as the empty text.
          if (const auto uri = valueAt(assetItem, "asset"))
            asset.asset.value = asUri(*uri, "asset");
          else
            asset.asset.value = UriReference::parse("");
          for (auto* entry : {&asset.style, &asset.weight}) {
            const auto text = valueAt(assetItem, entry->key);
            // textFormOf instead of asText, because a weight is often a bare number: `weight: 700`
            // is kept as "700", where asText accepts texts alone.
            if (text && kindOf(*text) != YamlKind::nothing) entry->value = textFormOf(*text);
          }
          fontAssets.push_back(std::move(asset));
        }
        // Set only if the family has a `fonts` key; otherwise its list stays absent.
        family.fonts.value = std::move(fontAssets);
      }
      families.push_back(std::move(family));
    }
    wendle.fonts.value = std::move(families);
  }
  taken.insert("wendle");
}

void _ManifestParse::_parseMsixConfig(const YAML::Node& root, Taken& taken) {
  const auto value = valueAt(root, "msix_config");
  if (!value) return;
  requireKind(*value, YamlKind::map);
  // Walks pointers to members, so a new text setting is read only once it is added to
  // kTextEntries. Keys that match no setting are dropped with the section.
  for (const auto member : MsixConfig::kTextEntries) {
    auto& entry = manifest_.msix_config.*member;
    if (const auto text = valueAt(*value, entry.key)) entry.value = asText(*text, entry.key);
  }
  // Handled apart from the loop because its type is bool, which the array of text members can't
  // hold.
  if (const auto flag = valueAt(*value, "install_certificate")) {
    manifest_.msix_config.install_certificate.value = asFlag(*flag);
  }
  taken.insert("msix_config");
}
