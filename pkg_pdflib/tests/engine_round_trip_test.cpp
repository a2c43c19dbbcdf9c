// Round trips through our real engine: a PDF with page boxes and blocks is
// written through the wrapper and read back through the import model.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "ferrowin_test/engine_test.h"
#include "pkg_pdflib/pdf_media_info.h"
#include "pkg_pdflib/pdflib_loader.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/pdi.h"
#include "pkg_pdflib/pdi_block.h"

namespace fs = std::filesystem;

namespace {

// Supplies the sample document that the tests read back. Its numbers are the source of their
// expected values, so a change here has to be carried through to them.
class EngineRoundTripTest : public ferrowin_test::EngineTest {
 protected:
  // Two pages: A4 portrait with a TrimBox and one block, then A4 landscape.
  std::string writeSample(PdflibWrapper& wrapper) {
    const std::string file = folder_ + "/sample.pdf";
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function returning a string.
    EXPECT_EQ(wrapper.begin_document(file, ""), 1);
    // The option takes two corners. Read back as position and size, this is 10, 20 and 575 by 802.
    wrapper.begin_page_ext(595, 842, "trimbox={10 20 585 822}");
    const int blocks = wrapper.poca_new("containertype=dict usage=blocks");
    const int block =
        wrapper.poca_new("containertype=dict usage=blocks type=name key=Type value=Block");
    // The x values run backwards, 300 to 100, so the block tests cover a rectangle whose second
    // corner lies left of the first.
    const int rect =
        wrapper.poca_new("containertype=array usage=blocks type=float values={300 650 100 700}");
    // Containers are joined by handle, and the handle travels as text inside the option list.
    wrapper.poca_insert(block, "type=array key=Rect value=" + std::to_string(rect));
    wrapper.poca_insert(block, "type=name key=Name value=address");
    wrapper.poca_insert(block, "type=name key=Subtype value=Text");
    wrapper.poca_insert(block, "type=name key=fitmethod value=meet");
    wrapper.poca_insert(block, "type=name key=orientate value=west");
    wrapper.poca_insert(block, "type=float key=fontsize value=12");
    const int position =
        wrapper.poca_new("containertype=array usage=blocks type=float values={50 100}");
    wrapper.poca_insert(block, "type=array key=position value=" + std::to_string(position));
    // A nested dictionary for values of our own: the block model later reports them as the field
    // "street" and the order 3.
    const int custom =
        wrapper.poca_new("containertype=dict usage=blocks type=name key=Type value=Custom");
    wrapper.poca_insert(custom, "type=integer key=order value=3");
    wrapper.poca_insert(custom, "type=string key=field value=street");
    wrapper.poca_insert(block, "type=dict key=Custom value=" + std::to_string(custom));
    wrapper.poca_insert(blocks,
                        "type=dict key=address direct=false value=" + std::to_string(block));
    wrapper.end_page_ext("blocks=" + std::to_string(blocks));
    // end_page_ext still reads the container through its handle, so it is deleted only after the
    // page has ended.
    wrapper.poca_delete(blocks);
    // No trim box and no blocks here; the swapped sides make this page landscape.
    wrapper.begin_page_ext(842, 595, "");
    wrapper.end_page_ext("");
    wrapper.end_document();
    return file;
  }
};

}  // namespace

TEST_F(EngineRoundTripTest, PageBoxesAndPageCountComeBack) {
  PdflibWrapper wrapper(false);
  const std::string file = writeSample(wrapper);
  const PdfMediaInfo info = PdfMediaInfo::fromFile(wrapper, file);
  EXPECT_EQ(info.pages, 2);
  ASSERT_EQ(info.mediaBoxes.size(), 2u);
  EXPECT_EQ(info.mediaBoxes[0], MediaBox(0, 0, 595, 842));
  EXPECT_EQ(info.mediaBoxes[1], MediaBox(0, 0, 842, 595));
  // Corners turned into a size: 585 - 10 = 575 and 822 - 20 = 802.
  EXPECT_EQ(info.trimBoxes[0], TrimBox(10, 20, 575, 802));
  EXPECT_EQ(info.pageOrientation(0), PageOrientation::portrait);
  // The scratch document of the import scope is ended again: a new document can begin.
  EXPECT_EQ(wrapper.begin_document(folder_ + "/next.pdf", ""), 1);
  wrapper.begin_page_ext(100, 100, "");
  wrapper.end_page_ext("");
  wrapper.end_document();
  wrapper.delete_();
}

