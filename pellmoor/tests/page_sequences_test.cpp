#include "pellmoor/page_sequences.h"

#include <gtest/gtest.h>

#include "pkg_core/number_text.h"

#include <string>
#include <vector>

namespace {

// One row of the table: the input of a call, the sequence it has to return and the notices it has
// to leave, both compared exactly and in order.
struct SequenceCase {
  std::string name;
  MediaSides sides;
  MediaProduction production;
  // Each entry is a copy count followed by a path; the path has to match one put in the cache, or
  // the file counts as having no pages.
  std::vector<FileInfo> files;
  // Each page as "page@file", blanks as "blank".
  std::vector<std::string> expected;
  std::vector<std::string> notices;
};

class PageSequencesTest : public ::testing::Test {
 protected:
  PageSequencesTest() {
    // Only the page count matters to these rules, so the media and trim boxes stay empty.
    cache.put(File("/src/top.pdf"), PdfMediaInfo({}, {}, 1));
    cache.put(File("/src/top2.pdf"), PdfMediaInfo({}, {}, 2));
    cache.put(File("/src/a.pdf"), PdfMediaInfo({}, {}, 2));
    cache.put(File("/src/b.pdf"), PdfMediaInfo({}, {}, 3));
    cache.put(File("/src/c.pdf"), PdfMediaInfo({}, {}, 4));
    cache.put(File("/src/one.pdf"), PdfMediaInfo({}, {}, 1));
    cache.put(File("/src/TopVel_x.pdf"), PdfMediaInfo({}, {}, 1));
    cache.put(File("/src/flyer.pdf"), PdfMediaInfo({}, {}, 1));
    // Registered with zero pages, which is a different case from a path that was never put in the
    // cache.
    cache.put(File("/src/missing.pdf"), PdfMediaInfo({}, {}, 0));
  }

  std::vector<std::string> render(const ChunkSequence& sequence) const {
    std::vector<std::string> out;
    for (const auto& chunk : sequence) {
      // Compares pointers, not values: a blank made anywhere else falls through to the else
      // branch, where its page of -1 fails the check.
      if (chunk == ChunkInfo::zero()) {
        out.push_back("blank");
      } else {
        EXPECT_GT(chunk->page, 0) << "only pages and shared blanks leave a rule";
        const auto& path = chunk->file.path();
        out.push_back(intToText(chunk->page) + "@" + path.substr(path.rfind('/') + 1));
      }
    }
    return out;
  }

