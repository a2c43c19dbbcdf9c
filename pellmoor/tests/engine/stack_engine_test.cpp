// A stack played through our real engine: page order checked with pdftotext,
// page sizes and boxes with pdfinfo. The sources are made by Ghostscript.

#include <stdlib.h>
#include <sys/wait.h>
#include "ferrowin_test/engine_test.h"
#include "ferrowin_test/run_command.h"
#include "pdf_files.h"

#include <array>
#include <cstdio>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pellmoor/page_sequences.h"
#include "pellmoor/stack_document.h"
#include "pkg_pdflib/pdflib_loader.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_tokens/script_tokens.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

using ferrowin_test::run;

using StackEngineTest = ferrowin_test::EngineTest;

TEST_F(StackEngineTest, DoubleSidedSameImageStackKeepsPageOrderAndBlankSize) {
  const std::string& folder = folder_;
  // Makes a PDF of 306 x 426 pt in the test's folder from PostScript page code. The page size is
  // set before the pages and applies to them all.
  const auto makePdf = [&](const std::string& name, const std::string& pages) {
    run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -o '" + folder + "/" + name +
        "' -c \"/Helvetica findfont 20 scalefont setfont <</PageSize [306 426]>> setpagedevice " +
        pages + "\"");
  };
  // The TrimBox lies 3 pt inside the page: 306 - 3 = 303 and 426 - 3 = 423. The mark holds for the
  // current page, so it is repeated before every showpage.
  const std::string trim = "[/TrimBox [3 3 303 423] /PAGE pdfmark ";
  makePdf("topvel_1.pdf", trim + "40 200 moveto (TOP) show showpage");
  makePdf("folder.pdf", trim + "40 200 moveto (ALPHA) show showpage " + trim +
                            "40 200 moveto (BRAVO) show showpage");

  {
    // The block ends the life of the wrapper, document and controller before the PDF tools open
    // the output.
    PdflibWrapper wrapper;
    MediaInfoCache cache;
    // The number in front is the amount: one copy of the top sheet and two of the folder.
    const std::vector<FileInfo> files = {{1, File(folder + "/topvel_1.pdf")},
                                         {2, File(folder + "/folder.pdf")}};
    // The cache is filled with the source files before the sequences and the document, which both
    // work from it, are made.
    for (const auto& info : files) cache.registerSourceFile(wrapper, info.file);
    std::vector<std::string> messages;
    PageSequences sequences(cache, messages, std::make_shared<PellmoorTextEn>());
    const auto chunks =
        sequences._createChunkedInfo(MediaSides::dzzb, MediaProduction::digitaal, files);
    nlohmann::ordered_json metadata;
    metadata["@type"] = "digitaal";
    auto document =
        createStackDocument("001234", File(folder + "/STACK_1.pdf"), chunks, metadata, cache);
    // Up to here the stack is only described by tokens; doPlay() carries them out through the
    // wrapper.
    auto root = std::make_shared<Pdflib>(TokenList{document});
    auto controller = ScriptController::create(wrapper, root);
    controller->doPlay();
  }

  const std::string out = folder + "/STACK_1.pdf";
  // The top sheet gets a blank back. Each folder page appears 2 copies x 2 sides = 4 times, with
  // the copies of ALPHA together before BRAVO, which makes 2 + 8 = 10 pages.
  EXPECT_THAT(pdf_files::pageWords(out), ElementsAre("TOP", "", "ALPHA", "ALPHA", "ALPHA", "ALPHA",
                                                     "BRAVO", "BRAVO", "BRAVO", "BRAVO"));
  const std::string info = run("pdfinfo -box -f 1 -l 3 '" + out + "'");
  EXPECT_THAT(info, HasSubstr("Subject:         001234"));
  EXPECT_THAT(info, HasSubstr("Page    1 TrimBox:       3.00     3.00   303.00   423.00"));
  // Page 2 is the blank back, which has no source page to take its size from and must still match
  // the others.
  EXPECT_THAT(info, HasSubstr("Page    2 size:  306 x 426 pts"));
  EXPECT_THAT(info, HasSubstr("Page    3 TrimBox:       3.00     3.00   303.00   423.00"));
}

}  // namespace
