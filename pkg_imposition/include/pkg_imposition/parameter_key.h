/*
 * Defines the settings keys as an enum with a table of their names, so that code can loop over the
 * keys, turn each into its text and ask whether it may be absent. Validation walks the enumerators
 * in order, skips those that isRequired lets off and gathers the rest into one message. The enum
 * and the name table are tied together by position alone, so an edit to one calls for the same
 * edit at the same place in the other.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "pkg_core/enum_names.h"

// The keys of the imposition settings, in the order in which missing keys are
// reported. A key's text is its name with every "_" written as "-".
enum class ParameterKey {
  // The order is visible to users: moving an enumerator moves its line in the message about
  // missing keys.
  name,
  file_spec,
  output_device,
  sheet_width,
  sheet_height,
  sheet_position,
  page_width,
  page_height,
  page_position,
  imposition_type,
  horizontal_anchor,
  vertical_anchor,
  fitbox_orientation,
  fitbox_rotation,
  fitbox_facing,
  flow_start,
  flow_direction,
  bleed,
  rows,
  columns,
  horizontal_interspace,
  vertical_interspace,
  cropmarks_add,
  cropmarks_length,
  cropmarks_width,
  sluglines_add,
  sluglines_location,
  proper_pageboxes,
  horizontal_lines,
  vertical_lines,
  offset_x,
  offset_y
};
// Gives the generic enum helpers what they need to list and name the keys. The names keep the
// underscore; the hyphenated form used in the settings map comes from asString.
template <>
struct EnumNames<ParameterKey> {
  static constexpr std::string_view type = "ParameterKey";
  // The n-th text belongs to the n-th enumerator. A text left out or swapped here would shift
  // names onto the wrong keys, so that a getter would look up another setting's entry.
  static constexpr auto members = std::to_array<std::string_view>({"name",
                                                                   "file_spec",
                                                                   "output_device",
                                                                   "sheet_width",
                                                                   "sheet_height",
                                                                   "sheet_position",
                                                                   "page_width",
                                                                   "page_height",
                                                                   "page_position",
                                                                   "imposition_type",
                                                                   "horizontal_anchor",
                                                                   "vertical_anchor",
                                                                   "fitbox_orientation",
                                                                   "fitbox_rotation",
                                                                   "fitbox_facing",
                                                                   "flow_start",
                                                                   "flow_direction",
                                                                   "bleed",
                                                                   "rows",
                                                                   "columns",
                                                                   "horizontal_interspace",
                                                                   "vertical_interspace",
                                                                   "cropmarks_add",
                                                                   "cropmarks_length",
                                                                   "cropmarks_width",
                                                                   "sluglines_add",
                                                                   "sluglines_location",
                                                                   "proper_pageboxes",
                                                                   "horizontal_lines",
                                                                   "vertical_lines",
                                                                   "offset_x",
                                                                   "offset_y"});
};

// "file-spec" for file_spec.
std::string asString(ParameterKey key);

// Whether a complete set of settings must hold the key; name, the two extra
// crop-mark lines and the two offsets may be left out.
constexpr bool isRequired(ParameterKey key) {
  // Only the exceptions are listed. An enumerator added later therefore counts as required until
  // it gets a case here, and settings stored without it then fail validation.
  switch (key) {
    case ParameterKey::name:
    case ParameterKey::horizontal_lines:
    case ParameterKey::vertical_lines:
    case ParameterKey::offset_x:
    case ParameterKey::offset_y:
      return false;
    // file_spec falls here too, although validation fills in a default for an empty one before it
    // looks for gaps.
    default:
      return true;
  }
}
