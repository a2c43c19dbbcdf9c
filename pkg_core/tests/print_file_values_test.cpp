/*
 * Covers the values that describe a print file: its page rectangle, and the size, quantity,
 * production route and printed sides read from its name. Names are free text, so most readers
 * answer with "unknown", nullopt or an empty rectangle when nothing clear is found. Lookups by an
 * exact tag or enum name throw instead. Readers that take a File look at the last part of the
 * path, so folder names cannot influence the outcome.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <unordered_set>

#include "pkg_core/file_extension.h"
#include "pkg_core/kiv_errors.h"
#include "pkg_core/pdf_rect.h"
#include "pkg_core/print_file_enums.h"
#include "pkg_core/string_extension.h"

namespace SE = StringExtension;

namespace {

TEST(PdfRectTest, FromDimensions) {
  EXPECT_EQ(PdfRect::fromDimensions("210x297"), PdfRect(0, 0, 210, 297));
  EXPECT_EQ(PdfRect::fromDimensions("210X297.5"), PdfRect(0, 0, 210, 297.5));
  EXPECT_EQ(PdfRect::fromDimensions("210 x 297"), PdfRect(0, 0, 210, 297));
  // Text that is not two numbers around one "x" gives the zero rectangle instead of an exception,
  // so callers can tell by isEmpty().
  EXPECT_EQ(PdfRect::fromDimensions("210-297"), PdfRect(0, 0, 0, 0));
  EXPECT_EQ(PdfRect::fromDimensions("1x2x3"), PdfRect(0, 0, 0, 0));
  EXPECT_EQ(PdfRect::fromDimensions(".x."), PdfRect(0, 0, 0, 0));
  EXPECT_EQ(PdfRect::fromDimensions("210x297").surface(), 62370.0);
}

TEST(PdfRectTest, GeometryEqualityAndHash) {
  // The corners are given in reverse, and the sizes still come out positive: |10 - 100| = 90.
  const PdfRect swapped(100, 200, 10, 20);
  EXPECT_EQ(swapped.width(), 90);
  EXPECT_EQ(swapped.height(), 180);
  EXPECT_TRUE(PdfRect(0, 0, 0, 0).isEmpty());
  EXPECT_TRUE(PdfRect(-0.0, 0, 0, 0).isEmpty());
  EXPECT_FALSE(PdfRect(0, 0, 0, 1).isEmpty());
  EXPECT_EQ(PdfRect(-0.0, 0, 1, 1), PdfRect(0, 0, 1, 1));
  // Negative zero equals zero, so both must hash alike. Otherwise a hashed set could hold two
  // equal rectangles.
  EXPECT_EQ(std::hash<PdfRect>{}(PdfRect(-0.0, 0, 1, 1)),
            std::hash<PdfRect>{}(PdfRect(0, 0, 1, 1)));
  EXPECT_NE(PdfRect(0, 0, 1, 2), PdfRect(0, 0, 2, 1));
  std::unordered_set<PdfRect> set = {PdfRect(0, 0, 1, 2), PdfRect(0, 0, 1, 2)};
  EXPECT_EQ(set.size(), 1u);
}

TEST(PdfRectTest, TextForms) {
  const PdfRect a4(0, 0, 595, 842);
  EXPECT_EQ(a4.toPdflib(), "0.0 0.0 595.0 842.0");
  // The coordinates are points but the size is in millimetres: 595 * 25.4 / 72 is about 209.9,
  // shown as 210.
  EXPECT_EQ(a4.toString(), "PdfRect(llx=0.0, lly=0.0, urx=595.0, ury=842.0, size: 210x297)");
  // This form rounds to six decimals and drops the sign of a zero, so -1e-8 becomes "0.0".
  // toString below writes the coordinates unrounded, keeping "-0.0" and "1e-7".
  EXPECT_EQ(PdfRect(-1e-8, 8.5, 595.2755905511812, 841.8897637795275).toPdflib(),
            "0.0 8.5 595.275591 841.889764");
  EXPECT_EQ(PdfRect(-0.0, -12.25, 1e-7, 3).toString(),
            "PdfRect(llx=-0.0, lly=-12.25, urx=1e-7, ury=3.0, size: 0x5.5)");
  EXPECT_EQ(a4.toJson().dump(), R"({"llx":0.0,"lly":0.0,"urx":595.0,"ury":842.0})");
  EXPECT_THROW(PdfRect(0, 0, std::nan(""), 1).toPdflib(), UnsupportedOperationError);
}

TEST(PdfRectTest, FormatDimensions) {
  // Sizes go to the nearest half: 210.3 doubles to 420.6, rounds to 421 and gives 210.5. Ties move
  // away from zero, so 0.25 becomes 0.5 and -0.25 becomes -0.5.
  const std::tuple<double, double, const char*> cases[] = {
      {209.9, 297.04, "210x297"}, {210.3, 297.8, "210.5x298"}, {0.2, 0.2, "0x0"},
      {-3.1, 0.25, "-3x0.5"},     {0.75, -0.25, "1x-0.5"},
  };
  for (const auto& [w, h, expected] : cases) EXPECT_EQ(formatDimensions(w, h), expected);
  EXPECT_THROW(formatDimensions(INFINITY, 1), UnsupportedOperationError);
}

TEST(PrintFileNamesTest, DimensionsAndQuantities) {
  EXPECT_EQ(SE::getDimensions("flyer_210x297_dz.pdf"), "210x297");
  // The "X" is lowered but the blanks around it stay, including the no-break spaces in the case
  // below.
  EXPECT_EQ(SE::getDimensions("poster 594 X 841_dz.pdf"), "594 x 841");
  EXPECT_EQ(SE::getDimensions("poster_594x841.pdf"), "594x841.");  // dots count as digits
  EXPECT_EQ(SE::getDimensions("poster_594\u00A0X\u00A0841"), "594\u00A0x\u00A0841");
  EXPECT_EQ(SE::getDimensions("flyer_210.pdf"), std::nullopt);
  EXPECT_EQ(SE::getDimensions("a.x.b"), ".x.");
  // The folder also carries a size, 148x210, which must not win over the one in the file name.
  EXPECT_EQ(FileExtension::getDimensions(File("/p/A5_148x210/flyer_105x148_ez.pdf")), "105x148");

  // A count is digits and a lower-case "x" standing apart from their neighbours. In "210x297" a
  // digit follows the "x", and in "flyer12x" a letter precedes the count, so neither is a
  // quantity.
  EXPECT_EQ(SE::getQuantity("flyer_12x_dz.pdf"), "12x");
  EXPECT_EQ(SE::getQuantity("500x_flyer"), "500x");
  EXPECT_EQ(SE::getQuantity("flyer 25x.pdf"), "25x");
  EXPECT_EQ(SE::getQuantity("flyer_12X_dz.pdf"), std::nullopt);
  EXPECT_EQ(SE::getQuantity("flyer_210x297.pdf"), std::nullopt);
  EXPECT_EQ(SE::getQuantity("flyer_12x"), "12x");  // the added "_" closes the count
  EXPECT_EQ(SE::getQuantity("flyer12x_a5"), std::nullopt);
}

TEST(PrintFileNamesTest, ProductionRoutes) {
  // The route must stand as a separate word in lower case. Two different routes in one name
  // contradict each other and give unknown.
  const std::pair<const char*, MediaProduction> cases[] = {
      {"flyer_digitaal.pdf", MediaProduction::digitaal},
      {"offset_flyer.pdf", MediaProduction::offset},
      {"flyer-grootformaat.pdf", MediaProduction::grootformaat},
      {"flyer groot_formaat.pdf", MediaProduction::grootformaat},
      {"Offset_flyer.pdf", MediaProduction::unknown},
      {"flyer_digitaal_offset.pdf", MediaProduction::unknown},
      {"flyeroffset.pdf", MediaProduction::unknown},
      {"flyer.pdf", MediaProduction::unknown},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(MediaProduction::fromString(name), expected) << name;
  }
  EXPECT_EQ(MediaProduction::fromFile(File("/p/offset/flyer_digitaal.pdf")),
            MediaProduction::digitaal);
  EXPECT_EQ(MediaProduction(MediaProduction::unknown).displayText(), "nader te bepalen");
}

TEST(PrintFileNamesTest, MediaSidesFromNames) {
  // Case does not matter, and a bare "DZ" or the word "double" means dzab. Longer tags such as
  // DZBL and DZZB must not be mistaken for the "DZ" they begin with.
  const std::pair<const char*, MediaSides> cases[] = {
      {"flyer_DZBL_a5.pdf", MediaSides::dzbl},
      {"flyer_dzbl_a5.pdf", MediaSides::dzbl},
      {"flyer_DZ_a5.pdf", MediaSides::dzab},
      {"flyer_DZAB.pdf", MediaSides::dzab},
      {"flyer_EZ.pdf", MediaSides::ez},
      {"flyer_DZ_EZ_.pdf", MediaSides::dzab},  // tie, settled by the "_" tags
      {"flyer_DZ_EZ.pdf", MediaSides::dzab},   // "_DZ_" outscores a bare "EZ"
      {"flyer_DZZB_x_DZ_.pdf", MediaSides::dzzb},
      {"flyer-ez-a5.pdf", MediaSides::ez},
      {"flyer ez.pdf", MediaSides::ez},
      {"DZ", MediaSides::dzab},
      {"flyer.pdf", MediaSides::unknown},
      {"flyer - double - a5.pdf", MediaSides::dzab},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(MediaSides::fromString(name), expected) << name;
  }
  // The same name gives dzab through fromString, which settles the tie; this variant leaves it
  // undecided.
  EXPECT_EQ(MediaSides::fromStringEx("flyer_DZ_EZ_.pdf"), MediaSides::unknown);
  EXPECT_EQ(MediaSides::fromFile(File("/DZ/flyer_EZ.pdf")), MediaSides::ez);
  // The lookup takes the tag in either case, not the enum name, which is why "dzab" throws.
  EXPECT_EQ(MediaSides::byTag("dz"), MediaSides::dzab);
  EXPECT_EQ(MediaSides::byTag("Ez"), MediaSides::ez);
  EXPECT_THROW(MediaSides::byTag("dzab"), std::out_of_range);
  EXPECT_EQ(MediaSides(MediaSides::dzzb).description(), "dubbelzijdig, zelfde beeld");
}

TEST(PrintFileEnumsTest, NamesAndTextForms) {
  EXPECT_EQ(MediaSides(MediaSides::dzab).toString(), "MediaSides.dzab");
  EXPECT_EQ(MediaProduction::byName("grootformaat"), MediaProduction::grootformaat);
  EXPECT_EQ(Unit::byName("mm"), Unit::mm);
  EXPECT_EQ(Unit(Unit::pt).toString(), "Unit.pt");
  // The severities count from 1 in this order, so reordering them would change the indexes.
  EXPECT_EQ(ErrorSeverity(ErrorSeverity::error).index(), 1u);
  EXPECT_EQ(ErrorSeverity(ErrorSeverity::warning).index(), 2u);
  EXPECT_EQ(ErrorSeverity(ErrorSeverity::info).index(), 3u);
  EXPECT_EQ(ErrorSeverity(ErrorSeverity::info).toString(), "ErrorSeverity.info");
  for (const char* bad : {"MM", "Mm", "", "mm "}) {
    // A plain try block is used because the message is checked too. ADD_FAILURE is reached only if
    // byName accepts a bad name; the match is exact in case and blanks.
    try {
      Unit::byName(bad);
      ADD_FAILURE() << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("No enum value with that name"), std::string::npos);
    }
  }
}

}  // namespace
