// Fonts: finding, embedding as Unicode subsets, text that reads back, and
// the facts info_font gives.
#include <cmath>

#include "text_fixture.h"

namespace fs = std::filesystem;

TEST_F(TextEngineTest, FontsAreEmbeddedAsUnicodeSubsetsAndTextReadsBack) {
  const int regular = loadFont("Arial", "Arial.ttf");
  // The font is known to the engine as ArialBold, but the PDF must show the name stored in the
  // file, LiberationSans-Bold.
  const int bold = loadFont("ArialBold", "Arial Bold.ttf");
  beginDocument("fonts.pdf");
  beginPage(595, 842);
  PDF_setfont(p, bold, 14);
  PDF_show_xy(p, "Straße 5 € ● é", 50, 700);
  PDF_setfont(p, regular, 10);
  PDF_show_xy(p, "Café am Gänsemarkt", 50, 650);
  endPage();
  const fs::path pdf = endDocument();

  const std::string fonts = run("pdffonts '" + pdf.string() + "'");
  int embedded = 0;
  // The plus sign ends the tag that marks a subset font in a PDF. The trailing space stops the
  // regular font's search from matching "+LiberationSans-Bold".
  for (const char* name : {"+LiberationSans-Bold ", "+LiberationSans "}) {
    const size_t at = fonts.find(name);
    ASSERT_NE(at, std::string::npos) << fonts;
    // Cuts out the rest of this font's row, so the checks below cannot be met by the other font's
    // row. On a last row without a newline, substr clamps the length to the end.
    const std::string line = fonts.substr(at, fonts.find('\n', at) - at);
    EXPECT_NE(line.find("CID TrueType"), std::string::npos) << line;
    EXPECT_NE(line.find("Identity-H"), std::string::npos) << line;
    EXPECT_NE(line.find("yes yes yes"), std::string::npos) << line;  // emb sub uni
    ++embedded;
  }
  EXPECT_EQ(embedded, 2);

  // The qualified call is needed because the local variable hides the fixture's text() from its
  // own initializer on.
  const std::string text = TextEngineTest::text(pdf);
  EXPECT_NE(text.find("Straße 5 € ● é"), std::string::npos) << text;
  EXPECT_NE(text.find("Café am Gänsemarkt"), std::string::npos) << text;

  // show_xy puts the baseline at the point: the word's box sits above it.
  const auto w = words(pdf);
  const PdfWord cafe = find(w, "Café");
  EXPECT_NEAR(cafe.xMin, 50, 0.5);
  // The page counts y from the bottom and words() from the top, so the baseline at 650 on an 842
  // high page becomes 192. The tolerance of 3 leaves room for the part of the box below the
  // baseline.
  EXPECT_NEAR(cafe.yMax, 842 - 650, 3);
}

TEST_F(TextEngineTest, SubsetHoldsOnlyTheGlyphsUsed) {
  const int font = loadFont("Arial", "Arial.ttf");
  beginDocument("subset.pdf");
  beginPage(200, 200);
  PDF_setfont(p, font, 12);
  PDF_show_xy(p, "abc", 10, 100);
  endPage();
  const fs::path pdf = endDocument();
  // The whole Liberation Sans program is several hundred kilobytes.
  EXPECT_LT(fs::file_size(pdf), 30000u);
  // QDF form writes the streams and dictionaries uncompressed, which lets grep see the keys; -a
  // makes it treat the binary output as text.
  const std::string qdf = run("qpdf --qdf --object-streams=disable '" + pdf.string() +
                              "' - | grep -a '^  /W\\|CIDToGIDMap'");
  EXPECT_NE(qdf.find("/W ["), std::string::npos) << qdf;
  // An identity map means the character codes in the text serve directly as glyph indices in the
  // embedded program, so the codes and the subset's glyph numbering have to agree.
  EXPECT_NE(qdf.find("/CIDToGIDMap /Identity"), std::string::npos) << qdf;
}

