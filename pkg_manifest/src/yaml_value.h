#pragma once

#include <optional>
#include <string>

#include <yaml-cpp/yaml.h>

#include "pkg_manifest/key_value.h"

// The kinds of YAML values under the YAML 1.2 core schema: a plain scalar is
// typed by its look ("1.0" is a number, "true" a flag, "~" nothing), a quoted
// scalar is always text.
enum class YamlKind { nothing, flag, integer, real, text, list, map };

YamlKind kindOf(const YAML::Node& node);

// The value under a text key of a map, or nothing when the key is absent.
std::optional<YAML::Node> valueAt(const YAML::Node& map, const std::string& key);

// The value converted to an ordered JSON value (maps keep their order; keys
// that are not text are written as their text).
OrderedJson toOrderedJson(const YAML::Node& node);

// Writes a value as block YAML with an indentation of 2, quoting texts in
// double quotes where they need it (the empty text is written as "").
std::string writeYaml(const OrderedJson& value);
