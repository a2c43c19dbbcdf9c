/*
 * Checks the stacker from its builders to the finished output. Small helpers make a descriptor and
 * a real media target and write the computed stacks as text, so that a whole arrangement is
 * compared in one line. One test swaps in a target that records calls, to pin down their order;
 * others read the log or count pages through a listener. Descriptor and target are made as a pair,
 * since the stacker accepts a target only with the same descriptor object.
 */
#include "pkg_stacker/cut_and_stack_stacker.h"

#include <gtest/gtest.h>

#include "fake_media_source.h"
#include "pkg_core/kiv_logger.h"
#include "pkg_stacker/generic_media_target.h"
#include "pkg_stacker/stacker_exception.h"

namespace {

std::shared_ptr<StackDescriptor> descriptor(int slots, std::vector<int> maxima, int variation) {
  return StackDescriptor::builder()
      .setPageDescriptor(PageDescriptor::builder().setNumberOfMediaSlots(slots).build())
      .setMaximumNumberOfPages(std::move(maxima))
      .setStackVariation(variation)
      .build();
}

// The builder already calls the callback for document 0, which gives "stack_0.pdf"; real documents
// start at "stack_1.pdf". The target keeps the pointer it is given, so the caller can pass the
// same one to the stacker.
std::shared_ptr<GenericMediaTarget> target(const std::shared_ptr<StackDescriptor>& stacks,
                                           bool automagic = false) {
  GenericMediaTarget::Builder builder;
  builder.setStackDescriptor(stacks).setFilenameCallback(
      [](const GenericMediaTarget& t) { return "stack_" + intToText(t.documentCount()) + ".pdf"; });
  if (automagic) builder.setAutomagicPagination();
  return builder.build();
}

// The stacks as "[a b][c d] · [e f]": a page per bracket, slots in order,
// "-" for an empty slot, stacks separated by " · ".
std::string layout(const std::vector<Stack>& stacks) {
  std::string text;
  for (const auto& stack : stacks) {
    // Works as a test for the first stack because a computed stack has at least one page and so
    // adds at least one bracket.
    if (!text.empty()) text += " · ";
    for (const auto& page : stack.pages) {
      text += "[";
      for (std::size_t s = 0; s < page.blocks.size(); ++s) {
        if (s > 0) text += " ";
        // A dynamic_cast of a null pointer gives null, so an empty slot falls through to "-"
        // without a check of its own.
        const auto* fake = dynamic_cast<const FakeMediaSource*>(page.blocks[s].get());
        text += fake ? intToText(fake->id()) : "-";
      }
      text += "]";
    }
  }
  return text;
}

struct StackCase {
  int n, slots, height, variation;
  // The height after any growth, as logged. It can exceed the pages really made: 7 items on 2
  // slots log 455 but fill a single stack of 4 pages.
  int finalHeight;
  const char* stacks;
};

TEST(CutAndStackStackerTest, DealsItemsInCutAndStackOrder) {
  // The rows cover each way the height search can end. 10 items leave 2 pages, more than the
  // variation of 1, so 3 stays. 11 items leave 3 pages, as high as a full stack. 13 items leave 1
  // page at height 6, and height 7 takes them all into one stack. 12 items leave nothing over. 26
  // items grow twice, from 4 to 6, and still leave 2 pages when the variation is used up.
  const StackCase cases[] = {
      {10, 2, 3, 1, 3, "[0 3][1 4][2 5] · [6 8][7 9]"},
      {11, 2, 3, 1, 3, "[0 3][1 4][2 5] · [6 9][7 10][8 -]"},
      {13, 2, 6, 1, 7, "[0 7][1 8][2 9][3 10][4 11][5 12][6 -]"},
      {14, 2, 3, 2, 4, "[0 4][1 5][2 6][3 7] · [8 11][9 12][10 13]"},
      {7, 2, 450, 5, 455, "[0 4][1 5][2 6][3 -]"},
      {12, 2, 3, 0, 3, "[0 3][1 4][2 5] · [6 9][7 10][8 11]"},
      {7, 2, 2, 0, 2, "[0 2][1 3] · [4 6][5 -]"},
      {26, 1, 4, 2, 6,
       "[0][1][2][3][4][5] · [6][7][8][9][10][11] · [12][13][14][15][16][17] · "
       "[18][19][20][21][22][23] · [24][25]"},
  };
  // The stacker reports at info level, and the chosen height is read from those messages below.
  Logger::get("CutAndStackStacker").setLevel(Level::INFO);
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    // The lambda holds a reference to lines, which is declared first and therefore outlives the
    // subscription. Both are new for each case, so one case cannot match a message of another.
    auto subscription = Logger::get("CutAndStackStacker").listen([&](const LogRecord& record) {
      lines.push_back(record.message);
    });
    // Made anew for each case and given to both target and builder; two equal descriptors would be
    // refused.
    auto stacks = descriptor(c.slots, {c.height}, c.variation);
    auto output = target(stacks);
    auto builder = CutAndStackStacker::builder();
    for (auto& source : fakeSources(c.n)) builder.addMediaSource(source);
    auto stacker = builder.setMediaTarget(output).setStackDescriptor(stacks).build();
    stacker->run();
    EXPECT_EQ(layout(stacker->stacks()), c.stacks) << "N=" << c.n;
    // The height is not exposed through the stacks when only a partial one exists, so the log line
    // is searched for instead.
    EXPECT_NE(
        std::find(lines.begin(), lines.end(), "Optimal stack height: " + intToText(c.finalHeight)),
        lines.end())
        << "N=" << c.n;
    EXPECT_EQ(output->placedCount(), c.n);
  }
  Logger::get("CutAndStackStacker").setLevel(std::nullopt);
}

