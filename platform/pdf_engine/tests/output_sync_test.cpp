// A written PDF reaches the disk before it takes its name.
#include <gtest/gtest.h>

#include <string>

#include "engine_test_support.h"
#include "ferrowin_test/disk_calls.h"

namespace {

using namespace enginetest;

// Records disk calls only around PDF_end_document, since the recorder is created after the page is
// finished; the file's data must be synced before the rename that puts it at the output path.
TEST(EngineOutputSync, ThePdfIsOnDiskBeforeItTakesItsName) {
  ScratchDir dir;
  const std::string out = dir.file("out.pdf");
  Engine p;
  ASSERT_EQ(1, PDF_begin_document(p, out.c_str(), 0, "errorpolicy=return")) << PDF_get_errmsg(p);
  PDF_begin_page_ext(p, 595.0, 842.0, "");
  PDF_end_page_ext(p, "");
  ferrowin_test::DiskCalls disk;
  PDF_end_document(p, "");
  EXPECT_TRUE(disk.syncedBeforeRenamedOnto(out)) << ::testing::PrintToString(disk.calls());
}

}  // namespace