TEST_F(EngineRoundTripTest, BlocksWrittenAreReadBack) {
  PdflibWrapper wrapper(false);
  const std::string file = writeSample(wrapper);
  PdiScope scope(wrapper);
  ASSERT_TRUE(scope.doOpen());
  PdiDocument document = scope.getDocument();
  ASSERT_TRUE(document.doOpen(file));
  EXPECT_EQ(document.getPageCount(), 2);
  PdiPage page(document, 0);
  EXPECT_EQ(page.getHeight(), 842);
  // The "length:" prefix asks for the number of entries, here the single block "address".
  EXPECT_EQ(wrapper.pcos_get_number(static_cast<int>(document.handle()), "length:pages[0]/blocks"),
            1);
  PdiBlock block(0, page);
  const BlockDim& dim = block.getBlockDim();
  // llx and urx keep the written order, while the width comes out positive: 300 to 100 gives 200,
  // and 650 to 700 gives 50.
  EXPECT_EQ(dim.toString(),
            "Type=Block , SubType=Text , llx=300.0 , lly=650.0 , urx=100.0 , ury=700.0 , "
            "Name=address , Field=street , Width=200.0 , Height=50.0 , PageIndex=0 ");
  const BlockProps& props = block.getBlockProps();
  // The properties come back under the model's own keys and enums: "orientate" is read as
  // "fitorientation", and the position pair 50, 100 as "fitposition" center_top.
  EXPECT_EQ(blockValueText(props.at("fitmethod")), "FitMethod.meet");
  EXPECT_EQ(blockValueText(props.at("fitorientation")), "FitOrientation.west");
  EXPECT_EQ(blockValueText(props.at("fitposition")), "FitPosition.center_top");
  EXPECT_EQ(blockValueText(props.at("fontsize")), "12.0");
  EXPECT_EQ(blockValueText(props.at("order")), "3");
  // Here "position" is the block's corner measured from the top of the page: x is the smaller
  // side, 100, and y is 842 - 700 = 142.
  EXPECT_EQ(blockValueText(props.at("position")), "BoxPosition(x: 100.0, y: 142.0)");
  // The sample sets no fill color space, so this value is a default.
  EXPECT_EQ(blockValueText(props.at("fillcolorspace")), "ColorSpace.gray");
  document.doClose();
  scope.doClose();
  EXPECT_EQ(block.getLLX(), 300);  // answered after the close
  wrapper.delete_();
}

TEST_F(EngineRoundTripTest, ADocumentOpensOutsideAnyOutputDocumentByItsScopeName) {
  PdflibWrapper wrapper(false);
  const std::string file = writeSample(wrapper);
  // With no document open the scope is 0, and get_parameter turns that number back into its name.
  EXPECT_EQ(PdiScope::getScope(wrapper), 0);
  EXPECT_EQ(wrapper.get_parameter("scope", 0), "object");
  PdiDocument document(wrapper);
  ASSERT_TRUE(document.doOpen(file));
  EXPECT_EQ(document.getPageCount(), 2);
  document.doClose();
  // A file the engine cannot read is the engine's error, with its message.
  std::ofstream(folder_ + "/broken.pdf") << "not a pdf";
  // The same object is opened a second time, which needs the doClose before it.
  EXPECT_THROW(document.doOpen(folder_ + "/broken.pdf"), PdflibException);
  // After a failed open the handle is -1, not that of the document closed before.
  EXPECT_EQ(document.handle(), -1);
}

TEST_F(EngineRoundTripTest, EngineErrorsArriveAsExceptionsWithTheEngineMessage) {
  PdflibWrapper wrapper(false);
  try {
    wrapper.set_option("nosuchoption=1");
    // Without this line a call that does not throw would pass the test unnoticed.
    FAIL() << "an unknown option must fail";
  } catch (const PdflibException& e) {
    // Only the option's name is looked for, so the engine's wording around it is free to differ.
    EXPECT_NE(std::string(e.what()).find("nosuchoption"), std::string::npos) << e.what();
    EXPECT_EQ(e.apiname(), "PDF_set_option");
  }
  // The wrapper stays usable after an engine error.
  EXPECT_EQ(wrapper.get_option("scope", ""), 0);
}

// An "errorpolicy" in the option list of open_pdi_document or load_font
// holds for that call: "return" gives -1 with the engine's message under the
// wrapper's exception policy, "exception" raises under a returning one, and
// the next call follows the wrapper's policy again.
TEST_F(EngineRoundTripTest, AnErrorPolicyInAnOptionListHoldsForThatCallAlone) {
  // The lambda in the table below captures this string by reference, so it has to outlive the
  // table.
  const std::string broken = folder_ + "/broken.pdf";
  std::ofstream(broken) << "not a pdf";
  const struct {
    std::string name;
    std::function<int(PdflibWrapper&, const std::string& optlist)> call;
    std::string named;  // in the engine's message
  } calls[] = {
      {"open_pdi_document",
       [&](PdflibWrapper& w, const std::string& optlist) {
         return w.open_pdi_document(broken, optlist);
       },
       "broken.pdf"},
      {"load_font",
       [](PdflibWrapper& w, const std::string& optlist) {
         return w.load_font("NoSuchFontAnywhere", "unicode", optlist);
       },
       "NoSuchFontAnywhere"},
  };
  // Each case gets its own wrapper, so the policy set halfway through does not carry over into the
  // next one.
  for (const auto& test : calls) {
    SCOPED_TRACE(test.name);
    PdflibWrapper wrapper(false);
    EXPECT_EQ(test.call(wrapper, "errorpolicy=return"), -1);
    // Asked right after the failed call, while the message still belongs to it.
    EXPECT_NE(wrapper.get_errmsg().find(test.named), std::string::npos) << wrapper.get_errmsg();
    // An empty option list falls back to the wrapper's policy, which shows that the "return" above
    // did not stick.
    EXPECT_THROW(test.call(wrapper, ""), PdflibException);

    // From here the roles are swapped: returning is the wrapper's policy and throwing the
    // exception for one call.
    wrapper.set_option("errorpolicy=return");
    EXPECT_THROW(test.call(wrapper, "errorpolicy=exception"), PdflibException);
    EXPECT_EQ(test.call(wrapper, ""), -1);
  }
}
