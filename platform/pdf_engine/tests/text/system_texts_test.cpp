// The texts the system itself writes through the engine, with the exact
// option strings and the markup as its converter hands it over: top sheets,
// the template label, overviews, pick lists and the block overlay.
#include <cmath>

#include "text_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr double kMm = 2.834645669291339;

// The document player puts the style sheet in front as a macro block.
std::string withStylesheet(const std::string& stylesheet, const std::string& text) {
  return "<macro {\n" + stylesheet + "\n}>" + text;
}

const char* kTopsheetStyles =
    "h1 {fontname=ArialBold fontsize=18.0 leading=22.0 encoding=unicode charref=true} "
    "h2 {fontname=ArialBold fontsize=16.0 leading=20.0 encoding=unicode charref=true} "
    "h3 {fontname=ArialBold fontsize=10.0 leading=14.0 encoding=unicode charref=true} "
    "p {fontname=Arial fontsize=10.0 leading=12.0 encoding=unicode charref=true} "
    "dw {fontname=Arial fontsize=8.0 leading=10.0 encoding=unicode charref=true "
    "fillcolor={gray 0.5}}";

const char* kPicklistStyles =
    "h1 {fontname=ArialBold fontsize=20 leading=22 encoding=unicode charref=true} "
    "p {fontname=Arial fontsize=20 leading=22 encoding=unicode charref=true} "
    "b0 {fillcolor={cmyk 0.0 0.0 0.0 1.0}} b1 {fillcolor={cmyk 1.0 0.0 0.0 0.0}} "
    "b2 {fillcolor={cmyk 1.0 0.5 0.0 0.0}} b3 {fillcolor={cmyk 1.0 0.0 0.5 0.0}} "
    "b4 {fillcolor={cmyk 1.0 0.5 0.5 0.0}}";

}  // namespace

class SystemTextsTest : public TextEngineTest {
 protected:
  void SetUp() override {
    TextEngineTest::SetUp();
    loadFont("Arial", "Arial.ttf");
    loadFont("ArialBold", "Arial Bold.ttf");
  }
};

