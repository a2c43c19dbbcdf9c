// Text flows: line breaking, alignment, tabs, fitting and continuing into
// further boxes, checked on the written PDF with pdftotext's word boxes.
#include <cmath>
#include <set>

#include "text_fixture.h"

namespace fs = std::filesystem;

namespace {

// Tests append their own options to this string, hence the leading space in each addition.
const char* kBase = "fontname=Arial fontsize=12 encoding=unicode";

// Turns the C result into a std::string, so that EXPECT_EQ compares characters rather than
// pointers; a null result becomes an empty string.
std::string fit(PDF* p, int flow, double llx, double lly, double urx, double ury,
                const std::string& options) {
  const char* result = PDF_fit_textflow(p, flow, llx, lly, urx, ury, options.c_str());
  return result ? result : "";
}

}  // namespace

class TextflowTest : public TextEngineTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first: it creates p and the font files that loadFont uses.
    TextEngineTest::SetUp();
    loadFont("Arial", "Arial.ttf");
    loadFont("ArialBold", "Arial Bold.ttf");
  }
  int create(const std::string& text, const std::string& options = kBase) {
    const int flow = PDF_create_textflow(p, text.c_str(), 0, options.c_str());
    // A failed creation is recorded but does not end the test; the negative handle is still
    // returned.
    EXPECT_GE(flow, 0) << errmsg();
    return flow;
  }
};

// The four boxes share x 100 to 400 but lie at separate heights, so lines of different flows
// cannot be confused when compared by y.
TEST_F(TextflowTest, AlignmentsPlaceLinesInTheBox) {
  beginDocument("align.pdf");
  beginPage(600, 400);
  // Box from x 100 to 400.
  const int left = create("Links", std::string(kBase) + " alignment=left");
  EXPECT_EQ(fit(p, left, 100, 300, 400, 340, ""), "_stop");
  const int center = create("Midden", std::string(kBase) + " alignment=center");
  EXPECT_EQ(fit(p, center, 100, 250, 400, 290, ""), "_stop");
  const int right = create("Rechts", std::string(kBase) + " alignment=right");
  EXPECT_EQ(fit(p, right, 100, 200, 400, 240, ""), "_stop");
  const int justify = create(
      "een twee drie vier vijf zes zeven acht negen tien elf twaalf dertien veertien vijftien "
      "zestien zeventien achttien negentien twintig\nkort",
      std::string(kBase) + " alignment=justify");
  EXPECT_EQ(fit(p, justify, 100, 20, 400, 190, ""), "_stop");
  endPage();
  const auto w = words(endDocument());
  EXPECT_NEAR(find(w, "Links").xMin, 100, 0.5);
  // The middle of the box is (100 + 400) / 2 = 250.
  EXPECT_NEAR(find(w, "Midden").centerX(), 250, 0.5);
  EXPECT_NEAR(find(w, "Rechts").xMax, 400, 0.5);
  // A justified line that is not the paragraph's last spans the box.
  EXPECT_NEAR(find(w, "een").xMin, 100, 0.5);
  // Words whose lower edge is within one point of that of "een" count as its line; the largest
  // xMax among them is the line's right end.
  double rightmostOfFirstLine = 0;
  const double firstLineY = find(w, "een").yMax;
  for (const PdfWord& word : w)
    if (std::fabs(word.yMax - firstLineY) < 1)
      rightmostOfFirstLine = std::max(rightmostOfFirstLine, word.xMax);
  EXPECT_NEAR(rightmostOfFirstLine, 400, 0.5);
  // A paragraph's last line is left-aligned.
  EXPECT_NEAR(find(w, "kort").xMin, 100, 0.5);
  // Stretching would have carried the line towards 400; an end before 150 shows that it kept its
  // natural width.
  EXPECT_LT(find(w, "kort").xMax, 150);
}

