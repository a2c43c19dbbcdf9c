// Output documents through the C interface: pages and boxes, drawing,
// colours, layers, document info and the error channel.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "engine_test_support.h"

using namespace enginetest;

namespace {

// Sends a broad set of calls through two pages and then judges the file with qpdf, pdfinfo and
// Ghostscript, so that the result does not depend on the engine reading its own output.
TEST(EngineDocument, WritesPagesBoxesInfoLayersAndSpotColours) {
  ScratchDir dir;
  Engine p;
  const std::string out = dir.file("out.pdf");
  ASSERT_EQ(1, PDF_begin_document(p, out.c_str(), 0,
                                  "compatibility=1.7 optimize=true linearize=true "
                                  "openmode=layers errorpolicy=exception "
                                  "objectstreams={other} tempdirname=/tmp"))
      << PDF_get_errmsg(p);
  // The umlaut and the dash lie outside ASCII, so finding this title again below also checks how
  // text strings are encoded.
  PDF_set_info(p, "Title", "Stapel 7 – Überdruck");
  PDF_set_info(p, "Imposition", "2x4 sheet");
  // The print state set to false here is what the search for "/PrintState": "/OFF" finds later.
  // The second layer is defined without options.
  const int layout =
      PDF_define_layer(p, "Layout", 0, "initialprintstate=false initialviewstate=true");
  const int marks = PDF_define_layer(p, "Cut-marks", 0, "");
  ASSERT_GE(layout, 0);
  ASSERT_NE(layout, marks);

  // A box option wins over width and height.
  PDF_begin_page_ext(p, 10, 10,
                     "topdown=false mediabox={0 0 600 400} trimbox={9 9 591 391} "
                     "bleedbox={0 0 600 400}");
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
  PDF_begin_layer(p, marks);
  PDF_setcolor(p, "fill", "cmyk", 0, 1, 0.5, 0);
  const int spot = PDF_makespotcolor(p, "Signal Red", 0);
  ASSERT_GE(spot, 0);
  // Asking for the same spot colour again must give the same handle and not a second colour.
  EXPECT_EQ(spot, PDF_makespotcolor(p, "Signal Red", 0));
  PDF_setcolor(p, "fillstroke", "spot", spot, 0.5, 0, 0);
  PDF_moveto(p, 10, 10);
  PDF_lineto(p, 100, 10);
  PDF_lineto(p, 100, 100);
  PDF_closepath(p);
  PDF_fill_stroke(p);
  PDF_end_layer(p);
  // The save and the restore enclose the opacity, the dash pattern and the four transformations.
  // Without them the path drawn afterwards would be moved, turned and half transparent as well.
  PDF_save(p);
  // The fill opacity becomes the /ca entry that the JSON search below looks for.
  const int gs = PDF_create_gstate(p, "opacityfill=0.5 opacitystroke=0.25");
  PDF_set_gstate(p, gs);
  PDF_set_graphics_option(p, "linecap=1 linejoin=2 miterlimit=10.0 dasharray={3 2}");
  PDF_setlinewidth(p, 0.2);
  PDF_translate(p, 200, 200);
  PDF_rotate(p, 30);
  PDF_scale(p, 2, 1);
  PDF_skew(p, 10, 0);
  PDF_circle(p, 0, 0, 20);
  PDF_ellipse(p, 50, 0, 20, 10);
  PDF_arc(p, 0, 0, 40, 0, 90);
  PDF_arcn(p, 0, 0, 30, 90, 0);
  PDF_stroke(p);
  PDF_restore(p);
  // The handle -1 starts a new path, and the returned one names it until it is deleted. The path
  // is drawn 10 units above its own coordinates.
  const int path = PDF_add_path_point(p, -1, 0, 0, "addpath",
                                      "svgpath={M 10 10 L 50 10 A 20 20 0 0 1 50 50 Z} close");
  ASSERT_GE(path, 0);
  PDF_draw_path(p, path, 0, 10, "fill stroke fillcolor={rgb 1 0 0}");
  PDF_delete_path(p, path);
  PDF_end_page_ext(p, "");
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);

