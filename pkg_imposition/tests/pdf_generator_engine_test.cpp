// The imposition template written through our real engine and read back with
// qpdf, pdfinfo, pdftotext and the binding's pCOS block view.

#include <stdlib.h>
#include <sys/wait.h>
#include "ferrowin_test/engine_test.h"
#include "ferrowin_test/run_command.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "imposition_test_settings.h"
#include "pkg_core/number_text.h"
#include "pkg_imposition/imposition.h"
#include "pkg_imposition/pdf_generator.h"
#include "pkg_pdflib/pdflib_loader.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/pdi.h"
#include "pkg_pdflib/pdi_block.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Lines = std::vector<std::string>;

namespace {

using ferrowin_test::run;

double number(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Millimetres, to one decimal, of a length in points.
std::string mm(double points) {
  return doubleToText(std::round(points * 25.4 / 72 * 10) / 10);
}

// "name llx lly urx ury" per block of a page, corners in millimetres, read
// through pCOS.
Lines blocksOf(PdiDocument& document, PdflibWrapper& wrapper, int pageIndex) {
  const int count = int(wrapper.pcos_get_number(
      int(document.handle()), "length:pages[" + intToText(pageIndex) + "]/blocks"));
  PdiPage page(document, pageIndex);
  Lines lines;
  for (int i = 0; i < count; ++i) {
    PdiBlock block(i, page);
    const BlockDim& dim = block.getBlockDim();
    std::string line = blockValueText(dim.at("Name"));
    for (const char* key : {"llx", "lly", "urx", "ury"}) {
      line += " " + mm(std::get<double>(dim.at(key)));
    }
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The stroked straight lines of a page's content, "x1,y1 x2,y2" in
// millimetres to one decimal.
Lines strokedLines(const std::string& pdf, int page) {
  const std::string content = run("qpdf --qdf --object-streams=disable '" + pdf + "' --pages . " +
                                  intToText(page) + " -- - | tr '\\r' '\\n'");
  static const std::regex segment(R"(([-0-9.]+) ([-0-9.]+) m\s+([-0-9.]+) ([-0-9.]+) l)");
  Lines lines;
  for (auto it = std::sregex_iterator(content.begin(), content.end(), segment);
       it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    lines.push_back(mm(number(m[1])) + "," + mm(number(m[2])) + " " + mm(number(m[3])) + "," +
                    mm(number(m[4])));
  }
  return lines;
}

class PdfGeneratorEngineTest : public ferrowin_test::EngineTest {
 protected:
};

TEST_F(PdfGeneratorEngineTest, HandWorkedDoubleSidedTemplate) {
  const Imposition imposition(imposition_test::workedExample().build().parameters());
  const std::string file = folder_ + "/template.pdf";
  PdflibWrapper wrapper;
  PdfGenerator(wrapper).generateWith(imposition, file);

  EXPECT_THAT(run("qpdf --check '" + file + "'"), HasSubstr("No syntax or stream encoding errors"));
  const std::string info = run("pdfinfo -box -f 1 -l 2 '" + file + "'");
  EXPECT_THAT(info, HasSubstr("Pages:           2"));
  EXPECT_THAT(info, HasSubstr("Title:           148x210"));
  EXPECT_THAT(info, HasSubstr("Page    1 MediaBox:      0.00     0.00   907.09  1275.59"));
  EXPECT_THAT(info, HasSubstr("Page    1 CropBox:       0.00     0.00   907.09  1275.59"));
  EXPECT_THAT(info, HasSubstr("Page    1 BleedBox:     19.84    28.35   887.24  1247.24"));
  EXPECT_THAT(info, HasSubstr("Page    1 TrimBox:      28.35    36.85   878.74  1238.74"));
  EXPECT_THAT(info, HasSubstr("Page    2 TrimBox:      28.35    36.85   878.74  1238.74"));
  // The settings as JSON, in the map's order.
  const std::string custom = run("pdfinfo -custom '" + file + "'");
  EXPECT_THAT(custom, HasSubstr("Imposition:      {\"bleed\":3.0,\"columns\":2,"));
  EXPECT_THAT(custom, HasSubstr("\"sheet-width\":320.0,"));
  EXPECT_THAT(custom, HasSubstr("FilenameComposer:\"\""));

  // The two layers, "Layout" hidden in print.
  const std::string json = run("qpdf --json --json-key=qpdf '" + file + "'");
  EXPECT_THAT(json, HasSubstr("\"/Name\": \"u:Layout\""));
  EXPECT_THAT(json, HasSubstr("\"/Name\": \"u:Cut-marks\""));

  // The blocks, by name; the back mirrored.
  PdflibWrapper reader;
  PdiScope scope(reader);
  ASSERT_TRUE(scope.doOpen());
  PdiDocument document = scope.getDocument();
  ASSERT_TRUE(document.doOpen(file));
  EXPECT_THAT(blocksOf(document, reader, 0),
              ElementsAre("block_1 10.0 227.0 158.0 437.0", "block_2 162.0 227.0 310.0 437.0",
                          "block_3 10.0 13.0 158.0 223.0", "block_4 162.0 13.0 310.0 223.0"));
  EXPECT_THAT(blocksOf(document, reader, 1),
              ElementsAre("block_1 162.0 227.0 310.0 437.0", "block_2 10.0 227.0 158.0 437.0",
                          "block_3 162.0 13.0 310.0 223.0", "block_4 10.0 13.0 158.0 223.0"));
  document.doClose();
  scope.doClose();

  // Crop marks: two per outer edge of each corner box, 3 mm clear of the
  // trim and 5 mm long, in fit order (top left, top right, bottom left,
  // bottom right).
  const Lines marks = strokedLines(file, 1);
  EXPECT_EQ(marks,
            (Lines{"10.0,440.0 10.0,445.0", "158.0,440.0 158.0,445.0", "7.0,227.0 2.0,227.0",
                   "7.0,437.0 2.0,437.0", "162.0,440.0 162.0,445.0", "310.0,440.0 310.0,445.0",
                   "313.0,227.0 318.0,227.0", "313.0,437.0 318.0,437.0", "10.0,10.0 10.0,5.0",
                   "158.0,10.0 158.0,5.0", "7.0,13.0 2.0,13.0", "7.0,223.0 2.0,223.0",
                   "162.0,10.0 162.0,5.0", "310.0,10.0 310.0,5.0", "313.0,13.0 318.0,13.0",
                   "313.0,223.0 318.0,223.0"}));

  // The label runs up the left side, between the sheet's edge and the bleed;
  // like the top label it starts at the trim's x plus 1 mm (trim 10, 13).
  const std::string words = run("pdftotext -f 1 -l 1 -bbox '" + file + "' -");
  static const std::regex label(
      R"rx(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">148x210</word>)rx");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(words, found, label)) << words;
  const double sheetHeight = 450 * 72 / 25.4;
  EXPECT_GE(number(found[1]), 2 * 72 / 25.4);
  EXPECT_LE(number(found[3]), 6.5 * 72 / 25.4 + 0.01);
  EXPECT_NEAR(sheetHeight - number(found[4]), 11 * 72 / 25.4, 0.5);
  EXPECT_GT(number(found[4]) - number(found[2]), number(found[3]) - number(found[1]));
}

}  // namespace