TEST_F(TextflowTest, TabsAlignAtTheRulerPositions) {
  beginDocument("tabs.pdf");
  beginPage(600, 400);
  // Ruler positions count from the left edge of the box, not of the page: with the box at 50,
  // stops 200 and 350 fall at x 250 and 400.
  const int flow = create(
      "Appels\t12x\t3.75\nPeren\t7x\t120.5\nDruiven\t1234x\t0.125",
      std::string(kBase) + " ruler={200 350} tabalignment={right decimal} hortabmethod=ruler");
  EXPECT_EQ(fit(p, flow, 50, 100, 550, 350, ""), "_stop");
  endPage();
  const auto w = words(endDocument());
  // Right tab at 50 + 200: the amounts end there.
  for (const char* amount : {"12x", "7x", "1234x"})
    EXPECT_NEAR(find(w, amount).xMax, 250, 0.5) << amount;
  // Decimal tab at 50 + 350: the decimal points line up there, so the digits
  // before the point end at the same x.
  const PdfWord a = find(w, "3.75"), b = find(w, "120.5"), c = find(w, "0.125");
  // Each number starts where its integer part begins left of the point.
  EXPECT_LT(b.xMin, a.xMin);
  EXPECT_NEAR(a.xMin, c.xMin, 0.5);  // "3" and "0" are equally wide
  // The number starts left of 400 and ends right of it, so the stop falls inside the number and
  // not at one of its ends.
  EXPECT_GT(a.xMax, 400);
  EXPECT_LT(a.xMin, 400);
  EXPECT_NEAR(find(w, "Appels").xMin, 50, 0.5);
}

// A leader instruction of the markup (" <leader={...}>" before a tab) fills
// the tab's gap with dots.
TEST_F(TextflowTest, LeaderFillsTheTabGap) {
  beginDocument("leader.pdf");
  beginPage(600, 400);
  const int flow =
      create("Inhoud <leader={alignment={grid} text={.}}>\t12",
             std::string(kBase) + " ruler={400} tabalignment={right} hortabmethod=ruler");
  EXPECT_EQ(fit(p, flow, 50, 100, 550, 350, ""), "_stop") << errmsg();
  endPage();
  const auto w = words(endDocument());
  // The right tab is at 50 + 400 = 450, where the page number has to end.
  EXPECT_NEAR(find(w, "12").xMax, 450, 0.5);
  bool dots = false;
  for (const PdfWord& word : w) {
    // A result of 0 means the word starts with at least eight dots, which is how pdftotext reports
    // an unbroken leader. The dots must lie strictly between the two texts.
    if (word.text.find("........") == 0) {
      dots = true;
      EXPECT_GT(word.xMin, find(w, "Inhoud").xMax);
      EXPECT_LT(word.xMax, find(w, "12").xMin);
    }
  }
  // Without this check the test would pass when no leader was drawn, as the comparisons in the
  // loop would never run.
  EXPECT_TRUE(dots);
}

TEST_F(TextflowTest, LeftTabStartsTheColumnAtTheRuler) {
  beginDocument("lefttab.pdf");
  beginPage(600, 400);
  // The first texts differ much in width, yet both second columns must start at 40 + 250 = 290.
  const int flow =
      create("Kort\tA\nEen veel langere tekst\tB",
             std::string(kBase) + " ruler={250} tabalignment={left} hortabmethod=ruler");
  EXPECT_EQ(fit(p, flow, 40, 100, 560, 350, ""), "_stop");
  endPage();
  const auto w = words(endDocument());
  EXPECT_NEAR(find(w, "A").xMin, 290, 0.5);
  EXPECT_NEAR(find(w, "B").xMin, 290, 0.5);
}

TEST_F(TextflowTest, FitmethodAutoShrinksLongTextIntoASmallBox) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "woord ";
  beginDocument("auto.pdf");
  beginPage(400, 400);
  const int flow = create(text);
  // The box is 100 by 50 points, which gives room for about four lines at 12 points; forty words
  // need a smaller scale to end with "_stop".
  EXPECT_EQ(fit(p, flow, 50, 50, 150, 100, "fitmethod=auto"), "_stop");
  const double scale = PDF_info_textflow(p, flow, "fontscale");
  // The bounds leave the exact scale open: it must be clearly reduced, but not to an unreadable
  // size.
  EXPECT_LT(scale, 0.8);
  EXPECT_GT(scale, 0.2);
  // Without auto the same text does not fit.
  const int plain = create(text);
  // This box has the same size but starts at x 200, so its words stay out of the count for the
  // first box below.
  EXPECT_EQ(fit(p, plain, 200, 50, 300, 100, ""), "_boxfull");
  EXPECT_EQ(PDF_info_textflow(p, plain, "fontscale"), 1);
  endPage();
  const auto w = words(endDocument());
  int inAutoBox = 0;
  for (const PdfWord& word : w) {
    // Selects the words of the shrunken flow by x, with one point of slack around 50 to 150.
    if (word.xMin >= 49 && word.xMax <= 151) {
      // pdftotext counts y from the top, so box edges 100 and 50 on a page 400 high become 300 and
      // 350.
      EXPECT_GE(word.yMin, 400 - 100 - 0.5);
      EXPECT_LE(word.yMax, 400 - 50 + 3);  // descenders may hang below the last baseline
      ++inAutoBox;
    }
  }
  // All forty words must be there: shrinking may not drop text.
  EXPECT_EQ(inAutoBox, 40);
}

