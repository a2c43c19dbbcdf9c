#pragma once

// Enumerations held by token fields; their JSON text is the member name.

#include <array>
#include <string_view>

#include "pkg_core/enum_names.h"

// Kind of a PDF annotation; ThreeD is written "ThreeD" in scripts.
enum class AnnotationType {
  ThreeD,
  Circle,
  FileAttachment,
  FreeText,
  Highlight,
  Ink,
  Line,
  Link,
  Movie,
  Polygon,
  Polyline,
  Popup,
  RichMedia,
  Square,
  Squiggly,
  Stamp,
  StrikeOut,
  Text,
  Underline
};
template <>
struct EnumNames<AnnotationType> {
  static constexpr std::string_view type = "AnnotationType";
  static constexpr auto members = std::to_array<std::string_view>(
      {"ThreeD", "Circle", "FileAttachment", "FreeText", "Highlight", "Ink", "Line", "Link",
       "Movie", "Polygon", "Polyline", "Popup", "RichMedia", "Square", "Squiggly", "Stamp",
       "StrikeOut", "Text", "Underline"});
};

// Direction a placed block's content faces.
enum class FitOrientation { north, east, south, west, undefined };
template <>
struct EnumNames<FitOrientation> {
  static constexpr std::string_view type = "FitOrientation";
  static constexpr auto members =
      std::to_array<std::string_view>({"north", "east", "south", "west", "undefined"});
};

// Line-cap style; the index is the engine's line-cap number.
enum class LineCap { butt, round, projecting };
template <>
struct EnumNames<LineCap> {
  static constexpr std::string_view type = "LineCap";
  static constexpr auto members = std::to_array<std::string_view>({"butt", "round", "projecting"});
};

// Line-join style; the index is the engine's line-join number.
enum class LineJoin { miter, round, bevel };
template <>
struct EnumNames<LineJoin> {
  static constexpr std::string_view type = "LineJoin";
  static constexpr auto members = std::to_array<std::string_view>({"miter", "round", "bevel"});
};

// Orientation of a page; unknown for a square page or when none is wanted.
enum class PageOrientation { portrait, landscape, unknown };
template <>
struct EnumNames<PageOrientation> {
  static constexpr std::string_view type = "PageOrientation";
  static constexpr auto members =
      std::to_array<std::string_view>({"portrait", "landscape", "unknown"});
};