// The general package's top sheet: centred lines in a text frame with an 8 mm
// border and 2 mm indents, vertically centred, shrunk to fit when needed.
TEST_F(SystemTextsTest, TopSheetLinesAreCentredInTheFrame) {
  const double trimW = 148 * kMm, trimH = 210 * kMm, bleed = 3 * kMm;
  const double pageW = trimW + 2 * bleed, pageH = trimH + 2 * bleed;
  beginDocument("TOPVEL_Algemeen_pakket_2x printen.pdf");
  beginPage(pageW, pageH, "topdown=false");
  const std::string markup =
      "<&h1><fontname=ArialBold encoding=unicode fontsize=18.0>Algemeen pakket\n"
      "<&h2><fontname=ArialBold encoding=unicode fontsize=16.0> \n"
      "<&h3><fontname=ArialBold encoding=unicode fontsize=10.0>orders, tovik, week12\n"
      "<&p><fontname=Arial encoding=unicode fontsize=10.0>6 kaarten\n\n"
      "<&dw><fontname=Arial encoding=unicode fontsize=8.0>A5, DZAB, digitaal, 2x\n"
      "<&dw><fontname=Arial encoding=unicode fontsize=8.0>\n"
      "<&dw><fontname=Arial encoding=unicode fontsize=8.0>digitaal";
  PDF_save(p);
  PDF_translate(p, 0, 0);
  const int flow = PDF_create_textflow(p, withStylesheet(kTopsheetStyles, markup).c_str(), 0,
                                       "begoptlistchar=0x3c alignment=center");
  ASSERT_GE(flow, 0) << errmsg();
  const double inset = 2 * kMm + 8 * kMm;
  const std::string result =
      PDF_fit_textflow(p, flow, inset, inset, pageW - inset, pageH - inset,
                       "showborder=false fitmethod=auto verticalalign=center firstlinedist=leading "
                       "lastlinedist=descender");
  EXPECT_EQ(result, "_stop") << errmsg();
  EXPECT_EQ(PDF_info_textflow(p, flow, "fontscale"), 1);  // the frame has room
  PDF_restore(p);
  endPage();
  const fs::path pdf = endDocument();

  const std::string text = TextEngineTest::text(pdf);
  for (const char* line :
       {"Algemeen pakket", "orders, tovik, week12", "6 kaarten", "A5, DZAB, digitaal, 2x"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;

  const auto w = words(pdf);
  // Every line is centred on the page's middle.
  const double middle = pageW / 2;
  EXPECT_NEAR((find(w, "Algemeen").xMin + find(w, "pakket").xMax) / 2, middle, 0.5);
  EXPECT_NEAR((find(w, "orders,").xMin + find(w, "week12").xMax) / 2, middle, 0.5);
  EXPECT_NEAR((find(w, "6").xMin + find(w, "kaarten").xMax) / 2, middle, 0.5);
  // The block of lines stands in the vertical middle.
  double top = 1e9, bottom = 0;
  for (const PdfWord& word : w) {
    top = std::min(top, word.yMin);
    bottom = std::max(bottom, word.yMax);
  }
  EXPECT_NEAR((top + bottom) / 2, pageH / 2, 6);
  // h1 is larger than the grey detail lines.
  const PdfWord h1 = find(w, "Algemeen"), dw = find(w, "DZAB,");
  EXPECT_GT(h1.yMax - h1.yMin, 2 * (dw.yMax - dw.yMin));
}

// The imposition template's file-name label: up the left side, turned west,
// one line, shrunk to the label's length.
TEST_F(SystemTextsTest, TemplateLabelRunsUpTheLeftSide) {
  beginDocument("template.pdf",
                "compatibility=1.7 optimize=true linearize=true openmode=layers "
                "errorpolicy=exception");
  beginPage(320 * kMm, 450 * kMm, "topdown=false");
  const double cropLength = 5;  // mm
  const double llx = 10 * kMm, lly = 20 * kMm;
  const double urx = llx + (cropLength - 0.5) * kMm, ury = lly + (100 - 2) * kMm;
  const std::string name = "imposition_SRA3_2x_A4_staand_digitaal_met_snijtekens_en_bleed_3mm.pdf";
  const int flow = PDF_create_textflow(
      p, name.c_str(), 0,
      "begoptlistchar=0x3c fontname=Arial fontsize=9.6 leading=100% alignment=left "
      "encoding=unicode");
  ASSERT_GE(flow, 0) << errmsg();
  EXPECT_STREQ(PDF_fit_textflow(p, flow, llx, lly, urx, ury,
                                "firstlinedist=0 fitmethod=auto lastlinedist=descender maxlines=1 "
                                "verticalalign=bottom orientate=west"),
               "_stop")
      << errmsg();
  EXPECT_EQ(PDF_info_textflow(p, flow, "boxlinecount"), 1);
  EXPECT_LT(PDF_info_textflow(p, flow, "fontscale"), 1);
  endPage();
  const fs::path pdf = endDocument();
  EXPECT_NE(TextEngineTest::text(pdf).find(name), std::string::npos);
  const auto w = words(pdf);
  ASSERT_EQ(w.size(), 1u);
  const PdfWord label = w[0];
  const double pageH = 450 * kMm;
  // Turned: taller than wide, inside the label box.
  EXPECT_GT(label.yMax - label.yMin, 10 * (label.xMax - label.xMin));
  EXPECT_GE(label.xMin, llx - 0.5);
  EXPECT_LE(label.xMax, urx + 0.5);
  EXPECT_GE(label.yMin, pageH - ury - 0.5);
  EXPECT_LE(label.yMax, pageH - lly + 0.5);
  // Reading bottom to top, it starts at the box's bottom (left alignment).
  EXPECT_NEAR(label.yMax, pageH - lly, 1);
}

// An overview page: a 15 mm high frame at the top of a top-down A4 page
// with three lines, shrunk until all three fit.
TEST_F(SystemTextsTest, OverviewFrameShrinksItsThreeLines) {
  const std::string styles =
      "p {fontname=Arial fontsize=14 leading=14 encoding=unicode charref=true} "
      "dw {fontname=Arial fontsize=10 leading=14 encoding=unicode charref=true "
      "fillcolor={gray 0.5}}";
  const std::string markup =
      "<&p><fontname=Arial encoding=unicode fontsize=14>Folder A4\n\n"
      "<&dw><fontname=Arial encoding=unicode fontsize=10>drukken\n"
      "<&dw><fontname=Arial encoding=unicode fontsize=10>folder_A4.pdf";
  beginDocument("overzicht_drukken.pdf");
  beginPage(595.2755905511812, 841.8897637795277, "topdown=true");
  PDF_save(p);
  PDF_translate(p, 28.34645669291339, 28.34645669291339);
  const int flow =
      PDF_create_textflow(p, withStylesheet(styles, markup).c_str(), 0, "begoptlistchar=0x3c");
  ASSERT_GE(flow, 0) << errmsg();
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 0, 0, 538.5826771653544, 42.51968503937008,
                                "showborder=false fitmethod=auto"),
               "_stop")
      << errmsg();
  EXPECT_LT(PDF_info_textflow(p, flow, "fontscale"), 1);
  PDF_restore(p);
  endPage();
  const auto w = words(endDocument());
  for (const char* word : {"Folder", "drukken", "folder_A4.pdf"}) {
    const PdfWord found = find(w, word);
    EXPECT_GE(found.yMin, 28.35 - 0.5) << word;
    EXPECT_LE(found.yMax, 28.35 + 42.52 + 2.5) << word;  // descenders below the last baseline
    EXPECT_NEAR(found.xMin, 28.35, 0.5) << word;
  }
  EXPECT_LT(find(w, "Folder").yMax, find(w, "drukken").yMin);
}