  // This page gives no box option, so the width and height decide its media box, read back as 595
  // x 842.
  PDF_begin_page_ext(p, 595.0, 842.0, "topdown=true");
  PDF_setcolor(p, "stroke", "rgb", 0.75, 0.75, 0.75, 0);
  PDF_moveto(p, 0, 10);
  PDF_lineto(p, 595, 10);
  PDF_stroke(p);
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  // An assertion, because the tools below would have nothing useful to read if the document had
  // failed.
  ASSERT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);

  EXPECT_EQ(0, runStatus("qpdf --check " + out));
  // Both reports are joined and their runs of blanks reduced, as pdfinfo pads its columns. The
  // expected box lines are squeezed in the same way, so their spacing below does not matter.
  const std::string info =
      squeeze(run("pdfinfo -box -f 1 -l 2 " + out) + run("pdfinfo -custom " + out));
  EXPECT_NE(std::string::npos, info.find("Pages: 2"));
  EXPECT_NE(std::string::npos, info.find("Title: Stapel 7 – Überdruck"));
  EXPECT_NE(std::string::npos, info.find("Imposition: 2x4 sheet"));
  EXPECT_NE(std::string::npos, info.find("Optimized: yes"));
  EXPECT_NE(std::string::npos,
            info.find(squeeze("Page    1 MediaBox:     0.00     0.00   600.00   400.00")));
  EXPECT_NE(std::string::npos,
            info.find(squeeze("Page    1 TrimBox:      9.00     9.00   591.00   391.00")));
  EXPECT_NE(std::string::npos,
            info.find(squeeze("Page    2 MediaBox:     0.00     0.00   595.00   842.00")));
  const std::string json = run("qpdf --json " + out);
  EXPECT_NE(std::string::npos, json.find("\"/Separation\""));
  EXPECT_NE(std::string::npos, json.find("Signal"));
  // This page mode comes from openmode=layers in the options of the document.
  EXPECT_NE(std::string::npos, json.find("\"/UseOC\""));
  EXPECT_NE(std::string::npos, json.find("\"/PrintState\": \"/OFF\""));
  EXPECT_NE(std::string::npos, json.find("\"/ca\": 0.5"));
  // The spot colour prints on a plate of its own.
  EXPECT_NE(std::string::npos, separationFiles(out, dir.file("")).find("Signal Red"))
      << separationFiles(out, dir.file(""));
}

// A page rendered in grey at 72 dpi: one byte per point, rows from the top.
struct GreyPage {
  int width = 0;
  int height = 0;
  std::string pixels;
  // Darker than mid-grey at the point (x, y) of the page (y from the bottom).
  bool dark(double x, double y) const {
    // Fractions are cut off, so a point picks the pixel it lies in. On a page 200 high, y = 54
    // gives row 200 - 1 - 54 = 145, because rows count down from the top.
    const int column = static_cast<int>(x);
    const int row = height - 1 - static_cast<int>(y);
    // The cast matters where char is signed: white, 255, would otherwise read as -1 and count as
    // dark. at() throws for an index beyond the pixels instead of reading past them.
    return static_cast<unsigned char>(pixels.at(static_cast<size_t>(row * width + column))) < 128;
  }
};

// Renders one page to a PGM image on standard output and splits it into its text header and raw
// pixels. Failed expectations mark the test but do not stop it, and the page is returned all the
// same.
GreyPage renderGrey(const std::string& pdf, int page) {
  const std::string n = std::to_string(page);
  const std::string pgm = run("pdftoppm -r 72 -gray -f " + n + " -l " + n + " " + pdf);
  GreyPage grey;
  std::istringstream header(pgm);
  std::string magic;
  int maximum = 0;
  header >> magic >> grey.width >> grey.height >> maximum;
  EXPECT_EQ(magic, "P5");
  // After the maximum value has been read, the stream stands on the single whitespace byte that
  // ends the header, and the + 1 steps over it. With "P5", "200 200" and "255" on lines of their
  // own, the position is 14 and the pixels start at 15.
  const auto start = static_cast<size_t>(header.tellg()) + 1;
  grey.pixels = pgm.substr(start);
  // Output that is cut off or has more than one byte per pixel shows up here, before the probes
  // index into it.
  EXPECT_EQ(grey.pixels.size(), static_cast<size_t>(grey.width * grey.height));
  return grey;
}

