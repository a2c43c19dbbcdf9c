// Files found by fuzzing that crashed the engine, exhausted it or made it
// write a gigabyte: each is refused with a message naming it, or read soundly,
// and the document being made goes on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine_test_support.h"

using namespace enginetest;
using ::testing::HasSubstr;

namespace {

std::string hostile(const std::string& name) {
  return std::string(HOSTILE_DIR) + "/" + name;
}

}  // namespace

TEST(EngineHostileFiles, ImagesAndGraphicsAreRefusedNamingTheFile) {
  struct Case {
    std::string file;
    bool graphics;
    std::string why;
  };
  const std::vector<Case> cases = {
      // A text chunk that declares 2 GB.
      {"text-chunk-2gb.min.png", false, "is damaged (tEXt: chunk data is too large)"},
      // Tiles far larger than the 16 x 16 image.
      {"tile-65536x65536.tif", false, "is too large (tiles of 65536 x 65536 pixels)"},
      // Tiles whose covered area does not fit a 64-bit number.
      {"tile-overflowing-coverage.tif", false,
       "is too large (tiles of 3137404928 x 4193864007 pixels)"},
      // Tiles as high as 32 bits allow: the covered height must not wrap.
      {"tile-height-wrapping.tif", false, "is too large (tiles of 2359296 x 4294967295 pixels)"},
      // An image whose pixel count does not fit a 64-bit number.
      {"size-overflowing.tif", false, "is too large (2197815296 x 4261412880 pixels)"},
      // Drawing fails: the failure path must not touch freed memory.
      {"filter-wider-than-cairo-limit.min.svg", true, "cannot be used (rendering error"},
      // Ten levels of ten <use> each.
      {"use-bomb.svg", true, "cannot be used (it draws more than 200000 elements)"},
      // Cut off inside an XInclude of itself.
      {"xinclude-empty-href.min.svg", true, "cannot be used (it is not well-formed XML"},
      // A gradient cairo draws without end.
      {"radial-focal-reflect.min.svg", true, "cannot be used (its drawing is larger than 32 MB)"},
      // The same in fewer bytes: a few million numbers that would cost gigabytes as objects.
      {"radial-focal-on-the-edge.svg", true,
       "cannot be used (its drawing has more than 1000000 values)"},
  };
  ScratchDir dir;
  const std::string out = dir.file("out.pdf");
  Engine p;
  ASSERT_EQ(1, PDF_begin_document(p, out.c_str(), 0, ""));
  for (const Case& c : cases) {
    const std::string file = hostile(c.file);
    const int handle = c.graphics ? PDF_load_graphics(p, "auto", file.c_str(), 0, "")
                                  : PDF_load_image(p, "auto", file.c_str(), 0, "");
    EXPECT_EQ(-1, handle) << c.file;
    EXPECT_THAT(PDF_get_errmsg(p), HasSubstr("file '" + file + "' " + c.why));
  }
  PDF_begin_page_ext(p, 100, 100, "");
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
  EXPECT_EQ(0, runStatus("qpdf --check " + out));
}

// A page's resources name the page tree, and a stream's /Length object leads
// there too (through the catalog).
TEST(EngineHostileFiles, PdfWhoseStreamLengthReachesThePageTreeIsWritten) {
  ScratchDir dir;
  const std::string out = dir.file("out.pdf");
  placeFirstPage(hostile("page-tree-via-stream-length.min.pdf"), out,
                 "linearize=true objectstreams={other}", "adjustpage");
  EXPECT_EQ(0, runStatus("qpdf --check " + out));
  EXPECT_THAT(squeeze(run("pdfinfo " + out)), HasSubstr("Pages: 1"));
}

// The same engine places that page in document after document: the source
// stays parsed while the file is unchanged, and once rewritten it is read
// and mended again.
TEST(EngineHostileFiles, PdfWhoseStreamLengthReachesThePageTreeIsWrittenEachTime) {
  ScratchDir dir;
  std::string bytes;
  {
    std::ifstream in(hostile("page-tree-via-stream-length.min.pdf"), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string versions[] = {bytes, bytes + "\n% rewritten\n"};
  const std::string source = dir.file("source.pdf");
  Engine p;
  int round = 0, written = -1;
  for (int version : {0, 0, 1, 1}) {
    if (version != written)
      std::ofstream(source, std::ios::binary | std::ios::trunc) << versions[written = version];
    const std::string out = dir.file("out" + std::to_string(round++) + ".pdf");
    ASSERT_EQ(1, PDF_begin_document(p, out.c_str(), 0, "linearize=true objectstreams={other}"));
    const int doc = PDF_open_pdi_document(p, source.c_str(), 0, "");
    ASSERT_GE(doc, 0) << PDF_get_errmsg(p);
    const int page = PDF_open_pdi_page(p, doc, 1, "");
    PDF_begin_page_ext(p, 10, 10, "");
    PDF_fit_pdi_page(p, page, 0, 0, "adjustpage");
    PDF_end_page_ext(p, "");
    PDF_close_pdi_document(p, doc);
    PDF_end_document(p, "");
    EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
    EXPECT_EQ(0, runStatus("qpdf --check " + out)) << out;
  }
}