TEST_F(TextEngineTest, TopDownPageKeepsTextUpright) {
  const int font = loadFont("Arial", "Arial.ttf");
  beginDocument("topdown.pdf");
  beginPage(400, 300, "topdown=true");
  PDF_setfont(p, font, 20);
  // Were y still counted from the bottom, this baseline would lie 200 below the top of the 300
  // high page, well outside the tolerance of 5 used below.
  PDF_show_xy(p, "Upright", 30, 100);
  endPage();
  const fs::path pdf = endDocument();
  const PdfWord word = find(words(pdf), "Upright");
  // y counts from the top on both sides: the baseline is 100 below the top.
  EXPECT_NEAR(word.yMax, 100, 5);
  EXPECT_LT(word.yMin, word.yMax);
  EXPECT_GT(word.xMax - word.xMin, word.yMax - word.yMin);  // horizontal, not turned
}

TEST_F(TextEngineTest, MissingFontFailsWithAClearMessage) {
  // No outline names this font, so the message has to give both the requested name and the folder
  // that was searched.
  EXPECT_EQ(PDF_load_font(p, "Frutiger", 0, "unicode", "embedding=true"), -1);
  const std::string message = errmsg();
  EXPECT_NE(message.find("Frutiger"), std::string::npos) << message;
  EXPECT_NE(message.find((dir / "fonts").string()), std::string::npos) << message;

  // Here the mapping exists but its file does not, and the message must name the file. Helvetica
  // is a standard PDF font and embedding is not requested, yet the load still has to fail instead
  // of falling back.
  PDF_set_option(p, "fontoutline={{Helvetica}={Helvetica.ttf}}");
  EXPECT_EQ(PDF_load_font(p, "Helvetica", 0, "unicode", ""), -1);
  EXPECT_NE(errmsg().find("Helvetica.ttf"), std::string::npos) << errmsg();

  // A bad font in the options is reported when the flow is created, not later when it is fitted.
  EXPECT_EQ(PDF_create_textflow(p, "Hello", 0, "fontname=Frutiger fontsize=10 encoding=unicode"),
            -1);
  EXPECT_NE(errmsg().find("Frutiger"), std::string::npos) << errmsg();

  EXPECT_EQ(PDF_load_font(p, "Arial", 0, "unicode", "colour=red"), -1);
  EXPECT_NE(errmsg().find("colour"), std::string::npos) << errmsg();
}

TEST_F(TextEngineTest, SameNameAndEncodingGiveTheSameHandle) {
  const int first = loadFont("Arial", "Arial.ttf");
  EXPECT_EQ(PDF_load_font(p, "Arial", 0, "unicode", "embedding=true"), first);
  EXPECT_NE(loadFont("ArialBold", "Arial Bold.ttf"), first);
  // The name mapped to another file is another font.
  const int remapped = loadFont("Arial", "Arial Bold.ttf");
  EXPECT_NE(remapped, first);
  // The weight shows that the new handle really reads the bold file: 700, where the regular file
  // gives 400.
  const int weight = static_cast<int>(PDF_info_font(p, remapped, "weight", ""));
  EXPECT_EQ(weight, 700);
}