// Each shape filled black on a 200 x 200 page of its own, then looked at in
// the rendered page: points just inside and just outside its outline.
TEST(EngineDocument, ShapesAreDrawnWithTheAskedGeometry) {
  ScratchDir dir;
  Engine p;
  const std::string out = dir.file("shapes.pdf");
  ASSERT_EQ(1, PDF_begin_document(p, out.c_str(), 0, "")) << PDF_get_errmsg(p);
  // Wraps a drawing step into a page of its own. The step may move the coordinate system but must
  // leave its path unpainted, as the fill comes after it.
  const auto page = [&](const std::function<void()>& draw) {
    PDF_begin_page_ext(p, 200, 200, "");
    PDF_setcolor(p, "fill", "gray", 0, 0, 0, 0);
    draw();
    PDF_fill(p);
    PDF_end_page_ext(p, "");
  };
  // Pages 1 to 6: circle, ellipse, arc, arcn, skewed square, SVG path.
  page([&] { PDF_circle(p, 100, 100, 50); });
  page([&] { PDF_ellipse(p, 100, 100, 80, 30); });
  page([&] {
    // Starting at the centre joins it to the start of the arc by a straight line, so that the
    // closed path is a pie slice and not just the segment between the arc and its chord.
    PDF_moveto(p, 100, 100);
    PDF_arc(p, 100, 100, 60, 0, 90);  // counter-clockwise: the upper right quarter
    PDF_closepath(p);
  });
  page([&] {
    PDF_moveto(p, 100, 100);
    // The centre, radius and angles are those of the page before; only the direction differs. The
    // two pages together show that arc and arcn are not mixed up.
    PDF_arcn(p, 100, 100, 60, 0, 90);  // clockwise: the other three quarters
    PDF_closepath(p);
  });
  page([&] {
    PDF_translate(p, 50, 50);
    // The corner (40, 40) goes to (80, 40) and, with the translation made before, ends up at (130,
    // 90) on the page.
    PDF_skew(p, 0, 45);  // x' = x + y: the square leans to the right
    PDF_moveto(p, 0, 0);
    PDF_lineto(p, 40, 0);
    PDF_lineto(p, 40, 40);
    PDF_lineto(p, 0, 40);
    PDF_closepath(p);
  });
  // This page does not use the helper, because PDF_draw_path fills the path itself and takes the
  // colour from its own option list.
  PDF_begin_page_ext(p, 200, 200, "");
  const int path =
      PDF_add_path_point(p, -1, 0, 0, "addpath", "svgpath={M 20 20 L 180 20 L 180 180 Z}");
  ASSERT_GE(path, 0) << PDF_get_errmsg(p);
  PDF_draw_path(p, path, 0, 0, "fill fillcolor={gray 0}");
  PDF_delete_path(p, path);
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  ASSERT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);

  // A point on a page and whether it must be dark there. The points stay clear of the outlines so
  // that blended edge pixels do not decide a result. At (138, 138) the distance from the circle's
  // centre is about 53.7: outside the radius of 50, yet within the square around it.
  struct Probe {
    int page;
    double x, y;
    bool dark;
  } probes[] = {
      // circle: the centre and inside its rim; not the corner of its square
      {1, 100, 100, true},
      {1, 146, 100, true},
      {1, 100, 54, true},
      {1, 155, 100, false},
      {1, 138, 138, false},
      // ellipse: long in x, short in y
      {2, 176, 100, true},
      {2, 25, 100, true},
      {2, 100, 126, true},
      {2, 100, 135, false},
      {2, 185, 100, false},
      // arc: only the upper right quarter
      {3, 130, 130, true},
      {3, 70, 130, false},
      {3, 70, 70, false},
      {3, 130, 70, false},
      {3, 150, 150, false},
      // arcn: the three other quarters
      {4, 130, 130, false},
      {4, 70, 130, true},
      {4, 70, 70, true},
      {4, 130, 70, true},
      // skewed square: at height 5 it spans x 5..45, at 35 x 35..75 (plus 50 each)
      {5, 120, 85, true},
      {5, 55, 85, false},
      {5, 75, 55, true},
      {5, 52, 55, false},
      {5, 99, 55, false},
      // svg path: the triangle below its diagonal
      {6, 150, 50, true},
      {6, 175, 170, true},
      {6, 50, 150, false},
      {6, 10, 10, false},
  };
  std::map<int, GreyPage> pages;
  for (const Probe& probe : probes) {
    // A page is rendered when its first probe comes up and then kept, so that six renderings serve
    // all probes.
    if (!pages.count(probe.page)) pages[probe.page] = renderGrey(out, probe.page);
    EXPECT_EQ(pages[probe.page].dark(probe.x, probe.y), probe.dark)
        << "page " << probe.page << " at " << probe.x << "," << probe.y;
  }
}

