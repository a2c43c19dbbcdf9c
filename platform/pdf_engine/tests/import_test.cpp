// Imported pages: boxes cloned and adjusted, rendering identical to the
// source, CMYK and spot plates kept, fitting into boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine_test_support.h"

using namespace enginetest;

namespace {

// Page 1: 300x400 with trim and bleed boxes, a CMYK square and a square in
// the spot colour "SignalRed". Page 2: 200x300 shown turned by /Rotate 90.
const char* kSource = R"(%!PS
<< /PageSize [300 400] >> setpagedevice
[ /TrimBox [10 20 290 380] /BleedBox [5 10 295 390] /PAGE pdfmark
0 0.5 1 0 setcmykcolor 20 30 100 100 rectfill
[/Separation (SignalRed) /DeviceCMYK {0 exch dup 0}] setcolorspace 1 setcolor
150 200 100 100 rectfill
showpage
<< /PageSize [200 300] >> setpagedevice
[ /Rotate 90 /PAGE pdfmark
0 0 0 1 setcmykcolor 10 10 50 20 rectfill 0 1 0 0 setcmykcolor 120 250 60 40 rectfill
showpage
)";

std::string render(const std::string& pdf, int page) {
  return run("pdftoppm -r 72 -f " + std::to_string(page) + " -l " + std::to_string(page) + " " +
             pdf);
}

// Writes one output page per (page, fit options) through adjustpage.
std::string assemble(ScratchDir& dir, const std::string& source,
                     const std::vector<std::pair<int, std::string>>& pages) {
  Engine p;
  const std::string out = dir.file("assembled.pdf");
  EXPECT_EQ(1, PDF_begin_document(p, out.c_str(), 0, "linearize=true objectstreams={other}"));
  const int doc = PDF_open_pdi_document(p, source.c_str(), 0, "inmemory=false");
  EXPECT_GE(doc, 0) << PDF_get_errmsg(p);
  for (const auto& [number, options] : pages) {
    const int page = PDF_open_pdi_page(p, doc, number, "cloneboxes=true");
    EXPECT_GE(page, 0) << PDF_get_errmsg(p);
    PDF_begin_page_ext(p, 10, 10, "");
    PDF_fit_pdi_page(p, page, 0, 0, options.c_str());
    EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
    PDF_end_page_ext(p, "");
    PDF_close_pdi_page(p, page);
  }
  PDF_close_pdi_document(p, doc);
  PDF_end_document(p, "");
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
  return out;
}

TEST(EngineImport, ClonedPagesKeepBoxesPixelsCmykAndSpotPlates) {
  ScratchDir dir;
  const std::string source = makePdf(dir, "source", kSource);
  const std::string out = assemble(dir, source,
                                   {{1, "adjustpage=true cloneboxes=true"},
                                    {2, "adjustpage"},
                                    {1, "adjustpage"},
                                    {1, "adjustpage orientate=west"}});
  EXPECT_EQ(0, runStatus("qpdf --check " + out));

  const std::string boxes = squeeze(run("pdfinfo -box -f 1 -l 4 " + out));
  // Turned a quarter to the left, the page lies on its side.
  EXPECT_NE(std::string::npos,
            boxes.find(squeeze("Page    4 MediaBox:     0.00     0.00   400.00   300.00")));
  EXPECT_NE(std::string::npos,
            boxes.find(squeeze("Page    1 MediaBox:     0.00     0.00   300.00   400.00")));
  EXPECT_NE(std::string::npos,
            boxes.find(squeeze("Page    1 TrimBox:     10.00    20.00   290.00   380.00")));
  EXPECT_NE(std::string::npos,
            boxes.find(squeeze("Page    1 BleedBox:     5.00    10.00   295.00   390.00")));
  // The turned page stands upright: 300 wide, 200 high, boxes turned along.
  EXPECT_NE(std::string::npos,
            boxes.find(squeeze("Page    2 MediaBox:     0.00     0.00   300.00   200.00")))
      << boxes;

  // One form XObject per imported page, reused.
  const std::string json = run("qpdf --json " + out);
  size_t forms = 0;
  for (size_t at = json.find("\"/Subtype\": \"/Form\""); at != std::string::npos;
       at = json.find("\"/Subtype\": \"/Form\"", at + 1))
    ++forms;
  EXPECT_EQ(2u, forms);

  // Pixel for pixel what a reader shows of the source page.
  EXPECT_EQ(render(source, 1), render(out, 1));
  EXPECT_EQ(render(source, 2), render(out, 2));
  EXPECT_EQ(render(source, 1), render(out, 3));

  // CMYK stays CMYK and the spot colour keeps its own plate.
  EXPECT_NE(std::string::npos, separationFiles(out, dir.file("")).find("SignalRed"));
  // Source page 2 has black and magenta only.
  const auto inks = inkCoverage(out, 2);
  EXPECT_EQ(0, inks[0]);
  EXPECT_GT(inks[1], 0);
  EXPECT_EQ(0, inks[2]);
  EXPECT_GT(inks[3], 0);
  EXPECT_EQ(std::string::npos, json.find("/DeviceRGB"));
}

TEST(EngineImport, FitsIntoBoxesAsAsked) {
  ScratchDir dir;
  const std::string source = makePdf(dir, "source", kSource);
  Engine p;
  const std::string out = dir.file("fit.pdf");
  ASSERT_EQ(1, PDF_begin_document(p, out.c_str(), 0, ""));
  const int doc = PDF_open_pdi_document(p, source.c_str(), 0, "");
  const int page = PDF_open_pdi_page(p, doc, 1, "pdiusebox=trim");
  ASSERT_GE(page, 0);
  EXPECT_DOUBLE_EQ(280, PDF_info_pdi_page(p, page, "width", ""));
  EXPECT_DOUBLE_EQ(360, PDF_info_pdi_page(p, page, "height", ""));
  PDF_begin_page_ext(p, 595, 842, "topdown=true");
  struct Case {
    const char* options;
    double scalex;
  } cases[] = {
      {"boxsize={140 360} fitmethod=meet position=center", 0.5},
      {"boxsize={560 720} fitmethod=auto", 1},
      {"boxsize={140 720} fitmethod=auto", 0.5},
      {"boxsize={560 360} fitmethod=entire", 2},
      {"boxsize={100 100} fitmethod=slice position={50 50}", 100.0 / 280},
      {"boxsize={100 100} fitmethod=clip", 1},
      {"scale=0.5 orientate=west", 0.5},
  };
  for (const Case& c : cases) {
    PDF_fit_pdi_page(p, page, 20, 800, c.options);
    EXPECT_EQ(0, PDF_get_errnum(p)) << c.options << ": " << PDF_get_errmsg(p);
    EXPECT_NEAR(c.scalex, PDF_info_pdi_page(p, page, "fitscalex", ""), 1e-9) << c.options;
  }
  // Top-down: placed upright, the reference point is the lower-left corner.
  PDF_fit_pdi_page(p, page, 20, 800, "");
  EXPECT_DOUBLE_EQ(20, PDF_info_pdi_page(p, page, "x1", ""));
  EXPECT_DOUBLE_EQ(800, PDF_info_pdi_page(p, page, "y1", ""));
  EXPECT_DOUBLE_EQ(800 - 360, PDF_info_pdi_page(p, page, "y4", ""));
  PDF_fit_pdi_page(p, page, 0, 0, "fitmethod=squeeze");
  EXPECT_NE(std::string::npos, std::string(PDF_get_errmsg(p)).find("squeeze"));
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
  EXPECT_EQ(0, runStatus("qpdf --check " + out));

  // Stale and unknown handles are errors, never another object.
  PDF_close_pdi_document(p, doc);
  EXPECT_EQ(-1, PDF_open_pdi_page(p, doc, 1, ""));
  EXPECT_EQ(-1, PDF_open_pdi_document(p, dir.file("missing.pdf").c_str(), 0, ""));
  EXPECT_NE(std::string::npos, std::string(PDF_get_errmsg(p)).find("missing.pdf"));
  for (const char* content : {"", "%PDF-1.4 this is not a PDF"}) {
    const std::string broken = dir.file("broken.pdf");
    std::ofstream(broken) << content;
    EXPECT_EQ(-1, PDF_open_pdi_document(p, broken.c_str(), 0, ""));
    EXPECT_NE(std::string::npos, std::string(PDF_get_errmsg(p)).find("broken.pdf"))
        << PDF_get_errmsg(p);
  }
  const int again = PDF_open_pdi_document(p, source.c_str(), 0, "");
  EXPECT_GT(again, doc);
  EXPECT_EQ(-1, PDF_open_pdi_page(p, again, 3, ""));
  EXPECT_NE(std::string::npos, std::string(PDF_get_errmsg(p)).find("Page 3"));
}

}  // namespace

// A page whose resources, group or a nested resource refers to the page tree
// node: a reader sees null there. Placing it must neither crash nor lose the
// page, and the written file must be valid.
TEST(EngineImport, ReferencesToThePageTreeBecomeNull) {
  const char* cases[] = {"/Resources 2 0 R", "/Group 2 0 R", "/Resources<</XObject<</X 2 0 R>>>>",
                         "/Resources<</XObject 2 0 R>>"};
  for (const char* entry : cases) {
    ScratchDir dir;
    const std::string source = dir.file("hostile.pdf");
    std::ofstream(source) << "%PDF-1.4\n1 0 obj<</Pages 2 0 R>>endobj\n"
                          << "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                          << "3 0 obj<</Type/Page" << entry << ">>endobj\ntrailer<</Root 1 0 R>>";
    const std::string out = dir.file("out.pdf");
    {
      Engine p;
      ASSERT_EQ(1, PDF_begin_document(p, out.c_str(), 0, "linearize=true objectstreams={other}"));
      const int doc = PDF_open_pdi_document(p, source.c_str(), 0, "");
      ASSERT_GE(doc, 0) << entry << ": " << PDF_get_errmsg(p);
      const int page = PDF_open_pdi_page(p, doc, 1, "");
      ASSERT_GE(page, 0) << entry << ": " << PDF_get_errmsg(p);
      PDF_begin_page_ext(p, 10, 10, "");
      PDF_fit_pdi_page(p, page, 0, 0, "adjustpage=true");
      EXPECT_EQ(0, PDF_get_errnum(p)) << entry << ": " << PDF_get_errmsg(p);
      PDF_end_page_ext(p, "");
      PDF_close_pdi_page(p, page);
      PDF_close_pdi_document(p, doc);
      PDF_end_document(p, "");
      EXPECT_EQ(0, PDF_get_errnum(p)) << entry << ": " << PDF_get_errmsg(p);
    }
    EXPECT_EQ(0, runStatus("qpdf --check " + out)) << entry;
    EXPECT_NE(std::string::npos, squeeze(run("pdfinfo " + out)).find("Pages: 1")) << entry;
    // The source's page tree node is never copied: the output has one.
    const std::string objects = run("qpdf --qdf --object-streams=disable " + out + " -");
    size_t nodes = 0;
    for (size_t at = objects.find("/Type /Pages"); at != std::string::npos;
         at = objects.find("/Type /Pages", at + 1))
      ++nodes;
    EXPECT_EQ(1u, nodes) << entry;
  }
}

// A damaged file found by fuzzing: the page's resources, as qpdf repairs
// them, lead back to the page itself, whose copy then meets the page tree.
TEST(EngineImport, AnEmptyHandleDeepInACopiedObjectBecomesNull) {
  ScratchDir dir;
  const std::string source = dir.file("damaged.pdf");
  std::ofstream(source, std::ios::binary)
      << "%10\n1 0 obj<<3  /Pages 5 0 R 0\n6 0 obj\n<< /Resources <<\n s\n5 0 obj<<\n /Kids [\n"
         " 6 0 R ]\n30>>n 9 0\nt 5 0 R  >>R\n>>>> \ntrailer<</Root 1 0 R>>xr";
  const std::string out = dir.file("out.pdf");
  placeFirstPage(source, out, "", "");
  EXPECT_EQ(0, runStatus("qpdf --check " + out));
}

// An engine object keeps the files it imports from parsed between
// documents; a file rewritten in the meantime is read again.
TEST(EngineImport, KeptSourcesFollowTheFileOnDisk) {
  ScratchDir dir;
  const std::string versions[] = {makePdf(dir, "first", kSource),
                                  makePdf(dir, "second",
                                          "%!PS\n<< /PageSize [200 250] >> setpagedevice\n"
                                          "0 0 0 1 setcmykcolor 10 10 50 20 rectfill showpage\n")};
  const std::string source = dir.file("source.pdf");
  const struct {
    int version;
    double pages, width;
  } rounds[] = {{0, 2, 300}, {0, 2, 300}, {1, 1, 200}, {0, 2, 300}};
  Engine p;
  int round = 0;
  for (const auto& r : rounds) {
    {
      // Rewritten in place, as a program that regenerates the file would.
      std::ifstream in(versions[r.version], std::ios::binary);
      std::ofstream(source, std::ios::binary | std::ios::trunc) << in.rdbuf();
    }
    const std::string out = dir.file("out" + std::to_string(round++) + ".pdf");
    ASSERT_EQ(1, PDF_begin_document(p, out.c_str(), 0, "linearize=true objectstreams={other}"));
    const int doc = PDF_open_pdi_document(p, source.c_str(), 0, "");
    ASSERT_GE(doc, 0) << PDF_get_errmsg(p);
    EXPECT_EQ(r.pages, PDF_pcos_get_number(p, doc, "length:pages"));
    const int page = PDF_open_pdi_page(p, doc, 1, "");
    EXPECT_EQ(r.width, PDF_info_pdi_page(p, page, "width", ""));
    PDF_begin_page_ext(p, 10, 10, "");
    PDF_fit_pdi_page(p, page, 0, 0, "adjustpage=true");
    PDF_end_page_ext(p, "");
    PDF_close_pdi_page(p, page);
    PDF_close_pdi_document(p, doc);
    PDF_end_document(p, "");
    EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
    EXPECT_EQ(0, runStatus("qpdf --check " + out));
    EXPECT_EQ(render(versions[r.version], 1), render(out, 1)) << out;
  }
}