// A shop's pick list in grouped mode: bullets in colour, the multiplicity
// or designation in a column at the 135 mm ruler position.
TEST_F(SystemTextsTest, PickListColumnsStandAtTheRuler) {
  const std::string markup =
      "<&h1><fontname=ArialBold encoding=unicode fontsize=20>Filiaal 0412, Utrecht Centrum\n"
      "<&p><fontname=Arial encoding=unicode fontsize=20><&b1>\u25CF<&b0> Folder week 12, "
      "148x210\t12x\n"
      "<&p><fontname=Arial encoding=unicode fontsize=20><&b4>\u25CF<&b0> Affiche Pakket A\t"
      "Algemeen pakket\n"
      "<&p><fontname=Arial encoding=unicode fontsize=20>\u25CF Kassabon &amp; Sticker\t3x";
  for (const char* options :
       {"begoptlistchar=0x3c ruler={382.6771653543307} tabalignment={left} hortabmethod=ruler "
        "adjustmethod=shrink",
        "begoptlistchar=0x3c ruler={382.6771653543307} tabalignment={left} hortabmethod=ruler"}) {
    SCOPED_TRACE(options);
    beginDocument("picklists A5.pdf");
    beginPage(595.2755905511812, 419.52755905511816, "topdown=true");
    PDF_save(p);
    PDF_translate(p, 28.34645669291339, 28.34645669291339);
    const int flow =
        PDF_create_textflow(p, withStylesheet(kPicklistStyles, markup).c_str(), 0, options);
    ASSERT_GE(flow, 0) << errmsg();
    EXPECT_STREQ(PDF_fit_textflow(p, flow, 0, 0, 538.5826771653544, 362.8346456692914,
                                  "showborder=false showtabs=none fitmethod=auto"),
                 "_stop")
        << errmsg();
    PDF_restore(p);
    endPage();
    const fs::path pdf = endDocument();
    const auto w = words(pdf);
    const double column = 28.34645669291339 + 382.6771653543307;
    EXPECT_NEAR(find(w, "12x").xMin, column, 0.5);
    EXPECT_NEAR(find(w, "3x").xMin, column, 0.5);
    EXPECT_NEAR(find(w, "Algemeen").xMin, column, 0.5);
    EXPECT_NEAR(find(w, "Filiaal").xMin, 28.35, 0.5);
    const std::string text = TextEngineTest::text(pdf);
    EXPECT_NE(text.find("\u25CF Folder week 12, 148x210"), std::string::npos) << text;
    EXPECT_NE(text.find("Kassabon & Sticker"), std::string::npos) << text;
    fs::remove(pdf);
  }
}

