/*
 * Checks that a PDF source reads its page count through the wrapper on demand and keeps the
 * result, whether the read succeeds or fails. The fixture writes small PDFs into a scratch
 * directory with the same wrapper that the sources then read through. Sources get a plain pointer
 * to that wrapper, so it has to outlive their use in a test.
 */
#include "pkg_stacker/pdf_media_source.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "ferrowin_test/engine_test.h"

#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_stacker/cut_and_stack_stacker.h"
#include "pkg_stacker/stacker_exception.h"

namespace fs = std::filesystem;

namespace {

// Runs against the real engine of the bundle (PKG_PDFLIB is set by the build).
class PdfMediaSourceTest : public ferrowin_test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A fatal failure in the base set-up only returns from that function, so without this check
    // the wrapper would be created regardless.
    if (HasFatalFailure()) return;
    wrapper_ = std::make_unique<PdflibWrapper>();
  }
  void TearDown() override { wrapper_.reset(); }

  fs::path writePdf(const std::string& name, int pages) {
    const fs::path file = scratch_.path() / name;
    wrapper_->begin_document(file.string(), "");
    for (int i = 0; i < pages; ++i) {
      wrapper_->begin_page_ext(420.0, 595.0, "");
      wrapper_->end_page_ext("");
    }
    wrapper_->end_document();
    return file;
  }

  std::shared_ptr<PdfMediaSource> source(const fs::path& file) {
    return PdfMediaSource::builder().setSource(file).setPdflibWrapper(wrapper_.get()).build();
  }

  std::unique_ptr<PdflibWrapper> wrapper_;
};

TEST_F(PdfMediaSourceTest, ReadsThePageCountOnceAndFlattensIntoPages) {
  const auto file = writePdf("picklists A5.pdf", 3);
  auto pdf = source(file);
  // The text form includes the count, so this call already reads the file; that is why the file
  // can be removed next.
  EXPECT_EQ(pdf->toString(), "PdfMediaSource [index=0, count=3, source=picklists A5.pdf]");
  fs::remove(file);
  EXPECT_EQ(pdf->getCount(), 3) << "the count is not read again";

  auto builder = CutAndStackStacker::builder();
  builder.addMediaSource(pdf).doFlattenMediaSources();
  // Fatal on purpose: the loop below indexes three elements.
  ASSERT_EQ(builder.mediaSources().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(builder.mediaSources()[i]->getIndex(), i);
    EXPECT_TRUE(builder.mediaSources()[i]->isValid());
  }
  // Pages are 0 to 2, so index 3 is the first invalid position.
  pdf->doSeekTo(3);
  EXPECT_FALSE(pdf->isValid());
}

TEST_F(PdfMediaSourceTest, AMissingFileFailsOnceAndLeavesNoPages) {
  // Building a source does not read the file; a missing one shows up at the first count.
  auto missing = source(scratch_.path() / "missing.pdf");
  try {
    missing->getCount();
    ADD_FAILURE() << "expected the binding's failure";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("File not found: "), std::string::npos) << e.what();
  }
  // The failure is remembered as a count of 0, so a second call returns instead of throwing, and
  // index 0 is then invalid too.
  EXPECT_EQ(missing->getCount(), 0);
  EXPECT_FALSE(missing->isValid());
}

TEST_F(PdfMediaSourceTest, BuilderNeedsAFileAndAWrapper) {
  try {
    PdfMediaSource::builder().setPdflibWrapper(wrapper_.get()).build();
    ADD_FAILURE();
  } catch (const StackerException& e) {
    EXPECT_STREQ(e.what(), "PDF media-source cannot be null");
  }
  try {
    PdfMediaSource::builder().setSource("a.pdf").build();
    ADD_FAILURE();
  } catch (const StackerException& e) {
    EXPECT_STREQ(e.what(), "PdflibWrapper cannot be null");
  }
}

}  // namespace