TEST_F(TextEngineTest, InfoFontAnswersEveryKeywordTheSystemAsks) {
  const int font = loadFont("Arial", "Arial.ttf");
  struct Query {
    const char* keyword;
    const char* option;
  };
  const Query queries[] = {
      {"ascender", ""},     {"capheight", ""},       {"cid", ""},           {"cidfont", ""},
      {"codepagelist", ""}, {"descender", ""},       {"encoding", "api"},   {"encoding", "actual"},
      {"fallbackfont", ""}, {"familyname", ""},      {"fontfile", ""},      {"fontname", "api"},
      {"fontname", "full"}, {"fontname", "acrobat"}, {"fontstyle", ""},     {"fonttype", ""},
      {"italicangle", ""},  {"linegap", ""},         {"outlineformat", ""}, {"replacementchar", ""},
      {"standardfont", ""}, {"symbolfont", ""},      {"unicodefont", ""},   {"weight", ""},
      {"willembed", ""},    {"willsubset", ""},      {"xheight", ""}};
  for (const Query& q : queries) {
    // The answer is ignored because its meaning differs by keyword; only the error number tells an
    // unsupported keyword from a valid answer.
    PDF_info_font(p, font, q.keyword, q.option);
    EXPECT_EQ(PDF_get_errnum(p), 0) << q.keyword << " " << q.option << ": " << errmsg();
  }
  // Text answers arrive as a number that indexes a string, which PDF_get_string then fetches.
  auto string = [&](const char* keyword, const char* option) {
    const int index = static_cast<int>(PDF_info_font(p, font, keyword, option));
    return std::string(PDF_get_string(p, index, ""));
  };
  // The api name is the one used for loading, while the acrobat and family names come from the
  // font file.
  EXPECT_EQ(string("fontname", "api"), "Arial");
  EXPECT_EQ(string("fontname", "acrobat"), "LiberationSans");
  EXPECT_EQ(string("familyname", ""), "Liberation Sans");
  EXPECT_EQ(string("encoding", "api"), "unicode");
  EXPECT_EQ(string("fontfile", ""), (dir / "fonts" / "Arial.ttf").string());
  // Without a fontsize the metrics are fractions of the font size: 1409 of 2048 units is about
  // 0.688. With fontsize=10, as in the next check, they are scaled, so 9.05 stands for 0.905.
  EXPECT_NEAR(PDF_info_font(p, font, "capheight", ""), 1409.0 / 2048, 0.001);
  EXPECT_NEAR(PDF_info_font(p, font, "ascender", "fontsize=10"), 9.05, 0.05);
  EXPECT_LT(PDF_info_font(p, font, "descender", ""), 0);
  EXPECT_EQ(PDF_info_font(p, font, "willembed", ""), 1);
  EXPECT_EQ(PDF_info_font(p, font, "weight", ""), 400);

  // The counterpart of the loop above: an unknown keyword must set the error number, otherwise the
  // zeros checked there would prove nothing.
  PDF_info_font(p, font, "colour", "");
  EXPECT_NE(PDF_get_errnum(p), 0);
  PDF_info_font(p, 999, "ascender", "");
  EXPECT_NE(errmsg().find("999"), std::string::npos) << errmsg();
}