TEST_F(TextflowTest, MaxlinesStopsTheBoxAndTheRestContinuesInTheNext) {
  std::string text;
  for (int i = 1; i <= 30; ++i) {
    // Builds distinct words of equal length, w01 to w30: for i = 7 the digits are 0 and 7, for i =
    // 30 they are 3 and 0. Distinct words make a lost or repeated one visible later.
    text += 'w';
    text += static_cast<char>('0' + i / 10);
    text += static_cast<char>('0' + i % 10);
    text += ' ';
  }
  beginDocument("continue.pdf");
  beginPage(400, 600);
  const int flow = create(text);
  // The three fits use the same flow handle, and each goes on where the one before stopped. Here
  // the line limit ends the box although its height of 80 points has room for more.
  EXPECT_EQ(fit(p, flow, 50, 500, 200, 580, "maxlines=2"), "_boxfull");
  EXPECT_EQ(PDF_info_textflow(p, flow, "boxlinecount"), 2);
  // A height of 20 points takes one 12-point line but not two, so this time the height ends the
  // box.
  EXPECT_EQ(fit(p, flow, 50, 400, 200, 420, ""), "_boxfull");
  EXPECT_EQ(PDF_info_textflow(p, flow, "boxlinecount"), 1);
  EXPECT_EQ(fit(p, flow, 50, 50, 200, 390, ""), "_stop");
  // For this keyword the number returned is a string index, which PDF_get_string turns into the
  // keyword itself.
  const int index = static_cast<int>(PDF_info_textflow(p, flow, "returnreason"));
  EXPECT_STREQ(PDF_get_string(p, index, ""), "_stop");
  endPage();
  const auto w = words(endDocument());
  std::set<std::string> seen;
  // insert reports false for a word already in the set, so text drawn twice at a box boundary
  // fails here; the size check after it catches lost words.
  for (const PdfWord& word : w) EXPECT_TRUE(seen.insert(word.text).second) << word.text;
  EXPECT_EQ(seen.size(), 30u);
  // The first box holds exactly two lines.
  std::set<double> firstBoxLines;
  // The first box ends at y 500, which is 100 points below the top of a 600-point page. Rounding
  // lets words of one line share one entry in the set.
  for (const PdfWord& word : w)
    if (word.yMax < 600 - 500) firstBoxLines.insert(std::round(word.yMax));
  EXPECT_EQ(firstBoxLines.size(), 2u);
}

TEST_F(TextflowTest, ResultKeywords) {
  beginDocument("results.pdf");
  beginPage(400, 400);
  // A box 5 points high cannot take a single 12-point line, so nothing is placed.
  EXPECT_EQ(fit(p, create("Veel te groot"), 10, 10, 200, 15, ""), "_boxempty");
  // Each of these flows is fitted once, so the text after the page break is never placed; the
  // searches below rely on that.
  EXPECT_EQ(fit(p, create("Eerste<nextpage>Tweede"), 10, 300, 200, 390, ""), "_nextpage");
  EXPECT_EQ(fit(p, create("Derde\fVierde"), 210, 300, 390, 390, ""), "_nextpage");  // form feed
  // Empty text is a valid flow that is finished at once, not an error.
  EXPECT_EQ(fit(p, create(""), 10, 200, 200, 290, ""), "_stop");
  EXPECT_EQ(fit(p, create("Past"), 10, 100, 200, 190, "blind"), "_stop");
  endPage();
  const std::string text = TextEngineTest::text(endDocument());
  EXPECT_NE(text.find("Eerste"), std::string::npos);
  EXPECT_EQ(text.find("Tweede"), std::string::npos);
  EXPECT_EQ(text.find("Vierde"), std::string::npos);
  EXPECT_EQ(text.find("Past"), std::string::npos);  // blind fits draw nothing
}

