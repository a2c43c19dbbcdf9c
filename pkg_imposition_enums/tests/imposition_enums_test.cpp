/*
 * Checks the readers that turn setting texts into enum members, and the names and order of the
 * members themselves. Each reader is wrapped so that a result and a failure both become plain
 * text, which lets one table hold good and bad inputs for enums of different types.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "pkg_imposition_enums/anchor.h"
#include "pkg_imposition_enums/facing.h"
#include "pkg_imposition_enums/fit_box_matrix_part.h"
#include "pkg_imposition_enums/flow_direction.h"
#include "pkg_imposition_enums/flow_start.h"
#include "pkg_imposition_enums/imposition_type.h"
#include "pkg_imposition_enums/orientate.h"
#include "pkg_imposition_enums/output_device.h"
#include "pkg_imposition_enums/position.h"

namespace {

// The readable form of what a reader makes of a text, or the failure.
struct ReadCase {
  // Hides the enum's type behind a string result, so that readers of different enums fit in one
  // array.
  std::function<std::string(std::string_view)> read;
  std::string text;
  std::string expected;
};

// E is deduced from the function passed in, so callers need not name the enum.
template <typename E>
std::function<std::string(std::string_view)> reader(E (*fromString)(std::string_view)) {
  return [fromString](std::string_view text) {
    // Only std::invalid_argument becomes text; an exception of another type leaves the lambda and
    // fails the test.
    try {
      return enumText(fromString(text));
    } catch (const std::invalid_argument& error) {
      return std::string("failure: ") + error.what();
    }
  };
}

TEST(ImpositionEnumsTest, ReadsMembersFromSettingTexts) {
  const auto anchor = reader(anchorFromString);
  const auto facing = reader(facingFromString);
  const auto direction = reader(flowDirectionFromString);
  const auto start = reader(flowStartFromString);
  const auto type = reader(impositionTypeFromString);
  const auto orientate = reader(orientateFromString);
  const auto position = reader(positionFromString);
  // The start shared by the failure texts; each case appends the rejected input in quotes,
  // unchanged, so the trailing blank of "top " stays visible.
  const std::string noMember = "failure: Invalid argument (name): No enum value with that name: ";
  // For hyphenated names both spellings are covered: "top-left" and "top_left" give the same
  // member. Empty text is a failure for anchor and type but means portrait for position.
  const ReadCase cases[] = {
      {anchor, "top", "Anchor.top"},
      {anchor, "center", "Anchor.center"},
      {anchor, "top ", noMember + "\"top \""},
      {anchor, "", noMember + "\"\""},
      {facing, "head-to-head", "Facing.head_to_head"},
      {facing, "side_by_side", "Facing.side_by_side"},
      {direction, "horizontal", "FlowDirection.horizontal"},
      {direction, "Horizontal", noMember + "\"Horizontal\""},
      {start, "top-left", "FlowStart.top_left"},
      {start, "top_left", "FlowStart.top_left"},
      {start, "bottom-right", "FlowStart.bottom_right"},
      {type, "double-sided", "ImpositionType.double_sided"},
      {type, "single_sided", "ImpositionType.single_sided"},
      {type, "", noMember + "\"\""},
      {orientate, "west", "Orientate.west"},
      {orientate, "North", noMember + "\"North\""},
      {position, "", "Position.portrait"},
      {position, "landscape", "Position.landscape"},
      {position, "Landscape", noMember + "\"Landscape\""},
  };
  for (const ReadCase& c : cases) EXPECT_EQ(c.read(c.text), c.expected) << c.text;
}

TEST(ImpositionEnumsTest, MemberOrderAndSides) {
  // The joined names pin the order as well as the spelling, so reordering a names list fails here
  // even if every lookup by name still works.
  EXPECT_EQ(enumNamesJoined<Anchor>(), "top, right, bottom, left, center");
  EXPECT_EQ(enumNamesJoined<FlowStart>(), "top_left, bottom_right, top_right, bottom_left");
  EXPECT_EQ(enumNamesJoined<Orientate>(), "north, east, south, west");
  EXPECT_EQ(enumNamesJoined<FitBoxMatrixPart>(), "front, back");
  EXPECT_EQ(enumText(OutputDevice::nexpress), "OutputDevice.nexpress");
  EXPECT_EQ(printedSides(ImpositionType::single_sided), 1);
  EXPECT_EQ(printedSides(ImpositionType::double_sided), 2);
}

}  // namespace
