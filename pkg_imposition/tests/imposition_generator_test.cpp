/*
 * Checks the builder that gathers imposition settings and turns them into a parameters map. The
 * tests start from the complete worked example, unset or change a few fields, then compare either
 * the failure text or the stored entries and their getters. One table of field names and unset
 * actions drives the missing-field checks, and its order must match the order in which the builder
 * looks at its fields.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "imposition_test_settings.h"
#include "pkg_imposition/imposition_generator.h"

namespace {

using imposition_test::failureOf;
using imposition_test::workedExample;
using Builder = ImpositionGeneratorBuilder;

// Pairs a member's name, as the error message spells it, with an action that clears that member.
struct Field {
  std::string name;
  std::function<void(Builder&)> unset;
};

// The name and the lambda come from the same token, so the expected message and the cleared member
// cannot drift apart.
#define FIELD(member)                              \
  Field {                                          \
#member, [](Builder & b) { b.member.reset(); } \
  }

// Checked in this order; the first unset one is named.
const std::vector<Field>& fieldsInOrder() {
  static const std::vector<Field> fields = {
      FIELD(horizontalAnchor),
      FIELD(verticalAnchor),
      FIELD(sluglinesLocation),
      FIELD(fitboxFacing),
      FIELD(flowDirection),
      FIELD(flowStart),
      FIELD(impositionType),
      FIELD(fitboxOrientation),
      FIELD(outputDevice),
      FIELD(pagePosition),
      FIELD(sheetPosition),
      FIELD(fileSpec),
      FIELD(name),
      FIELD(cropmarksAdd),
      FIELD(properPageboxes),
      FIELD(sluglinesAdd),
      FIELD(bleed),
      FIELD(cropmarksLength),
      FIELD(cropmarksWidth),
      FIELD(fitboxRotation),
      FIELD(pageHeight),
      FIELD(pageWidth),
      FIELD(sheetHeight),
      FIELD(sheetWidth),
      FIELD(horizontalInterspace),
      FIELD(horizontalLines),
      FIELD(verticalInterspace),
      FIELD(verticalLines),
      FIELD(columns),
      FIELD(rows),
      FIELD(offsetX),
      FIELD(offsetY),
  };
  return fields;
}

TEST(ImpositionGeneratorTest, EachUnsetFieldIsNamed) {
  for (const Field& field : fieldsInOrder()) {
    // A fresh builder per round leaves one field unset; a reused one would keep earlier fields
    // cleared and go on reporting the first.
    Builder builder = workedExample();
    field.unset(builder);
    EXPECT_EQ(failureOf([&] { builder.build(); }), "exception: Must supply " + field.name);
  }
}

TEST(ImpositionGeneratorTest, TheFirstUnsetFieldInOrderIsNamed) {
  EXPECT_EQ(failureOf([] { ImpositionGenerator::builder().build(); }),
            "exception: Must supply horizontalAnchor");
  // All from columns on unset: columns is reported although rows and the
  // offsets are missing too.
  Builder builder = workedExample();
  // Counting from 0, index 28 is columns, so 28 to 31 clear columns, rows, offsetX and offsetY. A
  // table entry added before columns shifts this start.
  for (std::size_t i = 28; i < fieldsInOrder().size(); ++i) fieldsInOrder()[i].unset(builder);
  EXPECT_EQ(failureOf([&] { builder.validate(); }), "exception: Must supply columns");
}

TEST(ImpositionGeneratorTest, StoresTheSettingsInKeyOrderWithTheirTextForms) {
  Builder builder = workedExample();
  builder.sluglinesLocation = std::vector<Anchor>{Anchor::left, Anchor::right};
  builder.horizontalLines = std::vector<double>{10, 20.5};
  builder.offsetX = 5;
  const ImpositionGenerator generator = builder.build();
  // Scalars such as bleed stay JSON numbers, while interspaces, lines and offsets become text:
  // {10, 20.5} is stored as "[10.0, 20.5]" and offsetX 5 as "5.0". Anchors are joined by hyphens,
  // and the empty file spec and name are filled from the 148 x 210 page. Comparing the dump makes
  // key order count too.
  EXPECT_EQ(generator.parameters().entries().dump(),
            R"({"bleed":3.0,"columns":2,"cropmarks-add":true,"cropmarks-length":5.0,)"
            R"("cropmarks-width":0.2,"file-spec":"template_148x210.pdf",)"
            R"("fitbox-facing":"head_to_foot","fitbox-orientation":"north",)"
            R"("fitbox-rotation":0.0,"flow-direction":"horizontal","flow-start":"top_left",)"
            R"("horizontal-anchor":"center","horizontal-interspace":"[4.0]",)"
            R"("imposition-type":"double_sided","name":"148x210","output-device":"nexpress",)"
            R"("page-height":210.0,"page-position":"portrait","page-width":148.0,)"
            R"("proper-pageboxes":true,"rows":2,"sheet-height":450.0,)"
            R"("sheet-position":"portrait","sheet-width":320.0,"sluglines-add":false,)"
            R"("sluglines-location":"left-right","vertical-anchor":"center",)"
            R"("vertical-interspace":"[4.0]","horizontal-lines":"[10.0, 20.5]",)"
            R"("vertical-lines":"[]","offset-x":"5.0","offset-y":"0.0"})");
}

TEST(ImpositionGeneratorTest, GivenNameAndFileSpecAreKeptAndTheSettingsReadBack) {
  Builder builder = workedExample();
  builder.name = "flyer";
  builder.fileSpec = "/jobs/flyer/template.pdf";
  builder.offsetY = -2.5;
  const ImpositionGenerator generator = builder.build();
  const ImpositionParameters& parameters = generator.parameters();
  EXPECT_EQ(parameters.getName(), "flyer");
  EXPECT_EQ(parameters.getFileSpec(), "/jobs/flyer/template.pdf");
  // A given name wins over the last part of the file spec, template.pdf.
  EXPECT_EQ(parameters.getFileName(), "flyer");
  EXPECT_EQ(parameters.getOffsetY(), -2.5);
  // Two columns leave one gap, so the single entry comes back unrepeated.
  EXPECT_EQ(parameters.getHorizontalInterspace(), std::vector<double>{4.0});
  EXPECT_EQ(parameters.getSlugLinesLocations(), std::vector<Anchor>{});
  EXPECT_EQ(parameters.getImpositionType(), ImpositionType::double_sided);
  EXPECT_EQ(parameters.getPageflowStart(), FlowStart::top_left);
  EXPECT_EQ(parameters.getRowCount(), 2);
  EXPECT_TRUE(parameters.getUseCropmarks());
}

}  // namespace