// A long pick-list line in grouped mode is condensed onto its line rather
// than wrapped (adjustmethod=shrink); in plain mode it wraps.
TEST_F(SystemTextsTest, GroupedPickListCondensesAnOverlongLine) {
  const std::string markup =
      "<&p><fontname=Arial encoding=unicode fontsize=20>\u25CF Folder met een heel erg lange "
      "omschrijving van de actie\t12x";
  const std::string ruler =
      "begoptlistchar=0x3c ruler={382.6771653543307} tabalignment={left} hortabmethod=ruler";
  beginDocument("shrink.pdf");
  beginPage(595.2755905511812, 419.52755905511816, "topdown=true");
  PDF_translate(p, 28.34645669291339, 28.34645669291339);
  const int grouped = PDF_create_textflow(p, withStylesheet(kPicklistStyles, markup).c_str(), 0,
                                          (ruler + " adjustmethod=shrink").c_str());
  ASSERT_GE(grouped, 0) << errmsg();
  EXPECT_STREQ(PDF_fit_textflow(p, grouped, 0, 0, 538.5826771653544, 100,
                                "showborder=false showtabs=none fitmethod=auto"),
               "_stop");
  EXPECT_EQ(PDF_info_textflow(p, grouped, "boxlinecount"), 1);
  EXPECT_EQ(PDF_info_textflow(p, grouped, "fontscale"), 1);
  const int plain =
      PDF_create_textflow(p, withStylesheet(kPicklistStyles, markup).c_str(), 0, ruler.c_str());
  EXPECT_STREQ(PDF_fit_textflow(p, plain, 0, 150, 538.5826771653544, 250, ""), "_stop");
  EXPECT_EQ(PDF_info_textflow(p, plain, "boxlinecount"), 2);
  endPage();
  const auto w = words(endDocument());
  const PdfWord amount = find(w, "12x");
  EXPECT_LE(amount.xMax, 28.35 + 538.59 + 0.5);
  EXPECT_NEAR(amount.yMin, find(w, "Folder").yMin, 0.5);
}

// Condensing a line compresses its glyphs, never the ruler: a long value
// after the tab starts in the same column as the short values above it.
TEST_F(SystemTextsTest, CondensedLineKeepsItsValueAtTheRuler) {
  const std::string markup =
      "<&p><fontname=Arial encoding=unicode fontsize=20>\u25CF Folder week 12\t12x\n"
      "<&p><fontname=Arial encoding=unicode fontsize=20>\u25CF Affiche\tAlgemeen pakket A";
  beginDocument("shrink-ruler.pdf");
  beginPage(595.2755905511812, 419.52755905511816, "topdown=true");
  PDF_translate(p, 28.34645669291339, 28.34645669291339);
  const int flow = PDF_create_textflow(
      p, withStylesheet(kPicklistStyles, markup).c_str(), 0,
      "begoptlistchar=0x3c ruler={382.6771653543307} tabalignment={left} hortabmethod=ruler "
      "adjustmethod=shrink");
  ASSERT_GE(flow, 0) << errmsg();
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 0, 0, 538.5826771653544, 200,
                                "showborder=false showtabs=none fitmethod=auto"),
               "_stop");
  EXPECT_EQ(PDF_info_textflow(p, flow, "boxlinecount"), 2);
  EXPECT_EQ(PDF_info_textflow(p, flow, "fontscale"), 1);
  endPage();
  const auto w = words(endDocument());
  const double column = 28.34645669291339 + 382.6771653543307;
  EXPECT_NEAR(find(w, "12x").xMin, column, 0.5);
  EXPECT_NEAR(find(w, "Algemeen").xMin, column, 0.5);
  // The condensed value ends inside the box, condensed no more than needed.
  EXPECT_LE(find(w, "A").xMax, 28.35 + 538.59 + 0.5);
  EXPECT_GT(find(w, "A").xMax, 28.35 + 538.59 - 2);
}

// The check overlay of a template's blocks: labels written with setfont and
// show_xy inside each block's upper left corner.
TEST_F(SystemTextsTest, BlockOverlayLabelsStandInTheBlockCorner) {
  beginDocument("overlay.pdf");
  beginPage(595, 842, "topdown=false");
  PDF_save(p);
  PDF_setfont(p, 1, 10);
  PDF_save(p);
  PDF_setlinewidth(p, 0.75);
  PDF_setcolor(p, "stroke", "rgb", 1, 0.22, 0.22, 1);
  PDF_setcolor(p, "fill", "rgb", 1, 0.22, 0.22, 1);
  PDF_show_xy(p, "address", 53, 747);
  PDF_restore(p);
  PDF_restore(p);
  EXPECT_EQ(PDF_get_errnum(p), 0) << errmsg();
  endPage();
  const PdfWord label = find(words(endDocument()), "address");
  EXPECT_NEAR(label.xMin, 53, 0.5);
  EXPECT_GT(label.yMin, 842 - 760);
  EXPECT_LT(label.yMax, 842 - 740);
}
