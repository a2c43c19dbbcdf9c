// pCOS paths on imported documents; blocks written through object containers,
// read back through pCOS and filled with fill_pdfblock.
#include <gtest/gtest.h>

#include "engine_test_support.h"

using namespace enginetest;

namespace {

// Checks path queries on an imported document and follows one block from writing to filling. The
// first test queries a generated source page, including paths that must fail. The second writes a
// template through container handles, reopens it as an imported document, reads the block back,
// then places the template page and fills its block with the source page. Rendering the result
// shows where the fill landed.
const char* kSource = R"(%!PS
<< /PageSize [300 400] >> setpagedevice
[ /TrimBox [10 20 290 380] /PAGE pdfmark
0 0 1 0 setcmykcolor 0 0 300 400 rectfill
showpage
[ /Title (Quelle) /Imposition (none) /DOCINFO pdfmark
)";

// A template like the imposition writer's: one PDF block.
std::string writeTemplate(ScratchDir& dir) {
  Engine p;
  const std::string out = dir.file("template.pdf");
  EXPECT_EQ(1, PDF_begin_document(p, out.c_str(), 0, ""));
  PDF_begin_page_ext(p, 600, 800, "topdown=false");
  const int blocks = PDF_poca_new(p, "containertype=dict usage=blocks");
  const int block =
      PDF_poca_new(p, "containertype=dict usage=blocks type=name key=Type value=Block");
  // Lower-left and upper-right corners: the block is 150 wide and 200 high, the same proportions
  // as the 300x400 source page, so a meet fit leaves no margin.
  const int rect =
      PDF_poca_new(p, "containertype=array usage=blocks type=float values={100 100 250 300}");
  // Containers refer to each other by handle, passed as a number in the option text, so the inner
  // one must exist before it is inserted.
  PDF_poca_insert(p, block, ("type=array key=Rect value=" + std::to_string(rect)).c_str());
  PDF_poca_insert(p, block, "type=name key=Name value=block_1");
  PDF_poca_insert(p, block, "type=name key=Subtype value=PDF");
  PDF_poca_insert(p, block, "type=name key=fitmethod value=nofit");
  PDF_poca_insert(p, block, "type=name key=orientate value=north");
  PDF_poca_insert(p, block, "type=integer key=defaultpdfpage value=1");
  const int position = PDF_poca_new(p, "containertype=array usage=blocks type=float values={0 0}");
  PDF_poca_insert(p, block, ("type=array key=position value=" + std::to_string(position)).c_str());
  const int custom =
      PDF_poca_new(p, "containertype=dict usage=blocks type=name key=Type value=Custom");
  PDF_poca_insert(p, custom, "type=integer key=order value=1");
  PDF_poca_insert(p, custom, "type=string key=field value=block_1");
  // The braces hold a value with a space and equals signs together as one option; it reads back
  // without them.
  PDF_poca_insert(p, custom, "type=string key=extraoptions value={fitrotation=0 bleed=8.5}");
  PDF_poca_insert(p, block, ("type=dict key=Custom value=" + std::to_string(custom)).c_str());
  PDF_poca_insert(p, blocks,
                  ("type=dict key=block_1 direct=false value=" + std::to_string(block)).c_str());
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
  // The page takes the blocks by handle, so the containers are deleted only once the document has
  // ended.
  PDF_end_page_ext(p, ("blocks=" + std::to_string(blocks)).c_str());
  PDF_end_document(p, "");
  PDF_poca_delete(p, blocks, "recursive=true");
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
  PDF_poca_insert(p, block, "type=name key=X value=Y");  // deleted with its container
  // The error number was 0 just before the insert, so this error can only come from using the
  // stale handle.
  EXPECT_NE(0, PDF_get_errnum(p));
  return out;
}

TEST(EnginePcos, AnswersPagesBoxesInfoAndTypes) {
  ScratchDir dir;
  const std::string source = makePdf(dir, "source", kSource);
  Engine p;
  const int doc = PDF_open_pdi_document(p, source.c_str(), 0, "");
  ASSERT_GE(doc, 0) << PDF_get_errmsg(p);
  EXPECT_EQ(1, PDF_pcos_get_number(p, doc, "length:pages"));
  EXPECT_EQ(300, PDF_pcos_get_number(p, doc, "pages[0]/width"));
  EXPECT_EQ(400, PDF_pcos_get_number(p, doc, "pages[0]/height"));
  // Indexes count from 0, so entry 2 of [10 20 290 380] is 290.
  EXPECT_EQ(290, PDF_pcos_get_number(p, doc, "pages[0]/TrimBox[2]"));
  EXPECT_EQ(400, PDF_pcos_get_number(p, doc, "pages[0]/MediaBox[3]"));
  EXPECT_STREQ("array", PDF_pcos_get_string(p, doc, "type:pages[0]/MediaBox"));
  EXPECT_STREQ("null", PDF_pcos_get_string(p, doc, "type:pages[0]/ArtBox"));
  EXPECT_STREQ("number", PDF_pcos_get_string(p, doc, "type:pages[0]/TrimBox[0]"));
  // The source page has neither annotations nor blocks; their length is 0 rather than an error.
  EXPECT_EQ(0, PDF_pcos_get_number(p, doc, "length:pages[0]/annots"));
  EXPECT_EQ(0, PDF_pcos_get_number(p, doc, "length:pages[0]/blocks"));
  EXPECT_STREQ("Quelle", PDF_pcos_get_string(p, doc, "/Info/Title"));
  // Entries of a dictionary by position: value and key.
  const int n = static_cast<int>(PDF_pcos_get_number(p, doc, "length:/Info"));
  // The order of the entries is not assumed, so the loop looks for the key and then reads the
  // value at the same index.
  bool found = false;
  for (int i = 0; i < n; ++i) {
    const std::string key =
        PDF_pcos_get_string(p, doc, ("/Info[" + std::to_string(i) + "].key").c_str());
    if (key == "Imposition") {
      found = true;
      EXPECT_STREQ("none",
                   PDF_pcos_get_string(p, doc, ("/Info[" + std::to_string(i) + "]").c_str()));
    }
  }
  EXPECT_TRUE(found);
  // An array has no numeric value: the call returns -1 and sets the error number.
  EXPECT_EQ(-1, PDF_pcos_get_number(p, doc, "pages[0]/MediaBox"));
  EXPECT_NE(0, PDF_get_errnum(p));
  // The bracket is never closed; the result is an empty string and the message quotes the path.
  EXPECT_STREQ("", PDF_pcos_get_string(p, doc, "pages[0/width"));
  EXPECT_NE(std::string::npos, std::string(PDF_get_errmsg(p)).find("pages[0/width"));
}

TEST(EngineBlocks, RoundTripThroughPcosAndFill) {
  ScratchDir dir;
  const std::string templ = writeTemplate(dir);
  const std::string source = makePdf(dir, "source", kSource);
  EXPECT_EQ(0, runStatus("qpdf --check " + templ));

  Engine p;
  const std::string out = dir.file("filled.pdf");
  ASSERT_EQ(1, PDF_begin_document(p, out.c_str(), 0, ""));
  const int tdoc = PDF_open_pdi_document(p, templ.c_str(), 0, "");
  ASSERT_GE(tdoc, 0) << PDF_get_errmsg(p);
  EXPECT_EQ(1, PDF_pcos_get_number(p, tdoc, "length:pages[0]/blocks"));
  const std::string b = "pages[0]/blocks[0]";
  EXPECT_STREQ("block_1", PDF_pcos_get_string(p, tdoc, (b + "/Name").c_str()));
  EXPECT_STREQ("PDF", PDF_pcos_get_string(p, tdoc, (b + "/Subtype").c_str()));
  EXPECT_STREQ("number", PDF_pcos_get_string(p, tdoc, ("type:" + b + "/rect[0]").c_str()));
  // The template wrote the key as Rect, yet both spellings must find it; entry 2 is the right
  // edge, entry 3 the top.
  EXPECT_EQ(250, PDF_pcos_get_number(p, tdoc, (b + "/rect[2]").c_str()));
  EXPECT_EQ(300, PDF_pcos_get_number(p, tdoc, (b + "/Rect[3]").c_str()));
  EXPECT_EQ(2, PDF_pcos_get_number(p, tdoc, ("length:" + b + "/position").c_str()));
  EXPECT_STREQ("block_1", PDF_pcos_get_string(p, tdoc, (b + "/Custom/field").c_str()));
  EXPECT_STREQ("fitrotation=0 bleed=8.5",
               PDF_pcos_get_string(p, tdoc, (b + "/Custom/extraoptions").c_str()));
  EXPECT_EQ(1, PDF_pcos_get_number(p, tdoc, (b + "/Custom/order").c_str()));
  EXPECT_STREQ("null", PDF_pcos_get_string(p, tdoc, ("type:" + b + "/fontname").c_str()));

  const int tpage = PDF_open_pdi_page(p, tdoc, 1, "cloneboxes=true");
  const int sdoc = PDF_open_pdi_document(p, source.c_str(), 0, "inmemory=false");
  const int spage = PDF_open_pdi_page(p, sdoc, 1, "");
  PDF_begin_page_ext(p, 600, 800, "topdown=false");
  // Placed at the origin of a page of its own size, the template keeps its coordinates, so the
  // block's rectangle also holds on the output page.
  PDF_fit_pdi_page(p, tpage, 0, 0, "cloneboxes=true");
  EXPECT_EQ(1, PDF_fill_pdfblock(p, tpage, "block_1", spage, "fitmethod=meet position={50.0 50.0}"))
      << PDF_get_errmsg(p);
  // 300x400 met into 150x200 at (100, 100): scale 0.5.
  EXPECT_DOUBLE_EQ(0.5, PDF_info_pdi_page(p, spage, "fitscalex", ""));
  EXPECT_DOUBLE_EQ(100, PDF_info_pdi_page(p, spage, "x1", ""));
  // The upper-left corner lies at 100 + 400 * 0.5 = 300, the top of the block.
  EXPECT_DOUBLE_EQ(300, PDF_info_pdi_page(p, spage, "y4", ""));
  // An unknown block name fails with a message naming it, and the document can still be finished
  // without error.
  EXPECT_EQ(-1, PDF_fill_pdfblock(p, tpage, "block_9", spage, ""));
  EXPECT_NE(std::string::npos, std::string(PDF_get_errmsg(p)).find("block_9"));
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
  EXPECT_EQ(0, runStatus("qpdf --check " + out));
  // The filled block is yellow (the source page), outside it stays white.
  const std::string ppm = run("pdftoppm -r 7.2 " + out);  // 60x80 pixels
  // The pixels are the last 60 * 80 * 3 = 14400 bytes, so counting back from the end avoids
  // parsing the header.
  const size_t header = ppm.size() - 60 * 80 * 3;
  // Rows count from the top while page coordinates count from the bottom: the block covers columns
  // 10 to 24 and rows 50 to 69.
  auto pixel = [&](int x, int y) { return ppm.substr(header + (y * 60 + x) * 3, 3); };
  EXPECT_EQ(std::string("\xff\xff\xff"), pixel(2, 2));
  EXPECT_NE(std::string("\xff\xff\xff"), pixel(17, 60));  // (175, 200) in points
}

}  // namespace