TEST_F(TextflowTest, VerticalAlignmentAndLineDistances) {
  beginDocument("valign.pdf");
  beginPage(600, 400);
  // Box y 100..300 (page y from top: 100..300 as well on a 400 high page).
  fit(p, create("Boven"), 20, 100, 120, 300, "firstlinedist=capheight");
  fit(p, create("Onder"), 140, 100, 240, 300, "verticalalign=bottom lastlinedist=descender");
  fit(p, create("Midden"), 260, 100, 360, 300, "verticalalign=center firstlinedist=capheight");
  endPage();
  const auto w = words(endDocument());
  // The top of the capitals touches the box's top edge.
  const PdfWord top = find(w, "Boven");
  // The baseline lies one capital height below the edge: 100 + 12 * 0.729 is about 108.7. The
  // tolerance leaves room for the part of the word box below the baseline.
  EXPECT_NEAR(top.yMax, 400 - 300 + 12 * 0.729, 3.5);
  // The descenders touch the bottom edge: the word box ends there.
  EXPECT_NEAR(find(w, "Onder").yMax, 300, 1.0);
  const PdfWord mid = find(w, "Midden");
  // The box runs from 100 to 300, so its middle is 200; the tolerance covers the difference
  // between the word box and the height used for centring.
  EXPECT_NEAR((mid.yMin + mid.yMax) / 2, 200, 4);
}