TEST(CutAndStackStackerTest, LogsItsReasoning) {
  Logger::get("CutAndStackStacker").setLevel(Level::INFO);
  std::vector<std::string> lines;
  auto subscription = Logger::get("CutAndStackStacker").listen([&](const LogRecord& record) {
    lines.push_back(record.message);
  });
  auto stacks = descriptor(1, {4}, 2);
  auto builder = CutAndStackStacker::builder();
  for (auto& source : fakeSources(26)) builder.addMediaSource(source);
  // The stacker is a temporary that lives to the end of this statement, long enough for run();
  // only the log lines are looked at afterwards.
  builder.setMediaTarget(target(stacks)).setStackDescriptor(stacks).build()->run();
  Logger::get("CutAndStackStacker").setLevel(std::nullopt);
  // Height 4 makes 6 stacks and leaves 2 items, height 5 makes 5 and leaves 1; each adds a "+".
  // Height 6 makes 4 stacks of 6, which is 24 items, and leaves 2, but that is the last round, so
  // it logs no mark. The totals are written after the search and therefore describe the final
  // height.
  const std::vector<std::string> expected = {"+",
                                             "+",
                                             "Total number of media items: 26",
                                             "Number of items in full stacks: 24",
                                             "Number of items in partial stack: 2",
                                             "Optimal stack height: 6",
                                             "Number of blocks in each full stack: 6",
                                             "Number of full stacks: 4",
                                             "Number of pages in partial stack: 2",
                                             "Number of blocks in partial stack: 2",
                                             "."};
  EXPECT_EQ(lines, expected);
}

// Records every call the stacker makes, to prove their order.
class RecordingMediaTarget : public IMediaTarget {
 public:
  explicit RecordingMediaTarget(std::shared_ptr<StackDescriptor> descriptor)
      : descriptor_(std::move(descriptor)) {}
  IMediaTarget& doAdvanceDocument() override { return record("advanceDocument"); }
  IMediaTarget& doBeginDocument() override {
    // The stacker asks inDocument() before each page, so the flag must follow the calls; if it
    // stayed false, a document would be begun for every page.
    inDocument_ = true;
    return record("beginDocument");
  }
  IMediaTarget& doAdvancePageCount() override { return record("advancePage"); }
  IMediaTarget& doBeginPage() override { return record("beginPage"); }
  IMediaTarget& doPlaceBlock(const std::shared_ptr<IMediaSource>& source) override {
    // Counted as in the real target, because run() compares this number with the number of items
    // at its end.
    if (source->isValid()) ++placed_;
    return record("place " + intToText(dynamic_cast<FakeMediaSource&>(*source).id()));
  }
  IMediaTarget& doEndPage() override { return record("endPage"); }
  IMediaTarget& doEndDocument() override {
    inDocument_ = false;
    return record("endDocument");
  }
  IMediaTarget& setStackDescriptor(std::shared_ptr<StackDescriptor> descriptor) override {
    descriptor_ = std::move(descriptor);
    placed_ = 0;
    return record("setStackDescriptor");
  }
  bool inDocument() const override { return inDocument_; }
  int placedCount() const override { return placed_; }
  const std::shared_ptr<StackDescriptor>& stackDescriptor() const override { return descriptor_; }

  std::vector<std::string> calls;

