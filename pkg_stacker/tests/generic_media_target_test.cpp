/*
 * Drives a media target through its document, page and block steps and checks its counters, file
 * names and failure messages. Most tests compare two modes: a strict target, where the caller
 * opens and closes documents and pages in order, and an automagic one, which does so itself as
 * blocks arrive. Both come from the same helper, so the pagination flag is the only difference
 * between them.
 */
#include "pkg_stacker/generic_media_target.h"

#include <gtest/gtest.h>

#include "fake_media_source.h"
#include "pkg_stacker/stacker_exception.h"

namespace {

std::shared_ptr<StackDescriptor> descriptor(int slots, int maximum, int variation) {
  return StackDescriptor::builder()
      .setPageDescriptor(PageDescriptor::builder().setNumberOfMediaSlots(slots).build())
      .setMaximumNumberOfPages({maximum})
      .setStackVariation(variation)
      .build();
}

std::shared_ptr<GenericMediaTarget> target(int slots, int maximum, int variation, bool automagic) {
  GenericMediaTarget::Builder builder;
  builder.setStackDescriptor(descriptor(slots, maximum, variation))
      .setFilenameCallback([](const GenericMediaTarget& t) {
        // The name is derived from the target's current document count, so it changes with each
        // new document: picklists_1.pdf, then picklists_2.pdf.
        return "picklists_" + intToText(t.documentCount()) + ".pdf";
      });
  if (automagic) builder.setAutomagicPagination();
  return builder.build();
}

// Turns a StackerException into its message so that a test can compare the text. Other exception
// types pass through and fail the test.
std::string failureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const StackerException& e) {
    return e.what();
  }
  return "";
}

// Adds pages without blocks, counting each page before it begins. A strict target must already
// have an open document.
void fillPages(GenericMediaTarget& t, int pages) {
  for (int p = 0; p < pages; ++p) {
    t.doAdvancePageCount();
    t.doBeginPage();
    t.doEndPage();
  }
}

TEST(GenericMediaTargetTest, EnforcesTheSlotCount) {
  auto strict = target(2, 10, 0, false);
  strict->doAdvanceDocument().doBeginDocument().doAdvancePageCount().doBeginPage();
  auto source = std::make_shared<FakeMediaSource>(0, 1);
  strict->doPlaceBlock(source).doPlaceBlock(source);
  // The message gives the count before the refused block: two blocks occupy slots 0 and 1, so the
  // third finds a count of 2.
  EXPECT_EQ(failureOf([&] { strict->doPlaceBlock(source); }),
            "Number of blocks is now 2 but must be less than 2 (range is [0...1])");
  EXPECT_EQ(strict->blockCount(), 2) << "the failing block is not counted";

  auto automagic = target(2, 10, 0, true);
  // With two slots a page, five blocks fill pages as 2 + 2 + 1, which gives page 3 with one block
  // on it. No begin call is needed.
  for (int i = 0; i < 5; ++i) automagic->doPlaceBlock(source);
  EXPECT_EQ(automagic->documentCount(), 1);
  EXPECT_EQ(automagic->pageCount(), 3);
  EXPECT_EQ(automagic->blockCount(), 1);
  EXPECT_EQ(automagic->placedCount(), 5);
  EXPECT_EQ(automagic->file(), "picklists_1.pdf");
}

TEST(GenericMediaTargetTest, EnforcesThePageLimit) {
  auto strict = target(1, 450, 5, false);
  strict->doAdvanceDocument().doBeginDocument();
  // The variation extends the limit: 450 + 5 = 455 pages pass, and the 456th fails only when it
  // ends, not when it begins.
  fillPages(*strict, 455);
  strict->doAdvancePageCount();
  strict->doBeginPage();
  EXPECT_EQ(failureOf([&] { strict->doEndPage(); }),
            "Number of pages is now 456 but must be less than 450+5");
  // The page is already closed when the failure is thrown, while the document stays open.
  EXPECT_FALSE(strict->inPage());
  EXPECT_TRUE(strict->inDocument());

  auto automagic = target(1, 450, 5, true);
  automagic->doAdvanceDocument().doBeginDocument();
  fillPages(*automagic, 455);
  EXPECT_FALSE(automagic->inDocument()) << "the 455th page ends the document";
  auto source = std::make_shared<FakeMediaSource>(0, 1);
  // The first document has ended at its limit, so this block opens the second one, and the file
  // name follows.
  automagic->doPlaceBlock(source);
  EXPECT_EQ(automagic->documentCount(), 2);
  EXPECT_EQ(automagic->file(), "picklists_2.pdf");
}