TEST(EngineDocument, TopdownPutsTheOriginAtTheTopLeft) {
  ScratchDir dir;
  Engine p;
  const std::string out = dir.file("topdown.pdf");
  ASSERT_EQ(1, PDF_begin_document(p, out.c_str(), 0, ""));
  PDF_begin_page_ext(p, 100, 100, "topdown=true");
  PDF_setcolor(p, "fill", "gray", 0, 0, 0, 0);
  // The path uses only y values from 0 to 50. With the origin at the bottom left, the same numbers
  // would blacken the lower left corner, and the first pixel checked below would be white.
  PDF_moveto(p, 0, 0);  // a black square in the top-left corner
  PDF_lineto(p, 50, 0);
  PDF_lineto(p, 50, 50);
  PDF_lineto(p, 0, 50);
  PDF_fill(p);
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  ASSERT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
  // 2x2 pixels at 1.44 dpi: top-left black, bottom-right white.
  const std::string pgm = run("pdftoppm -gray -r 1.44 " + out);
  ASSERT_GE(pgm.size(), 4u);
  // The page is 100 points wide, and 100 * 1.44 / 72 gives 2 pixels a side. The raster is
  // therefore the last four bytes, whatever the header looks like: index 0 is the top left and
  // index 3 the bottom right.
  const std::string pixels = pgm.substr(pgm.size() - 4);
  EXPECT_EQ(0, static_cast<unsigned char>(pixels[0]));
  EXPECT_EQ(255, static_cast<unsigned char>(pixels[3]));
}

