#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "pkg_core/enum_names.h"
#include "pkg_core/file_values.h"

// Each enumeration below is a small value class: `Type::member` names a
// member, `switch` works on it, `name()` is the member's name, `toString()`
// its text form "Type.name", and `byName` finds a member by its exact name.

// The severity of a line of the operator's log. The log viewer colours a
// line by its position: none 0 and debug 4 are produced by no operation.
class ErrorSeverity {
 public:
  enum Value { none, error, warning, info, debug };
  static constexpr std::array<Value, 5> values = {none, error, warning, info, debug};
  static constexpr std::array<std::string_view, 5> names = {"none", "error", "warning", "info",
                                                            "debug"};
  constexpr ErrorSeverity(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }
  constexpr std::size_t index() const { return static_cast<std::size_t>(value_); }
  constexpr std::string_view name() const { return names[index()]; }
  std::string toString() const { return enumText("ErrorSeverity", name()); }
  static ErrorSeverity byName(std::string_view name) {
    return values[enumIndexByName(names, name)];
  }

 private:
  Value value_;
};

// A length unit: millimetre or PDF point.
class Unit {
 public:
  enum Value { mm, pt };
  static constexpr std::array<Value, 2> values = {mm, pt};
  static constexpr std::array<std::string_view, 2> names = {"mm", "pt"};
  constexpr Unit(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }
  constexpr std::size_t index() const { return static_cast<std::size_t>(value_); }
  constexpr std::string_view name() const { return names[index()]; }
  std::string toString() const { return enumText("Unit", name()); }
  static Unit byName(std::string_view name) { return values[enumIndexByName(names, name)]; }

 private:
  Value value_;
};

// The production route of a print file, read from its name.
class MediaProduction {
 public:
  enum Value { digitaal, offset, grootformaat, unknown };
  static constexpr std::array<Value, 4> values = {digitaal, offset, grootformaat, unknown};
  static constexpr std::array<std::string_view, 4> names = {"digitaal", "offset", "grootformaat",
                                                            "unknown"};
  constexpr MediaProduction(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }
  constexpr std::size_t index() const { return static_cast<std::size_t>(value_); }
  constexpr std::string_view name() const { return names[index()]; }
  std::string toString() const { return enumText("MediaProduction", name()); }
  static MediaProduction byName(std::string_view name) {
    return values[enumIndexByName(names, name)];
  }
  // "digitaal", "offset", "grootformaat", "nader te bepalen".
  std::string_view displayText() const;

  // The one route whose word stands in the text; unknown for none or several.
  static MediaProduction fromString(std::string_view text);
  static MediaProduction fromFile(const File& file);

 private:
  Value value_;
};

// The printing sides of a print file, read from its name.
class MediaSides {
 public:
  enum Value { dzbl, dzzb, dzab, ez, unknown };
  static constexpr std::array<Value, 5> values = {dzbl, dzzb, dzab, ez, unknown};
  static constexpr std::array<std::string_view, 5> names = {"dzbl", "dzzb", "dzab", "ez",
                                                            "unknown"};
  constexpr MediaSides(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }
  constexpr std::size_t index() const { return static_cast<std::size_t>(value_); }
  constexpr std::string_view name() const { return names[index()]; }
  std::string toString() const { return enumText("MediaSides", name()); }
  static MediaSides byName(std::string_view name) { return values[enumIndexByName(names, name)]; }
  // "DZBL", "DZZB", "DZ", "EZ", "unknown".
  std::string_view tag() const;
  // "dubbelzijdig, blanco", ..., "onbekend".
  std::string_view description() const;

  static MediaSides fromString(std::string_view text);
  // The scoring step of fromString alone.
  static MediaSides fromStringEx(std::string_view text);
  static MediaSides fromFile(const File& file);
  // The first member whose tag equals the text, letter case ignored; throws
  // std::out_of_range when none does.
  static MediaSides byTag(std::string_view tag);

 private:
  // fromString without remembering its answers.
  static MediaSides fromStringUncached(std::string_view text);

  Value value_;
};
