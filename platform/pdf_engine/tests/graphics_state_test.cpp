// Graphics states: every option a print script sets becomes its
// /ExtGState entry, and overprint really overprints on the plates.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine_test_support.h"

using namespace enginetest;

namespace {

// A one-page document of 100 x 100 points; `draw` paints on the page.
template <class Draw>
std::string pageWith(const ScratchDir& dir, const std::string& name, Draw draw) {
  Engine p;
  const std::string out = dir.file(name);
  EXPECT_EQ(1, PDF_begin_document(p, out.c_str(), 0, "")) << PDF_get_errmsg(p);
  PDF_begin_page_ext(p, 100, 100, "");
  draw(p);
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  // The check comes after the document is ended, so whatever `draw` does must leave no error
  // behind. The refusal test below relies on this: options refused in the middle of a page must
  // not spoil the finished document.
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
  return out;
}

// Colours are ink fractions from 0 to 1, with yellow and black fixed at 0. The colour is set
// before the path begins, because PDF allows no colour operators between building a path and
// painting it. The explicit zeros matter too: under overprint mode 1 a zero CMYK component leaves
// that plate untouched.
void fillRect(PDF* p, double x, double y, double w, double h, double c, double m) {
  PDF_setcolor(p, "fill", "cmyk", c, m, 0, 0);
  PDF_moveto(p, x, y);
  PDF_lineto(p, x + w, y);
  PDF_lineto(p, x + w, y + h);
  PDF_lineto(p, x, y + h);
  PDF_closepath(p);
  PDF_fill(p);
}

// Share of the plate's pixels that carry the same ink as its top-left pixel.
double shareLikeTopLeft(const std::string& tiffPath) {
  std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpen(tiffPath.c_str(), "r"), TIFFClose);
  EXPECT_TRUE(tiff) << tiffPath;
  // A real share lies between 0 and 1, so -1 also fails the caller's comparison.
  if (!tiff) return -1;
  uint32_t width = 0, height = 0;
  TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  // The loop below reads one byte per pixel, which fits the 8-bit single-channel plates tiffsep
  // writes.
  std::vector<unsigned char> row(static_cast<size_t>(TIFFScanlineSize(tiff.get())));
  int reference = -1;
  size_t same = 0;
  for (uint32_t y = 0; y < height; ++y) {
    TIFFReadScanline(tiff.get(), row.data(), y);
    for (uint32_t x = 0; x < width; ++x) {
      if (reference < 0) reference = row[x];
      // The comparison adds 1 or 0. On a plate of 50 x 50 pixels with its right half different,
      // 1250 of 2500 match and the result is 0.5.
      same += row[x] == reference;
    }
  }
  return double(same) / (double(width) * height);
}

// The cyan plate as Ghostscript separates it with overprint simulated.
double cyanLikeTopLeft(const ScratchDir& dir, const std::string& pdf, const std::string& stem) {
  // The output name is relative, so the shell must enter the scratch directory first. At 36 dpi
  // the 100-point page becomes 50 pixels wide and high, which keeps the plates small.
  run("cd " + dir.file("") + " && gs -q -dNOPAUSE -dBATCH -sDEVICE=tiffsep -r36 " +
      "-dOverprint=/simulate -o " + stem + ".tif " + pdf);
  return shareLikeTopLeft(dir.file(stem + "(Cyan).tif"));
}

TEST(EngineGraphicsState, OverprintKeepsTheInkBelowOnItsPlate) {
  ScratchDir dir;
  // Cyan over the whole page, magenta over its right half.
  auto draw = [](const char* gstateOptions) {
    // The inner lambda copies the pointer, because it runs inside pageWith after the outer call
    // has returned. The option strings are literals and outlive both.
    return [gstateOptions](PDF* p) {
      fillRect(p, 0, 0, 100, 100, 1, 0);
      // The state is set between the two fills, so it governs the magenta one only.
      if (*gstateOptions) PDF_set_gstate(p, PDF_create_gstate(p, gstateOptions));
      fillRect(p, 50, 0, 50, 100, 0, 1);
    };
  };
  const std::string knockout = pageWith(dir, "knockout.pdf", draw(""));
  const std::string overprint =
      pageWith(dir, "overprint.pdf", draw("overprintfill=true overprintmode=1"));
  // Without overprint the magenta fill also writes its zero cyan, clearing the right half of the
  // plate. With it, that zero is ignored and cyan stays everywhere, giving 1.0. The tolerance of
  // 0.05 allows 125 of 2500 pixels, two and a half columns at the edge.
  EXPECT_NEAR(cyanLikeTopLeft(dir, knockout, "knockout"), 0.5, 0.05);
  EXPECT_NEAR(cyanLikeTopLeft(dir, overprint, "overprint"), 1.0, 0.01);
}