TEST_F(TextflowTest, LineBreaksAtSoftHyphensAndInsideOverlongWords) {
  beginDocument("breaks.pdf");
  beginPage(700, 400);
  // At 20 points the whole word is too wide for the 140-point box, so the line has to break at the
  // soft hyphen (U+00AD).
  const int flow = create("Verzend\u00ADadministratie", std::string(kBase) + " fontsize=20");
  EXPECT_EQ(fit(p, flow, 10, 100, 150, 390, ""), "_stop");
  const int longWord = create("Aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
  EXPECT_EQ(fit(p, longWord, 200, 100, 260, 390, ""), "_stop");
  // This word offers no break position, so it is cut between letters to stay within 60 points.
  EXPECT_GT(PDF_info_textflow(p, longWord, "boxlinecount"), 3);
  // adjustmethod=nofit keeps the word whole, running past the box.
  const int whole = create("Bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb volgende",
                           std::string(kBase) + " adjustmethod=nofit");
  EXPECT_EQ(fit(p, whole, 280, 100, 340, 390, ""), "_stop");
  // One line for the uncut word and one for "volgende": the overlong word must not take the next
  // word along.
  EXPECT_EQ(PDF_info_textflow(p, whole, "boxlinecount"), 2);
  endPage();
  const std::string text = TextEngineTest::text(endDocument());
  EXPECT_NE(text.find("Verzend-"), std::string::npos) << text;
  EXPECT_NE(text.find("administratie"), std::string::npos) << text;
  // The visible hyphen and the line end must separate the two halves in the extracted text.
  EXPECT_EQ(text.find("Verzendadministratie"), std::string::npos) << text;
  EXPECT_NE(text.find("Bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"), std::string::npos) << text;
}

TEST_F(TextflowTest, SoftHyphenIsInvisibleWhenTheWordFits) {
  beginDocument("shy.pdf");
  beginPage(400, 400);
  // The same word at 12 points has 380 points of width, so no break is needed and no hyphen may
  // show.
  fit(p, create("Verzend\u00ADadministratie"), 10, 100, 390, 390, "");
  endPage();
  const std::string text = TextEngineTest::text(endDocument());
  EXPECT_NE(text.find("Verzendadministratie"), std::string::npos) << text;
}

TEST_F(TextflowTest, InlineOptionListsMacrosAndCharacterReferences) {
  beginDocument("inline.pdf");
  beginPage(600, 400);
  // The macro list defines kop and gewoon, and <&kop> and <&gewoon> switch between them. Named,
  // hexadecimal and decimal references become é, &, ß and €. After charref=false the text "&euro;"
  // has to stay as typed, which the search below expects.
  const int flow = create(
      "<macro {kop {fontname=ArialBold fontsize=20} gewoon {fontname=Arial fontsize=10}}>"
      "<&kop>Kop<nextline><&gewoon>Caf&eacute; &amp; Stra&#xDF;e &#8364;5 <charref=false>&euro;"
      "<fontsize=14 underline=true fillcolor={cmyk 0 1 1 0}>Rood",
      "begoptlistchar=0x3c fontname=Arial fontsize=12 encoding=unicode charref=true");
  EXPECT_EQ(fit(p, flow, 20, 20, 580, 380, ""), "_stop");
  // Another option-list character, as the markup converter declares when the
  // text itself holds "<".
  const int semicolon =
      create("a < b;fontsize=20>groot", std::string(kBase) + " begoptlistchar=0x3b");
  EXPECT_EQ(fit(p, semicolon, 20, 20, 580, 200, ""), "_stop");
  endPage();
  const fs::path pdf = endDocument();
  const std::string text = TextEngineTest::text(pdf);
  EXPECT_NE(text.find("Café & Straße €5 &euro;"), std::string::npos) << text;
  const auto w = words(pdf);
  EXPECT_LT(find(w, "<").xMax, find(w, "groot").xMin);  // "<" is plain text before it
  const PdfWord kop = find(w, "Kop"), cafe = find(w, "Café");
  EXPECT_GT(kop.yMax - kop.yMin, 1.6 * (cafe.yMax - cafe.yMin));  // 20 against 10 points
  EXPECT_LT(kop.yMax, cafe.yMin);                                 // nextline: below it
  const PdfWord groot = find(w, "groot");
  // A word box of more than 18 points shows that the size changed from 12 to 20.
  EXPECT_GT(groot.yMax - groot.yMin, 18);
  // The qdf form writes the page content uncompressed, so grep can find its operators: "k" sets a
  // CMYK fill and "re f" fills a rectangle. The -a flag makes grep treat the PDF as text.
  const std::string content = run("qpdf --qdf --object-streams=disable '" + pdf.string() +
                                  "' - | grep -a ' k$\\| re f$' | head -3");
  EXPECT_NE(content.find("0 1 1 0 k"), std::string::npos) << content;  // fill colour
  EXPECT_NE(content.find("re f"), std::string::npos) << content;       // underline
}

// Each bad input must give -1 and a message that names the culprit, so errmsg is read directly
// after the call that failed.
TEST_F(TextflowTest, BadInlineMarkupFailsWithItsMessage) {
  EXPECT_EQ(PDF_create_textflow(p, "<fontsize=12 fontname=Arial", 0, kBase), -1);
  EXPECT_NE(errmsg().find("not closed"), std::string::npos) << errmsg();
  EXPECT_EQ(PDF_create_textflow(p, "<wibble=1>x", 0, kBase), -1);
  EXPECT_NE(errmsg().find("wibble"), std::string::npos) << errmsg();
  EXPECT_EQ(PDF_create_textflow(p, "<&nergens>x", 0, kBase), -1);
  EXPECT_NE(errmsg().find("nergens"), std::string::npos) << errmsg();
  // Without a fontname there is no font to set the text in, so creation itself fails.
  EXPECT_EQ(PDF_create_textflow(p, "x", 0, "fontsize=12"), -1);
  EXPECT_NE(errmsg().find("fontname"), std::string::npos) << errmsg();
  // Numbers far beyond a handle or a mode, and halves of them.
  for (const char* options : {"font=7e92 fontsize=12", "font=1.5 fontsize=12",
                              "textrendering=-9e40 fontname=Helvetica fontsize=12"}) {
    EXPECT_EQ(PDF_create_textflow(p, "x", 0, options), -1) << options;
    EXPECT_NE(errmsg().find("expected an integer"), std::string::npos) << errmsg();
  }
  // A valid flow after the failures shows that the engine object can still be used.
  const int flow = create("x");
  beginDocument("bad.pdf");
  beginPage(100, 100);
  // A fit that fails returns an empty string, not one of the result keywords.
  EXPECT_STREQ(PDF_fit_textflow(p, flow, 0, 0, 100, 100, "fitmethod=meet"), "");
  EXPECT_NE(errmsg().find("fitmethod"), std::string::npos) << errmsg();
  // endPage and endDocument both expect error number 0, so the failed fit may not leave the page
  // or the document in an error state.
  endPage();
  endDocument();
}

TEST_F(TextflowTest, TopDownPageFillsTheBoxFromItsVisualTop) {
  beginDocument("topdown_flow.pdf");
  beginPage(400, 300, "topdown=true");
  // On a top-down page y grows downwards, so this moves the origin 20 points right and 30 down;
  // the box's visual top is then 30 points below the page's.
  PDF_translate(p, 20, 30);
  EXPECT_EQ(fit(p, create("Eerste regel\nTweede regel"), 0, 0, 300, 200, ""), "_stop");
  endPage();
  const auto w = words(endDocument());
  const PdfWord first = find(w, "Eerste"), second = find(w, "Tweede");
  EXPECT_NEAR(first.xMin, 20, 0.5);
  // The baseline is at 30 + 12 = 42, and a descender of 12 * 0.212 (about 2.5) brings the word's
  // lower edge to about 44.5.
  EXPECT_NEAR(first.yMax, 30 + 12 + 12 * 0.212, 2.5);  // baseline one leading below the top
  EXPECT_NEAR(second.yMax - first.yMax, 12, 0.5);
}

TEST_F(TextflowTest, SpotColourInText) {
  beginDocument("spot.pdf");
  beginPage(400, 200);
  // The spot colour takes the current fill colour as its alternate, so the fill has to be set
  // before makespotcolor.
  PDF_setcolor(p, "fill", "cmyk", 0, 1, 0, 0);
  const int spot = PDF_makespotcolor(p, "HKS 13", 0);
  ASSERT_GE(spot, 0) << errmsg();
  EXPECT_EQ(fit(p, create("<fillcolor={spotname {HKS 13} 0.5}>Steunkleur"), 10, 10, 390, 190, ""),
            "_stop")
      << errmsg();
  endPage();
  const fs::path pdf = endDocument();
  const std::string qdf = run("qpdf --qdf --object-streams=disable '" + pdf.string() + "' -");
  EXPECT_NE(qdf.find("/Separation"), std::string::npos);
  // "cs" selects the spot colour's space and "scn" sets the tint, here the 0.5 from the inline
  // option.
  EXPECT_NE(qdf.find(" cs 0.5 scn"), std::string::npos);
  EXPECT_NE(text(pdf).find("Steunkleur"), std::string::npos);
}

// The script variables ask every keyword of every named text flow.
TEST_F(TextflowTest, InfoTextflowAnswersEveryKeywordTheSystemAsks) {
  // The list is used twice, before and after fitting, as a query must succeed in both states.
  const char* keywords[] = {"boundingbox",
                            "boxlinecount",
                            "firstparalinecount",
                            "firstlinedist",
                            "fittext",
                            "fontscale",
                            "lastfont",
                            "lastfontsize",
                            "lastmark",
                            "lastlinedist",
                            "lastparalinecount",
                            "leading",
                            "leftlinex",
                            "leftliney",
                            "maxlinelength",
                            "maxliney",
                            "minlinelength",
                            "minliney",
                            "returnreason",
                            "rightlinex",
                            "rightliney",
                            "split",
                            "textendx",
                            "textendy",
                            "textheight",
                            "textwidth",
                            "used",
                            "x1",
                            "y1",
                            "x2",
                            "y2",
                            "x3",
                            "y3",
                            "x4",
                            "y4"};
  beginDocument("info.pdf");
  beginPage(400, 400);
  const int flow = create("Eerste alinea\nTweede alinea met meer woorden");
  // Before a fit the values are not compared; asking must merely raise no error.
  for (const char* keyword : keywords) {
    PDF_info_textflow(p, flow, keyword);
    EXPECT_EQ(PDF_get_errnum(p), 0) << "before fitting: " << keyword << ": " << errmsg();
  }
  EXPECT_EQ(fit(p, flow, 100, 100, 300, 300, ""), "_stop");
  for (const char* keyword : keywords) {
    PDF_info_textflow(p, flow, keyword);
    EXPECT_EQ(PDF_get_errnum(p), 0) << keyword << ": " << errmsg();
  }
  // Two short paragraphs in a box 200 points wide take one line each.
  EXPECT_EQ(PDF_info_textflow(p, flow, "boxlinecount"), 2);
  EXPECT_EQ(PDF_info_textflow(p, flow, "firstparalinecount"), 1);
  // The corners are numbered, so x1 is the left edge given to the fit and y3 its upper edge.
  EXPECT_EQ(PDF_info_textflow(p, flow, "x1"), 100);
  EXPECT_EQ(PDF_info_textflow(p, flow, "y3"), 300);
  EXPECT_EQ(PDF_info_textflow(p, flow, "firstlinedist"), 12);  // leading 100% of 12 points
  // Baselines are counted down from the box top: the first at 300 - 12 = 288, the second at 300 -
  // 24 = 276.
  EXPECT_NEAR(PDF_info_textflow(p, flow, "maxliney"), 300 - 12, 1e-6);
  EXPECT_NEAR(PDF_info_textflow(p, flow, "minliney"), 300 - 24, 1e-6);
  EXPECT_EQ(PDF_info_textflow(p, flow, "lastfontsize"), 12);
  // As with returnreason, the number is a string index; the text must come back with its paragraph
  // break.
  const int fitted = static_cast<int>(PDF_info_textflow(p, flow, "fittext"));
  EXPECT_STREQ(PDF_get_string(p, fitted, ""), "Eerste alinea\nTweede alinea met meer woorden");
  // A keyword outside the list must leave an error message that contains it.
  PDF_info_textflow(p, flow, "colour");
  EXPECT_NE(errmsg().find("colour"), std::string::npos);
  endPage();
  endDocument();
}

// Every orientation keeps the text inside its box, on plain and top-down
// pages; turned by a quarter it stands upright in the box's height.
TEST_F(TextflowTest, OrientationsStayInsideTheBox) {
  struct Case {
    const char* orientate;
    // True when the text runs vertically, so that its word box is taller than it is wide.
    bool turned;
  };
  const Case cases[] = {{"north", false}, {"west", true}, {"south", false}, {"east", true}};
  for (const char* page : {"topdown=false", "topdown=true"}) {
    for (const Case& c : cases) {
      // Adds the page mode and orientation to failure messages, which would otherwise look alike
      // in all eight rounds.
      SCOPED_TRACE(std::string(page) + " " + c.orientate);
      beginDocument("orientate.pdf");
      beginPage(400, 400, page);
      EXPECT_EQ(
          fit(p, create("Draaien"), 100, 50, 300, 250, std::string("orientate=") + c.orientate),
          "_stop");
      endPage();
      const auto w = words(endDocument());
      ASSERT_EQ(w.size(), 1u);
      const PdfWord& word = w[0];
      // The box in pdftotext's coordinates (y from the top) on either page.
      const bool topdown = std::string(page) == "topdown=true";
      // The box spans y 50 to 250. On a top-down page these values count from the top already;
      // otherwise they become 400 - 250 = 150 and 400 - 50 = 350.
      const double top = topdown ? 50 : 400 - 250, bottom = topdown ? 250 : 400 - 50;
      EXPECT_GE(word.xMin, 100 - 0.5);
      EXPECT_LE(word.xMax, 300 + 0.5);
      EXPECT_GE(word.yMin, top - 0.5);
      EXPECT_LE(word.yMax, bottom + 0.5);
      const double w_ = word.xMax - word.xMin, h_ = word.yMax - word.yMin;
      // Staying inside the box would not prove a turn; comparing height with width does.
      EXPECT_EQ(h_ > w_, c.turned);
      // The first line hugs the edge the text's top points to.
      const std::string o = c.orientate;
      // The text's top points up for north, down for south, left for west and right for east, so
      // the gap is measured from that edge of the box.
      const double gap = o == "north"   ? word.yMin - top
                         : o == "south" ? bottom - word.yMax
                         : o == "west"  ? word.xMin - 100
                                        : 300 - word.xMax;
      EXPECT_NEAR(gap, 0, 3);
      // The rounds share one file name, so the file is removed before the next one writes it.
      fs::remove(dir / "orientate.pdf");
    }
  }
}