TEST(GenericMediaTargetTest, RefusesOutOfOrderCalls) {
  auto strict = target(1, 10, 0, false);
  // With nothing open, even ending a page reports the document, so the document state is checked
  // before the page state.
  EXPECT_EQ(failureOf([&] { strict->doBeginPage(); }), "inDocument");
  EXPECT_EQ(failureOf([&] { strict->doEndPage(); }), "inDocument");
  EXPECT_EQ(failureOf([&] { strict->doEndDocument(); }), "inDocument");
  // Beginning a document or page does not require the matching advance call; only the nesting is
  // enforced.
  strict->doBeginDocument();
  EXPECT_EQ(failureOf([&] { strict->doBeginDocument(); }), "inDocument");
  EXPECT_EQ(failureOf([&] { strict->doEndPage(); }), "inPage");
  strict->doBeginPage();
  EXPECT_EQ(failureOf([&] { strict->doBeginPage(); }), "inPage");
  EXPECT_EQ(failureOf([&] { strict->doEndDocument(); }), "inPage");

  auto automagic = target(1, 10, 0, true);
  // Automagic mode accepts end calls with nothing open and does not open a document because of
  // them.
  EXPECT_EQ(failureOf([&] { automagic->doEndPage().doEndDocument(); }), "");
  EXPECT_FALSE(automagic->inDocument());
}

TEST(GenericMediaTargetTest, AnInvalidSourceTakesASlotButIsNotPlaced) {
  auto t = target(2, 10, 0, true);
  auto stale = std::make_shared<FakeMediaSource>(0, 1);
  // Index 1 of a one-page source is past the end (1 < 1 is false), so the source is invalid.
  stale->doSeekTo(1);
  t->doPlaceBlock(stale);
  EXPECT_EQ(t->blockCount(), 1);
  EXPECT_EQ(t->placedCount(), 0);
}

TEST(GenericMediaTargetTest, BuilderNeedsADescriptorAndAFileName) {
  int calls = 0;
  GenericMediaTarget::Builder blank;
  blank.setStackDescriptor(descriptor(1, 1, 0))
      .setFilenameCallback([&](const GenericMediaTarget& t) {
        ++calls;
        // Validation tries the callback on a target that has no document yet, so a callback must
        // cope with a count of 0.
        EXPECT_EQ(t.documentCount(), 0);
        return std::string(" \t ");
      });
  // A name of only blanks and tabs is refused with the same message as a missing callback.
  EXPECT_EQ(failureOf([&] { blank.validate(); }), "Filename template must be set");
  EXPECT_EQ(calls, 1);

  GenericMediaTarget::Builder withoutDescriptor;
  withoutDescriptor.setFilenameCallback([](const GenericMediaTarget&) { return "a.pdf"; });
  EXPECT_EQ(failureOf([&] { withoutDescriptor.build(); }), "Stack descriptor must be set");

  GenericMediaTarget::Builder withoutCallback;
  withoutCallback.setStackDescriptor(descriptor(1, 1, 0));
  EXPECT_EQ(failureOf([&] { withoutCallback.build(); }), "Filename template must be set");
}

TEST(GenericMediaTargetTest, WritesItsTextForm) {
  auto t = target(1, 10, 0, true);
  t->doPlaceBlock(std::make_shared<FakeMediaSource>(0, 1));
  EXPECT_EQ(t->toString(),
            "MediaTarget [filenameCallback=Closure, expectedDocumentCount=0, documentCount=1, "
            "pageCount=1, blockCount=1, file=picklists_1.pdf]");
}

}  // namespace