TEST(EngineGraphicsState, EveryOptionBecomesItsDictionaryEntry) {
  struct Case {
    const char* options;
    std::vector<const char*> entries;  // as qpdf --json writes them
  };
  const Case cases[] = {
      {"opacityfill=0.5 opacitystroke=0.25", {"\"/ca\": 0.5", "\"/CA\": 0.25"}},
      {"overprintfill=true overprintstroke=false overprintmode=1",
       {"\"/op\": true", "\"/OP\": false", "\"/OPM\": 1"}},
      {"blendmode=multiply", {"\"/BM\": \"/Multiply\""}},
      {"blendmode={ColorBurn Normal}", {"\"/BM\": [", "\"/ColorBurn\"", "\"/Normal\""}},
      {"alphaisshape=true textknockout=false", {"\"/AIS\": true", "\"/TK\": false"}},
      {"renderingintent=Perceptual", {"\"/RI\": \"/Perceptual\""}},
      {"linewidth=2.5 linecap=round linejoin=bevel miterlimit=3",
       {"\"/LW\": 2.5", "\"/LC\": 1", "\"/LJ\": 2", "\"/ML\": 3"}},
      {"dasharray={3 2} dashphase=1", {"\"/D\": [", "3", "2", "1"}},
      {"flatness=2 smoothness=0.1 strokeadjust=true",
       {"\"/FL\": 2", "\"/SM\": 0.1", "\"/SA\": true"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    ScratchDir dir;
    const std::string pdf = pageWith(dir, "gstate.pdf", [&](PDF* p) {
      const int gstate = PDF_create_gstate(p, c.options);
      EXPECT_GE(gstate, 1) << PDF_get_errmsg(p);
      PDF_set_gstate(p, gstate);
    });
    const std::string json = run("qpdf --json=2 --json-key=qpdf " + pdf);
    const size_t dict = json.find("\"/Type\": \"/ExtGState\"");
    // This has to stop the test: with no match, the backward search below would start from the end
    // of the output and pick an unrelated object.
    ASSERT_NE(std::string::npos, dict) << json;
    // qpdf sorts dictionary keys, so /BM or /LW stand before /Type while /ca follows it. The text
    // therefore starts at the brace that opens the dictionary, and the entries looked for must lie
    // within 400 characters of it.
    const std::string object = json.substr(json.rfind('{', dict), 400);
    for (const char* entry : c.entries) EXPECT_NE(std::string::npos, object.find(entry)) << object;
  }
}

TEST(EngineGraphicsState, RefusesUnknownKeysAndBadValuesByName) {
  const struct {
    const char* options;
    // Text the message must contain: the offending key or the offending value, depending on the
    // case. The last case also pins the wording for a number too big for an integer.
    const char* named;
  } cases[] = {
      {"overprint=true", "overprint"},    {"blendmode=glow", "glow"},
      {"renderingintent=vivid", "vivid"}, {"overprintmode=2", "overprintmode"},
      {"opacityfill=1.5", "1.5"},         {"linecap=square_end", "linecap"},
      {"miterlimit=0.5", "miterlimit"},
      {"overprintmode=8e97", "'8e97', which is outside the integer range"},
  };
  ScratchDir dir;
  pageWith(dir, "refused.pdf", [&](PDF* p) {
    for (const auto& c : cases) {
      EXPECT_EQ(-1, PDF_create_gstate(p, c.options)) << c.options;
      // The message is read straight after the refused call, before another call can replace it.
      EXPECT_NE(std::string::npos, std::string(PDF_get_errmsg(p)).find(c.named))
          << c.options << ": " << PDF_get_errmsg(p);
    }
  });
}

}  // namespace