 private:
  IMediaTarget& record(std::string call) {
    calls.push_back(std::move(call));
    return *this;
  }
  std::shared_ptr<StackDescriptor> descriptor_;
  bool inDocument_ = false;
  int placed_ = 0;
};

TEST(CutAndStackStackerTest, DrivesTheTargetInOrder) {
  // Five items on 2 slots at height 2 give a full stack [0 2][1 3] and a partial one with item 4
  // alone. Each stack becomes one document.
  auto stacks = descriptor(2, {2}, 0);
  auto recorder = std::make_shared<RecordingMediaTarget>(stacks);
  auto builder = CutAndStackStacker::builder();
  for (auto& source : fakeSources(5)) builder.addMediaSource(source);
  builder.setMediaTarget(recorder).setStackDescriptor(stacks).build()->run();
  // The first entry comes from build(), the rest from run(). Item 4 is followed directly by
  // endPage, since an empty slot causes no call.
  const std::vector<std::string> expected = {"setStackDescriptor",
                                             "advanceDocument",
                                             "beginDocument",
                                             "advancePage",
                                             "beginPage",
                                             "place 0",
                                             "place 2",
                                             "endPage",
                                             "advancePage",
                                             "beginPage",
                                             "place 1",
                                             "place 3",
                                             "endPage",
                                             "endDocument",
                                             "advanceDocument",
                                             "beginDocument",
                                             "advancePage",
                                             "beginPage",
                                             "place 4",
                                             "endPage",
                                             "endDocument"};
  EXPECT_EQ(recorder->calls, expected);
}

TEST(CutAndStackStackerTest, BuildersCheckTheirFields) {
  // Compares the message as well as the type, because all these failures share one exception class
  // and only the text tells which check fired. A build that succeeds is reported too.
  const auto expectFailure = [](const std::function<void()>& build, const std::string& message) {
    try {
      build();
      ADD_FAILURE() << "expected: " << message;
    } catch (const StackerException& e) {
      EXPECT_EQ(e.what(), message);
    }
  };
  expectFailure([] { PageDescriptor::builder().build(); },
                "Can not place anything on a page without media slots");
  // The variation is unset here as well, but the page descriptor is checked first and decides the
  // message.
  expectFailure([] { StackDescriptor::builder().setMaximumNumberOfPages({5}).build(); },
                "A stack descriptor must have a page descriptor");
  const auto page = PageDescriptor::builder().setNumberOfMediaSlots(2).build();
  // No maximum is set, so the builder's initial value of 0 is what fails.
  expectFailure(
      [&] { StackDescriptor::builder().setPageDescriptor(page).setStackVariation(0).build(); },
      "Can not create pages when the maximum allowed page count is zero");
  // An explicit empty list must be caught before its first value is read.
  expectFailure(
      [&] {
        StackDescriptor::builder()
            .setPageDescriptor(page)
            .setMaximumNumberOfPages({})
            .setStackVariation(0)
            .build();
      },
      "Can not create pages when the maximum allowed page count is zero");
  // Page and maximum are valid, which leaves the initial variation of -1 to fail.
  expectFailure(
      [&] {
        StackDescriptor::builder().setPageDescriptor(page).setMaximumNumberOfPages({3}).build();
      },
      "Can not have a negative variation (stacks can only grow, not shrink)");

  auto stacks = descriptor(2, {3}, 0);
  auto output = target(stacks);
  // The stack descriptor is missing too; the sources are checked first.
  expectFailure([&] { CutAndStackStacker::builder().setMediaTarget(output).build(); },
                "The stacker needs one or more media sources");
  expectFailure([&] { CutAndStackStacker::builder().addMediaSource(fakeSources(1)[0]).build(); },
                "The stacker needs a media target to be able to output something");
  expectFailure(
      [&] {
        CutAndStackStacker::builder()
            .addMediaSource(fakeSources(1)[0])
            .setMediaTarget(output)
            .build();
      },
      "A stacker without a stack descriptor is useless");
  // This descriptor has the same values as the target's but is another object, and the stacker
  // compares pointers.
  expectFailure(
      [&] {
        CutAndStackStacker::builder()
            .addMediaSource(fakeSources(1)[0])
            .setMediaTarget(output)
            .setStackDescriptor(descriptor(2, {3}, 0))
            .build();
      },
      "Stack descriptors must be the same");
}