TEST(EngineDocument, ErrorsNameWhatIsWrongAndClearOnTheNextCall) {
  ScratchDir dir;
  Engine p;
  // An option list that must be refused, with a piece of the message that has to name the culprit.
  struct Case {
    const char* optlist;
    const char* expected;
  } cases[] = {
      {"linearize=true frobnicate=1", "Unknown option 'frobnicate'"},
      {"compatibility=3.0", "compatibility"},
      {"openmode=sideways", "sideways"},
      {"objectstreams={other", "unbalanced"},
      {"linearize=maybe", "maybe"},
  };
  for (const Case& c : cases) {
    // One engine object goes through all cases, so a refused begin must leave it able to report
    // the next error properly.
    EXPECT_EQ(-1, PDF_begin_document(p, dir.file("x.pdf").c_str(), 0, c.optlist)) << c.optlist;
    EXPECT_NE(0, PDF_get_errnum(p));
    EXPECT_NE(std::string::npos, std::string(PDF_get_errmsg(p)).find(c.expected))
        << PDF_get_errmsg(p);
    // The name of the failing function must survive the error getters called just before.
    EXPECT_STREQ("PDF_begin_document", PDF_get_apiname(p));
  }
  EXPECT_EQ(-1, PDF_begin_document(p, "/no/such/folder/x.pdf", 0, ""));
  EXPECT_NE(std::string::npos, std::string(PDF_get_errmsg(p)).find("/no/such/folder/x.pdf"));

  // Drawing outside a page fails; the next good call clears the error.
  PDF_moveto(p, 1, 1);
  // No document is open yet, since every begin so far has failed.
  EXPECT_NE(0, PDF_get_errnum(p));
  ASSERT_EQ(1, PDF_begin_document(p, "", 0, ""));
  EXPECT_EQ(0, PDF_get_errnum(p));
  PDF_begin_page_ext(p, 1, 1, "");
  // There is no matching save on this page, so the restore must report an error.
  PDF_restore(p);
  EXPECT_NE(0, PDF_get_errnum(p));
  // The message must repeat the unknown handle, so that a caller can tell which one was wrong.
  PDF_set_gstate(p, 4711);
  EXPECT_NE(std::string::npos, std::string(PDF_get_errmsg(p)).find("4711"));
  // Colour components run from 0 to 1, so 1.5 is out of range.
  PDF_setcolor(p, "fill", "rgb", 1.5, 0, 0, 0);
  EXPECT_NE(0, PDF_get_errnum(p));
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  // The errors made on the page must not spoil the document: it still ends properly, and this last
  // call leaves no error.
  EXPECT_EQ(0, PDF_get_errnum(p));
}

// Checks options that are set on the object itself, before any document exists, and that can be
// read back through string indexes or found in the log.
TEST(EngineDocument, SearchPathScopeAndLogReadBack) {
  ScratchDir dir;
  Engine p;
  const std::string log = dir.file("engine.log");
  PDF_set_option(p, "filenamehandling=unicode");
  PDF_set_option(p, "stringformat=utf8");
  PDF_set_option(p, "errorpolicy=exception");
  // The search path is given once as a nested list and once as a plain value. The second call adds
  // to the first and does not replace it, as entries 1 and 2 show below.
  PDF_set_option(p, "searchpath={{/usr/share/fonts}}");
  PDF_set_option(p, "searchpath={/tmp}");
  PDF_set_option(p, ("logging={filename=" + log + " remove}").c_str());
  PDF_set_option(p, "fontoutline={Arial=Arial.ttf}");
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
  // The answer is a number that PDF_get_string turns into text. Entries count from 1, and asking
  // for one beyond the last gives -1, which the request for entry 3 relies on.
  const double first = PDF_get_option(p, "searchpath", "resourcenumber=1");
  ASSERT_GE(first, 0);
  EXPECT_STREQ("/usr/share/fonts", PDF_get_string(p, static_cast<int>(first), ""));
  const double second = PDF_get_option(p, "searchpath", "resourcenumber=2");
  EXPECT_STREQ("/tmp", PDF_get_string(p, static_cast<int>(second), ""));
  EXPECT_EQ(-1, PDF_get_option(p, "searchpath", "resourcenumber=3"));
  // The scope is also answered as a string index. Index 0 reads as "object", the state in which no
  // document is open.
  EXPECT_EQ(0, PDF_get_option(p, "scope", ""));
  EXPECT_STREQ("object", PDF_get_string(p, 0, ""));
  PDF_set_option(p, "bogus=1");
  EXPECT_NE(std::string::npos, std::string(PDF_get_errmsg(p)).find("'bogus'"));
  // Logging is switched off before another process reads the file.
  PDF_set_option(p, "logging=false");
  const std::string written = run("cat " + log);
  // The line break in the search string shows that the logged line ends with the function's name.
  // The error is searched for with two leading blanks, the indent it has in the log.
  EXPECT_NE(std::string::npos, written.find("PDF_get_option\n")) << written;
  EXPECT_NE(std::string::npos, written.find("  error 2002: Unknown option 'bogus'")) << written;
}

}  // namespace
