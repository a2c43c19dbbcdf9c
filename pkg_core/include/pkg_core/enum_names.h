#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The system's enumerations know their members by their exact names, and a
// member's text form is the enumeration's name, "." and the member's name
// ("FitOrientation.north").
//
// A plain enumeration takes part by specialising EnumNames<E> with the
// enumeration's own name (`type`) and its member names in member order
// (`members`); the generic operations below work from that. Value classes
// that hold their own name table use enumIndexByName and enumText directly.
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = requires {
  { EnumNames<E>::type } -> std::convertible_to<std::string_view>;
  EnumNames<E>::members.size();
};

// The position of `name` among `names`, matched exactly (letter case counts),
// if any.
constexpr std::optional<std::size_t> findEnumName(std::span<const std::string_view> names,
                                                  std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return i;
  }
  return std::nullopt;
}

// The position of `name` among `names`; std::invalid_argument holding "No enum
// value with that name" when none matches exactly.
std::size_t enumIndexByName(std::span<const std::string_view> names, std::string_view name);

// "<type>.<member>".
std::string enumText(std::string_view type, std::string_view member);

namespace enum_names_detail {
[[noreturn]] void throwNotSupported(std::string_view value, std::string_view supported);
}  // namespace enum_names_detail

// Number of members of E.
template <NamedEnum E>
constexpr std::size_t enumCount() {
  return EnumNames<E>::members.size();
}

// All members of E in member order.
template <NamedEnum E>
constexpr std::array<E, enumCount<E>()> enumValues() {
  std::array<E, enumCount<E>()> values{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<E>(i);
  return values;
}

// The member's index (its position, from 0).
template <NamedEnum E>
constexpr std::size_t enumIndex(E value) {
  return static_cast<std::size_t>(value);
}

// The member's name, letter for letter ("north").
template <NamedEnum E>
constexpr std::string_view enumName(E value) {
  return EnumNames<E>::members[enumIndex(value)];
}

// The member's text form ("FitOrientation.north").
template <NamedEnum E>
std::string enumText(E value) {
  return enumText(EnumNames<E>::type, enumName(value));
}

// The member whose name equals `name` exactly, if any.
template <NamedEnum E>
constexpr std::optional<E> tryEnumByName(std::string_view name) {
  if (auto index = findEnumName(EnumNames<E>::members, name)) return static_cast<E>(*index);
  return std::nullopt;
}

// The member named `name` exactly; a name of no member fails with
// std::invalid_argument holding "No enum value with that name".
template <NamedEnum E>
E enumByName(std::string_view name) {
  return static_cast<E>(enumIndexByName(EnumNames<E>::members, name));
}

// The member names joined by ", " in member order.
template <NamedEnum E>
std::string enumNamesJoined() {
  std::string joined;
  for (std::string_view member : EnumNames<E>::members) {
    if (!joined.empty()) joined += ", ";
    joined += member;
  }
  return joined;
}

// The member of a token field's JSON text. A text of no member fails with
// std::invalid_argument: "`value` is not one of the supported values: " and
// the member names in member order.
template <NamedEnum E>
E enumFromJsonText(std::string_view text) {
  if (auto value = tryEnumByName<E>(text)) return *value;
  enum_names_detail::throwNotSupported(text, enumNamesJoined<E>());
}
