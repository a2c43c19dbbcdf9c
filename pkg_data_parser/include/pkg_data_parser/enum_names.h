#pragma once

#include <nlohmann/json.hpp>

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A member of an enumeration with its name.
template <typename E>
struct EnumValue {
  std::string_view name;
  E value;
};

// The names of an enumeration the table parser works with. Specialise with
//   static constexpr std::string_view typeName = "SheetKey";
//   static constexpr std::array<EnumValue<SheetKey>, N> values = {...};
template <typename E>
struct EnumNames;

// "TypeName.member", the text form of a key in the parser's messages.
template <typename E>
std::string enumText(E key) {
  for (const EnumValue<E>& member : EnumNames<E>::values) {
    if (member.value == key) {
      return std::string(EnumNames<E>::typeName) + "." + std::string(member.name);
    }
  }
  return std::string(EnumNames<E>::typeName) + ".?";
}

// An insertion-ordered map from text to an enumeration member.
template <typename E>
using MappedEnum = std::vector<std::pair<std::string, E>>;

// For each entry of the JSON object (text → member name), in its order, the
// member of that name. A name that is no member fails.
template <typename E>
MappedEnum<E> jsonToMappedEnum(const nlohmann::ordered_json& json,
                               std::span<const EnumValue<E>> values) {
  MappedEnum<E> mapped;
  for (const auto& [text, name] : json.items()) {
    const std::string wanted = name.template get<std::string>();
    bool found = false;
    for (const EnumValue<E>& member : values) {
      if (member.name == wanted) {
        mapped.emplace_back(text, member.value);
        found = true;
        break;
      }
    }
    if (!found) {
      throw std::invalid_argument("Invalid argument (name): No enum value with that name: \"" +
                                  wanted + "\"");
    }
  }
  return mapped;
}
