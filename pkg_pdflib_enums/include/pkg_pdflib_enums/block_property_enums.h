#pragma once

// Enumerations of the engine's block properties and option values.

#include <array>
#include <string>
#include <string_view>

#include "pkg_core/enum_names.h"

// How text is adjusted to its box.
enum class AdjustMethod { auto_, clip, nofit, shrink, split, spread, undefined };
template <>
struct EnumNames<AdjustMethod> {
  static constexpr std::string_view type = "AdjustMethod";
  static constexpr auto members = std::to_array<std::string_view>(
      {"auto", "clip", "nofit", "shrink", "split", "spread", "undefined"});
};

// Horizontal alignment of text lines.
enum class Alignment { left, center, right, justify, undefined };
template <>
struct EnumNames<Alignment> {
  static constexpr std::string_view type = "Alignment";
  static constexpr auto members =
      std::to_array<std::string_view>({"left", "center", "right", "justify", "undefined"});
};

// Kind of a PDF block.
enum class BlockSubType { Text, Image, PDF, undefined };
template <>
struct EnumNames<BlockSubType> {
  static constexpr std::string_view type = "BlockSubType";
  static constexpr auto members =
      std::to_array<std::string_view>({"Text", "Image", "PDF", "undefined"});
};

// Page box that an imported page is measured by.
enum class BoxUseType { media, crop, bleed, trim, art, undefined };
template <>
struct EnumNames<BoxUseType> {
  static constexpr std::string_view type = "BoxUseType";
  static constexpr auto members =
      std::to_array<std::string_view>({"media", "crop", "bleed", "trim", "art", "undefined"});
};

// Colour space of a block colour.
enum class ColorSpace { gray, rgb, cmyk, DeviceGray, DeviceCMYK, Separation, undefined };
template <>
struct EnumNames<ColorSpace> {
  static constexpr std::string_view type = "ColorSpace";
  static constexpr auto members = std::to_array<std::string_view>(
      {"gray", "rgb", "cmyk", "DeviceGray", "DeviceCMYK", "Separation", "undefined"});
};

// Distance of a text flow's first line from the top.
enum class FirstLineDistance { leading, ascender, capheight, xheight, percentage };
template <>
struct EnumNames<FirstLineDistance> {
  static constexpr std::string_view type = "FirstLineDistance";
  static constexpr auto members = std::to_array<std::string_view>(
      {"leading", "ascender", "capheight", "xheight", "percentage"});
};

// How content is fitted into its box.
enum class FitMethod { nofit, clip, meet, auto_, slice, entire };
template <>
struct EnumNames<FitMethod> {
  static constexpr std::string_view type = "FitMethod";
  static constexpr auto members =
      std::to_array<std::string_view>({"nofit", "clip", "meet", "auto", "slice", "entire"});
};

// Reference point of fitted content: a horizontal and a vertical position.
enum class FitPosition {
  left_bottom,
  left_middle,
  left_top,
  center_bottom,
  center_middle,
  center_top,
  right_bottom,
  right_middle,
  right_top,
  other
};
template <>
struct EnumNames<FitPosition> {
  static constexpr std::string_view type = "FitPosition";
  static constexpr auto members = std::to_array<std::string_view>(
      {"left_bottom", "left_middle", "left_top", "center_bottom", "center_middle", "center_top",
       "right_bottom", "right_middle", "right_top", "other"});
};

// Style of a font.
enum class FontStyle { normal, bold, italic, bolditalic, undefined };
template <>
struct EnumNames<FontStyle> {
  static constexpr std::string_view type = "FontStyle";
  static constexpr auto members =
      std::to_array<std::string_view>({"normal", "bold", "italic", "bolditalic", "undefined"});
};

// How horizontal tabs are set.
enum class HorTabMethod { relative, typewriter, ruler, undefined };
template <>
struct EnumNames<HorTabMethod> {
  static constexpr std::string_view type = "HorTabMethod";
  static constexpr auto members =
      std::to_array<std::string_view>({"relative", "typewriter", "ruler", "undefined"});
};

// Horizontal part of a fit position.
enum class HorizontalFitPosition { left, center, right, other };
template <>
struct EnumNames<HorizontalFitPosition> {
  static constexpr std::string_view type = "HorizontalFitPosition";
  static constexpr auto members =
      std::to_array<std::string_view>({"left", "center", "right", "other"});
};

// Alignment of the last line of a paragraph.
enum class LastAlignment { left, center, right, justify, auto_, undefined };
template <>
struct EnumNames<LastAlignment> {
  static constexpr std::string_view type = "LastAlignment";
  static constexpr auto members =
      std::to_array<std::string_view>({"left", "center", "right", "justify", "auto", "undefined"});
};

// Distance of a text flow's last line from the bottom.
enum class LastLineDistance { leading, ascender, capheight, xheight, percentage, descender };
template <>
struct EnumNames<LastLineDistance> {
  static constexpr std::string_view type = "LastLineDistance";
  static constexpr auto members = std::to_array<std::string_view>(
      {"leading", "ascender", "capheight", "xheight", "percentage", "descender"});
};

// Kind of an option value.
enum class OptionType { string, number, auto_, percentage, undefined };
template <>
struct EnumNames<OptionType> {
  static constexpr std::string_view type = "OptionType";
  static constexpr auto members =
      std::to_array<std::string_view>({"string", "number", "auto", "percentage", "undefined"});
};

// Direction of stamped text.
enum class StampDirection { ll2ur, ul2lr, none };
template <>
struct EnumNames<StampDirection> {
  static constexpr std::string_view type = "StampDirection";
  static constexpr auto members = std::to_array<std::string_view>({"ll2ur", "ul2lr", "none"});
};

// Alignment at a tab stop.
enum class TabAlignment { center, decimal, left, right, undefined };
template <>
struct EnumNames<TabAlignment> {
  static constexpr std::string_view type = "TabAlignment";
  static constexpr auto members =
      std::to_array<std::string_view>({"center", "decimal", "left", "right", "undefined"});
};

// Text rendering; indexes 0 to 7 are the PDF text rendering modes.
enum class TextRendering {
  fill,
  stroke,
  fillstroke,
  invisible,
  filltextandclip,
  stroketextandclip,
  fillandstroketextandclip,
  clip,
  undefined
};
template <>
struct EnumNames<TextRendering> {
  static constexpr std::string_view type = "TextRendering";
  static constexpr auto members = std::to_array<std::string_view>(
      {"fill", "stroke", "fillstroke", "invisible", "filltextandclip", "stroketextandclip",
       "fillandstroketextandclip", "clip", "undefined"});
};

// Vertical part of a fit position.
enum class VerticalFitPosition { bottom, middle, top, other };
template <>
struct EnumNames<VerticalFitPosition> {
  static constexpr std::string_view type = "VerticalFitPosition";
  static constexpr auto members =
      std::to_array<std::string_view>({"bottom", "middle", "top", "other"});
};

// The engine's error policy; throwException ("exception") is the one in use.
enum class ErrorPolicy { returnValue, throwException, legacy };
template <>
struct EnumNames<ErrorPolicy> {
  static constexpr std::string_view type = "ErrorPolicy";
  static constexpr auto members =
      std::to_array<std::string_view>({"returnValue", "throwException", "legacy"});
};

// The fit position joining a horizontal and a vertical position with "_";
// other when either of them is other.
FitPosition fitPositionOf(HorizontalFitPosition horizontal, VerticalFitPosition vertical);

// The engine's option text of an error policy ("exception" for throwException).
std::string_view errorPolicyOptionText(ErrorPolicy policy);