TEST_F(TextEngineTest, OpenTypeFontWithCffOutlinesIsEmbedded) {
  const fs::path otf = "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf";
  ASSERT_TRUE(fs::exists(otf)) << "the CFF font (package fonts-urw-base35) is missing";
  // The font lies outside the test's own font folder, so the outline gives its absolute path.
  PDF_set_option(p, ("fontoutline={{Nimbus}={" + otf.string() + "}}").c_str());
  const int font = PDF_load_font(p, "Nimbus", 0, "unicode", "embedding=true");
  ASSERT_GE(font, 0) << errmsg();
  beginDocument("cff.pdf");
  beginPage(300, 200);
  PDF_setfont(p, font, 12);
  PDF_show_xy(p, "Grüße aus Köln", 20, 100);
  endPage();
  const fs::path pdf = endDocument();
  const std::string fonts = run("pdffonts '" + pdf.string() + "'");
  EXPECT_NE(fonts.find("NimbusSans-Regular"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("yes yes yes"), std::string::npos) << fonts;
  EXPECT_NE(text(pdf).find("Grüße aus Köln"), std::string::npos) << text(pdf);
  // The embedded program renders: ghostscript finds no font problem.
  const std::string gs =
      run("gs -q -dNOPAUSE -dBATCH -sDEVICE=nullpage '" + pdf.string() + "' 2>&1");
  EXPECT_EQ(gs.find("rror"), std::string::npos) << gs;
}

// A font is one object per document, however many pages and text flows use
// it; the next document gets a fresh one.
TEST_F(TextEngineTest, FontIsSharedWithinADocumentAndMadeAgainForTheNext) {
  // Loaded once, before either document begins; the same handle must work in both.
  const int font = loadFont("Arial", "Arial.ttf");
  std::string longText;
  for (int i = 0; i < 60; ++i) longText += "tekst ";
  for (const char* name : {"first.pdf", "second.pdf"}) {
    SCOPED_TRACE(name);
    beginDocument(name);
    // The flow asks for the font by name while show_xy uses the handle, so the count below also
    // proves that both routes end in one font object.
    const int flow =
        PDF_create_textflow(p, longText.c_str(), 0, "fontname=Arial fontsize=12 encoding=unicode");
    ASSERT_GE(flow, 0) << errmsg();
    beginPage(200, 100);
    PDF_setfont(p, font, 10);
    PDF_show_xy(p, "Pagina een", 10, 80);
    // Sixty words do not fit in a box 180 wide and 60 high, so the flow stops here and the fit on
    // the next page carries on from that point.
    EXPECT_STREQ(PDF_fit_textflow(p, flow, 10, 10, 190, 70, ""), "_boxfull");
    endPage();
    beginPage(200, 300);
    PDF_setfont(p, font, 10);
    PDF_show_xy(p, "Pagina twee", 10, 280);
    EXPECT_STREQ(PDF_fit_textflow(p, flow, 10, 10, 190, 270, ""), "_stop");
    endPage();
    const fs::path pdf = endDocument();
    const std::string fonts = run("pdffonts '" + pdf.string() + "'");
    size_t count = 0;
    for (size_t at = fonts.find("LiberationSans"); at != std::string::npos;
         at = fonts.find("LiberationSans", at + 1))
      ++count;
    EXPECT_EQ(count, 1u) << fonts;
    const std::string text = TextEngineTest::text(pdf);
    EXPECT_NE(text.find("Pagina een"), std::string::npos);
    EXPECT_NE(text.find("Pagina twee"), std::string::npos);
    size_t words = 0;
    for (size_t at = text.find("tekst"); at != std::string::npos; at = text.find("tekst", at + 1))
      ++words;
    // Exactly 60 means that no word was lost or placed twice where the flow moved from the first
    // page to the second.
    EXPECT_EQ(words, 60u);
  }
}

TEST_F(TextEngineTest, FontOutlineInBothWrittenForms) {
  // The short form has one pair of braces around name=file; the nested form further down also
  // braces each part, which lets the file name contain a space.
  PDF_set_option(p, ("fontoutline={Plain=" + (dir / "fonts" / "Arial.ttf").string() + "}").c_str());
  EXPECT_GE(PDF_load_font(p, "Plain", 0, "unicode", ""), 0) << errmsg();
  // A relative file is found in the search path.
  PDF_set_option(p, "fontoutline={{Relative}={Arial Bold.ttf}}");
  const int bold = PDF_load_font(p, "Relative", 0, "unicode", "");
  ASSERT_GE(bold, 0) << errmsg();
  const int index = static_cast<int>(PDF_info_font(p, bold, "fontname", "full"));
  EXPECT_STREQ(PDF_get_string(p, index, ""), "Liberation Sans Bold");
  // This entry has no file part. The next load must fail because of it, although it asks for Arial
  // and not for Broken, and the message must point to the option.
  PDF_set_option(p, "fontoutline={Broken}");
  EXPECT_EQ(PDF_load_font(p, "Arial", 0, "unicode", ""), -1);
  EXPECT_NE(errmsg().find("fontoutline"), std::string::npos) << errmsg();
}

// The engine package's own fonts: a font name without fontoutline is found
// as name.ttf in the search path, as the job's font check expects.
TEST(EnginePackageFonts, ArialIsFoundByNameInThePackageFontFolder) {
  // This test runs without the fixture, so it creates and deletes its own engine object and sets
  // its own options.
  PDF* p = PDF_new();
  // With this policy a failed load returns -1 instead of raising an exception, so the assertion
  // below can print the engine's message.
  PDF_set_option(p, "errorpolicy=return");
  // The macro must expand to a string literal, since the compiler joins it with the literals on
  // either side.
  PDF_set_option(p, "searchpath={{" ENGINE_PACKAGE_FONTS "}}");
  for (const char* name : {"Arial", "Arial Bold"}) {
    const int font = PDF_load_font(p, name, 0, "unicode", "embedding=true");
    ASSERT_GE(font, 0) << PDF_get_errmsg(p);
    const int family = static_cast<int>(PDF_info_font(p, font, "familyname", ""));
    EXPECT_STREQ(PDF_get_string(p, family, ""), "Liberation Sans");
  }
  PDF_delete(p);
}