  MediaInfoCache cache;
  // Shared by all cases of a test, so a loop has to empty it before each run.
  std::vector<std::string> messages;
};

// The notice is the file name followed directly by this text, hence the leading space.
const std::string kTopvelEn = " EZ topvel used in DZ layout (blank page added)";
const std::string kMediaEn = " EZ media used in DZ layout (blank page added)";

TEST_F(PageSequencesTest, OrderOfPagesAndBlanksPerSidesAndRoute) {
  using S = MediaSides;
  using P = MediaProduction;
  // The copy count works differently per rule. EZ repeats each page: 3 copies of two pages give 1
  // 1 1 2 2 2. DZ repeats each sheet of two pages: 2 copies of four pages give 1 2 1 2 3 4 3 4.
  // Digital DZZB puts the top sheet first, once, then prints each page on both sides of every
  // copy, so 2 copies give each page 4 times. In DZ a three-page file gets its blank back
  // silently, while a one-page file also leaves a notice: one per copy, so 3 copies of flyer.pdf
  // give three.
  const std::vector<SequenceCase> cases = {
      {"EZ copies of each page together",
       S::ez,
       P::digitaal,
       {{3, "/src/a.pdf"}},
       {"1@a.pdf", "1@a.pdf", "1@a.pdf", "2@a.pdf", "2@a.pdf", "2@a.pdf"},
       {}},
      {"EZ files in list order",
       S::ez,
       P::offset,
       {{1, "/src/top.pdf"}, {2, "/src/a.pdf"}},
       {"1@top.pdf", "1@a.pdf", "1@a.pdf", "2@a.pdf", "2@a.pdf"},
       {}},
      {"unknown sides as EZ",
       S::unknown,
       P::grootformaat,
       {{1, "/src/b.pdf"}},
       {"1@b.pdf", "2@b.pdf", "3@b.pdf"},
       {}},
      {"DZBL digital blank after every page",
       S::dzbl,
       P::digitaal,
       {{1, "/src/a.pdf"}},
       {"1@a.pdf", "blank", "2@a.pdf", "blank"},
       {}},
      {"DZBL route still to be decided as digital",
       S::dzbl,
       P::unknown,
       {{1, "/src/a.pdf"}},
       {"1@a.pdf", "blank", "2@a.pdf", "blank"},
       {}},
      {"DZBL offset one closing blank",
       S::dzbl,
       P::offset,
       {{1, "/src/b.pdf"}},
       {"1@b.pdf", "2@b.pdf", "3@b.pdf", "blank"},
       {}},
      {"DZBL grootformaat one closing blank",
       S::dzbl,
       P::grootformaat,
       {{1, "/src/b.pdf"}},
       {"1@b.pdf", "2@b.pdf", "3@b.pdf", "blank"},
       {}},
      {"DZZB grootformaat every page twice",
       S::dzzb,
       P::grootformaat,
       {{1, "/src/a.pdf"}},
       {"1@a.pdf", "1@a.pdf", "2@a.pdf", "2@a.pdf"},
       {}},
      {"DZZB offset every page twice",
       S::dzzb,
       P::offset,
       {{1, "/src/a.pdf"}},
       {"1@a.pdf", "1@a.pdf", "2@a.pdf", "2@a.pdf"},
       {}},
      {"DZZB digital two-page top sheet heads",
       S::dzzb,
       P::digitaal,
       {{1, "/src/top2.pdf"}, {2, "/src/one.pdf"}},
       {"1@top2.pdf", "2@top2.pdf", "1@one.pdf", "1@one.pdf", "1@one.pdf", "1@one.pdf"},
       {}},
      {"DZZB digital one-page top sheet gets a blank back",
       S::dzzb,
       P::digitaal,
       {{1, "/src/top.pdf"}, {2, "/src/a.pdf"}},
       {"1@top.pdf", "blank", "1@a.pdf", "1@a.pdf", "1@a.pdf", "1@a.pdf", "2@a.pdf", "2@a.pdf",
        "2@a.pdf", "2@a.pdf"},
       {}},
      {"DZZB digital one-page top sheet alone",
       S::dzzb,
       P::digitaal,
       {{1, "/src/top.pdf"}},
       {"1@top.pdf", "blank"},
       {}},
      {"DZZB digital without pages", S::dzzb, P::digitaal, {{1, "/src/missing.pdf"}}, {}, {}},
      {"DZ copies of each sheet together",
       S::dzab,
       P::digitaal,
       {{2, "/src/c.pdf"}},
       {"1@c.pdf", "2@c.pdf", "1@c.pdf", "2@c.pdf", "3@c.pdf", "4@c.pdf", "3@c.pdf", "4@c.pdf"},
       {}},
      {"DZ same rule on offset",
       S::dzab,
       P::offset,
       {{1, "/src/a.pdf"}},
       {"1@a.pdf", "2@a.pdf"},
       {}},
      {"DZ odd page count ends on a blank back",
       S::dzab,
       P::digitaal,
       {{2, "/src/b.pdf"}},
       {"1@b.pdf", "2@b.pdf", "1@b.pdf", "2@b.pdf", "3@b.pdf", "blank", "3@b.pdf", "blank"},
       {}},
      {"DZ one-page top sheet",
       S::dzab,
       P::grootformaat,
       {{1, "/src/TopVel_x.pdf"}},
       {"1@TopVel_x.pdf", "blank"},
       {"TopVel_x.pdf" + kTopvelEn}},
      {"DZ one-page media once per copy",
       S::dzab,
       P::digitaal,
       {{3, "/src/flyer.pdf"}},
       {"1@flyer.pdf", "blank", "1@flyer.pdf", "blank", "1@flyer.pdf", "blank"},
       {"flyer.pdf" + kMediaEn, "flyer.pdf" + kMediaEn, "flyer.pdf" + kMediaEn}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    messages.clear();
    // Built anew for each case, with the English texts that the expected notices are written in.
    PageSequences sequences(cache, messages, std::make_shared<PellmoorTextEn>());
    // Has to run before the messages are compared, because the notices are written during this
    // call.
    EXPECT_EQ(render(sequences._createChunkedInfo(test.sides, test.production, test.files)),
              test.expected);
    EXPECT_EQ(messages, test.notices);
  }
}

TEST_F(PageSequencesTest, MissingSourceFileContributesNothingUnderEveryRule) {
  PageSequences sequences(cache, messages, std::make_shared<PellmoorTextEn>());
  // Neither registered with no pages nor registered at all gives a page.
  const std::vector<FileInfo> files = {
      {2, "/src/missing.pdf"}, {1, "/src/one.pdf"}, {3, "/src/never_registered.pdf"}};
  // One route for each differing rule, with the missing file in front, so that it also takes the
  // first place where digital DZZB expects its top sheet.
  const std::vector<std::pair<MediaSides, MediaProduction>> routes = {
      {MediaSides::ez, MediaProduction::digitaal},
      {MediaSides::dzbl, MediaProduction::digitaal},
      {MediaSides::dzzb, MediaProduction::grootformaat},
      {MediaSides::dzzb, MediaProduction::digitaal}};
  for (const auto& [sides, production] : routes) {
    SCOPED_TRACE(std::string(sides.name()) + " " + std::string(production.name()));
    for (const auto& chunk : sequences._createChunkedInfo(sides, production, files)) {
      // The blank is tested first, so the path is only looked at for real pages, and those may
      // come from one.pdf alone.
      EXPECT_TRUE(chunk == ChunkInfo::zero() || chunk->file.path() == "/src/one.pdf");
    }
  }
  // The closing blank of this route does not depend on there being pages: zero pages plus one
  // blank still gives one entry, whereas digital DZZB returns an empty sequence for the same file.
  EXPECT_EQ(render(sequences._createChunkedInfo(MediaSides::dzbl, MediaProduction::offset,
                                                {{2, "/src/missing.pdf"}})),
            std::vector<std::string>{"blank"});
}

TEST_F(PageSequencesTest, DutchNoticesAndSharedBlankIsOneInstance) {
  PageSequences sequences(cache, messages, std::make_shared<PellmoorTextNl>());
  // Calls the DZ rule directly and ignores its sequence, as only the wording and order of the
  // notices count here. The file name decides between the two texts: TopVel_x.pdf is reported as
  // topvel, flyer.pdf as media.
  sequences._createChunkedInfoDZ({{1, "/src/TopVel_x.pdf"}, {1, "/src/flyer.pdf"}});
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "TopVel_x.pdf EZ topvel gebruikt in DZ layout (blanco pagina toegevoegd)",
                          "flyer.pdf EZ media gebruikt in DZ layout (blanco pagina toegevoegd)"}));
  // A value-equal blank made elsewhere is not the shared blank.
  EXPECT_NE(std::make_shared<const ChunkInfo>(-1, File("")), ChunkInfo::zero());
  // The shared blank carries page -1 and an empty path, so nothing follows the arrow.
  EXPECT_EQ(ChunkInfo::zero()->toString(), "-1 -> ");
  EXPECT_EQ((FileInfo{3, "/src/a.pdf"}).toString(), "3 x a.pdf");
  // Both toString() forms show the file name without its folder.
  EXPECT_EQ(ChunkInfo(2, "/src/a.pdf").toString(), "2 -> a.pdf");
}

}  // namespace
