// Top sheets played through our real engine and read back with pdftotext,
// pdfinfo and qpdf.

#include <stdlib.h>
#include <sys/wait.h>
#include "ferrowin_test/engine_test.h"
#include "ferrowin_test/run_command.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pkg_core/number_text.h"
#include "pkg_pdflib/generator/generator_runner.h"
#include "pkg_pdflib/pdflib_loader.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib_templates/kiv_topvel_template.h"
#include "pkg_pdflib_tokens/script_tokens.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Lines = std::vector<std::string>;

namespace {

using ferrowin_test::run;

double number(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

struct Word {
  std::string text;
  double xMin, yMin, xMax, yMax;
};

// The words of the first page, y measured from the top.
std::vector<Word> words(const std::string& pdf) {
  const std::string xml = run("pdftotext -f 1 -l 1 -bbox '" + pdf + "' -");
  static const std::regex word(
      R"rx(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)rx");
  std::vector<Word> found;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), word); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    found.push_back({m[5], number(m[1]), number(m[2]), number(m[3]), number(m[4])});
  }
  return found;
}

// Millimetres, to one decimal, of a length in points.
std::string mm(double points) {
  return doubleToText(std::round(points * 25.4 / 72 * 10) / 10);
}

// The straight lines of a page's content, "x1,y1 x2,y2" in millimetres.
Lines strokedLines(const std::string& pdf) {
  const std::string content =
      run("qpdf --qdf --object-streams=disable '" + pdf + "' --pages . 1 -- - | tr '\\r' '\\n'");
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

class KivTopvelTemplateEngineTest : public ferrowin_test::EngineTest {
 protected:
  void play(std::shared_ptr<Document> document) {
    auto root = std::make_shared<Pdflib>(TokenList{std::move(document)});
    PdflibWrapper wrapper;
    GeneratorRunner::run(root, &wrapper);
  }
};

TEST_F(KivTopvelTemplateEngineTest, SingleSidedSheetCentresItsTextInsideTheTrimWithCutMarks) {
  const double k = 72 / 25.4;
  // A5 trimmed, 10 mm of paper around it.
  const PdfRect media(0, 0, 168 * k, 230 * k);
  const PdfRect trim(10 * k, 10 * k, 158 * k, 220 * k);
  const std::string file = folder_ + "/topvel.pdf";
  play(KivTopvelTemplate::getDocument(File(file), MediaSides::ez, media, trim,
                                      "<p style=\"h1\">Winkel</p><p>Stapel 3</p>"));

  EXPECT_THAT(run("pdfinfo -box '" + file + "'"), HasSubstr("Pages:           1"));
  const std::vector<Word> found = words(file);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].text, "Winkel");
  EXPECT_EQ(found[1].text, "Stapel");
  EXPECT_EQ(found[2].text, "3");
  // Centred across the trim box (x 10..158 mm), heading above the paragraph,
  // the block in the middle of the page's height.
  const double centre = 84 * k;
  EXPECT_NEAR((found[0].xMin + found[0].xMax) / 2, centre, 1.0);
  EXPECT_NEAR((found[1].xMin + found[2].xMax) / 2, centre, 1.0);
  EXPECT_LT(found[0].yMax, found[1].yMin + 1);
  EXPECT_NEAR((found[0].yMin + found[1].yMax) / 2, 115 * k, 12);
  // The heading in 18 pt bold is taller than the 10 pt paragraph.
  EXPECT_GT(found[0].yMax - found[0].yMin, found[1].yMax - found[1].yMin);

  // After the frame's four border sides (drawn in the frame's own
  // coordinates), eight cut marks, 7 mm long, 3 mm clear of the trim's
  // corners.
  const Lines lines = strokedLines(file);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(Lines(lines.begin() + 4, lines.end()),
            (Lines{"0.0,10.0 7.0,10.0", "10.0,0.0 10.0,7.0", "0.0,220.0 7.0,220.0",
                   "10.0,223.0 10.0,230.0", "161.0,220.0 168.0,220.0", "158.0,223.0 158.0,230.0",
                   "161.0,10.0 168.0,10.0", "158.0,7.0 158.0,0.0"}));
}

TEST_F(KivTopvelTemplateEngineTest, DoubleSidedSheetHasABlankBack) {
  const double k = 72 / 25.4;
  const PdfRect box(0, 0, 100 * k, 100 * k);
  const std::string file = folder_ + "/topvel_dz.pdf";
  play(KivTopvelTemplate::getDocument(File(file), MediaSides::dzab, box, box, "<p>Pakket AB</p>"));
  EXPECT_THAT(run("pdfinfo '" + file + "'"), HasSubstr("Pages:           2"));
  EXPECT_EQ(run("pdftotext -f 2 -l 2 '" + file + "' - | tr -d '\\f\\n '"), "");
  EXPECT_THAT(run("pdftotext -f 1 -l 1 '" + file + "' -"), HasSubstr("Pakket AB"));
}

}  // namespace
