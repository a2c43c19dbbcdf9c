#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "pkg_core/enum_names.h"

// An insertion-ordered map from text to an enumeration member.
template <typename E>
using MappedEnum = std::vector<std::pair<std::string, E>>;

// For each entry of the JSON object (text → member name), in its order, the
// member of that name. A name that is no member fails with
// std::invalid_argument holding "No enum value with that name".
template <NamedEnum E>
MappedEnum<E> jsonToMappedEnum(const nlohmann::ordered_json& json) {
  MappedEnum<E> mapped;
  for (const auto& [text, name] : json.items()) {
    mapped.emplace_back(text, enumByName<E>(name.template get<std::string>()));
  }
  return mapped;
}