TEST(CutAndStackStackerTest, RunsOnceAndChecksItsSources) {
  auto stacks = descriptor(2, {3}, 0);
  {
    // A source of two pages that was not flattened, which run() refuses because one slot takes one
    // page.
    auto stacker = CutAndStackStacker::builder()
                       .addMediaSource(std::make_shared<FakeMediaSource>(0, 2))
                       .setMediaTarget(target(stacks))
                       .setStackDescriptor(stacks)
                       .build();
    EXPECT_THROW(
        {
          try {
            stacker->run();
          } catch (const StackerException& e) {
            EXPECT_STREQ(e.what(), "CutAndStackStacker needs a flattened media source");
            // Thrown again so that EXPECT_THROW sees the exception after its message has been
            // checked.
            throw;
          }
        },
        StackerException);
    // The first run failed before any stack was computed, yet it used up the stacker.
    try {
      stacker->run();
      ADD_FAILURE();
    } catch (const StackerException& e) {
      EXPECT_STREQ(e.what(), "CutAndStackStacker instances cannot be run more than once");
    }
  }
  {
    // An item beyond its page count takes a slot but is not placed.
    auto stale = std::make_shared<FakeMediaSource>(1, 1);
    // The source has one page, so 0 is its last index and 1 lies past the end.
    stale->doSeekTo(1);
    auto stacks2 = descriptor(2, {3}, 0);
    auto builder = CutAndStackStacker::builder();
    for (auto& source : fakeSources(2)) builder.addMediaSource(source);
    builder.addMediaSource(stale);
    try {
      // Three items on 2 slots fill two pages as [0 2][1 -], with the stale one in the second slot
      // of the first page. The target counts it as a block but not as placed, and the final check
      // finds 2 instead of 3.
      builder.setMediaTarget(target(stacks2)).setStackDescriptor(stacks2).build()->run();
      ADD_FAILURE();
    } catch (const StackerException& e) {
      EXPECT_STREQ(e.what(), "Not all media source items were processed: expected 3 but placed 2");
    }
  }
}

TEST(CutAndStackStackerTest, FlattensSourcesIntoOnePerPage) {
  auto builder = CutAndStackStacker::builder();
  builder.addMediaSource(std::make_shared<FakeMediaSource>(7, 3));
  // A source without pages adds nothing and must not disturb its neighbours.
  builder.addMediaSource(std::make_shared<FakeMediaSource>(8, 0));
  builder.addMediaSource(std::make_shared<FakeMediaSource>(9, 1));
  builder.doFlattenMediaSources();
  const auto& sources = builder.mediaSources();
  ASSERT_EQ(sources.size(), 4u);
  // The three pages of source 7 stay together and in order, followed by the single page of source
  // 9.
  const int expectedIds[] = {7, 7, 7, 9};
  const int expectedIndexes[] = {0, 1, 2, 0};
  for (std::size_t i = 0; i < sources.size(); ++i) {
    EXPECT_EQ(dynamic_cast<FakeMediaSource&>(*sources[i]).id(), expectedIds[i]);
    EXPECT_EQ(sources[i]->getIndex(), expectedIndexes[i]);
    EXPECT_TRUE(sources[i]->isFlattened());
  }
}

TEST(CutAndStackStackerTest, SeveralMaximaLimitSuccessiveDocuments) {
  // Stacks are computed with the first maximum; documents take the list's
  // values in turn, the last one for all later documents.
  auto stacks = descriptor(1, {3, 2}, 0);
  // Automagic pagination is needed: the second stack has 3 pages but its document may hold 2, and
  // without it ending the third page would throw.
  auto output = target(stacks, true);
  std::vector<int> pagesPerDocument;
  struct Counter : IMediaTargetListener {
    std::vector<int>* pages;
    // The page count is still intact in this event; it goes back to 0 only when the next document
    // begins.
    void onEndDocument(const GenericMediaTarget& t) override { pages->push_back(t.pageCount()); }
  } counter;
  counter.pages = &pagesPerDocument;
  // The target stores the bare pointer, so the counter has to exist for as long as the run sends
  // events.
  output->addListener(&counter);
  auto builder = CutAndStackStacker::builder();
  for (auto& source : fakeSources(7)) builder.addMediaSource(source);
  auto stacker = builder.setMediaTarget(output).setStackDescriptor(stacks).build();
  stacker->run();
  EXPECT_EQ(layout(stacker->stacks()), "[0][1][2] · [3][4][5] · [6]");
  // The first stack fits its limit of 3. The second is cut at 2 pages, and its last page goes into
  // a document of its own, which the end of the stack closes. The limit stays at 2 from then on,
  // and item 6 makes the fourth document.
  EXPECT_EQ(pagesPerDocument, (std::vector<int>{3, 2, 1, 1}));
}

}  // namespace
