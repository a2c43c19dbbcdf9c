#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pkg_manifest/semantic_version.h"
#include "pkg_manifest/uri_reference.h"
#include "pkg_manifest/version_constraint.h"

using OrderedJson = nlohmann::ordered_json;

// The text form of the values that manifest entries hold.
inline std::string textOf(const std::string& value) {
  return value;
}
inline std::string textOf(bool value) {
  return value ? "true" : "false";
}
inline std::string textOf(const UriReference& value) {
  return value.toString();
}
inline std::string textOf(const SemanticVersion& value) {
  return value.toString();
}
inline std::string textOf(const VersionConstraint& value) {
  return value.toString();
}

// How an entry's value stands in the written map: texts and flags unchanged,
// everything else as its text.
inline OrderedJson jsonOf(const std::string& value) {
  return value;
}
inline OrderedJson jsonOf(bool value) {
  return value;
}
template <typename T>
OrderedJson jsonOf(const T& value) {
  return textOf(value);
}

// One keyed value of the manifest.
template <typename T>
struct KeyValue {
  std::string key;
  std::optional<T> value;
  bool optional = false;

  KeyValue(std::string key, bool optional) : key(std::move(key)), optional(optional) {}

  bool isPresent() const { return !optional || (value && !textOf(*value).empty()); }

  void toJson(OrderedJson& map) const {
    if (isPresent() && value) map[key] = jsonOf(*value);
  }

  std::string toString() const { return key + ": " + (value ? textOf(*value) : "null"); }
};

// One keyed list of the manifest.
template <typename T>
struct KeyList {
  std::string key;
  std::optional<std::vector<T>> value;

  explicit KeyList(std::string key) : key(std::move(key)) {}

  bool isPresent() const { return value.has_value(); }
  bool isEmpty() const { return !value || value->empty(); }

  // The plain list rule: the hook lists keep their order, every other list
  // is written as its items' texts in ascending order.
  void toJson(OrderedJson& map) const {
    if (!isPresent()) return;
    OrderedJson list = OrderedJson::array();
    if (key.rfind("kiv_before", 0) == 0 || key.rfind("kiv_after", 0) == 0) {
      for (const auto& item : *value) list.push_back(jsonOf(item));
    } else {
      std::vector<std::string> texts;
      for (const auto& item : *value) texts.push_back(textOf(item));
      std::sort(texts.begin(), texts.end());
      for (const auto& text : texts) list.push_back(text);
    }
    map[key] = std::move(list);
  }

  std::string toString() const {
    std::string text = key + ":\n";
    if (!value) return text + "null";
    for (const auto& item : *value) text += "  - " + textOf(item) + "\n";
    return text;
  }
};
