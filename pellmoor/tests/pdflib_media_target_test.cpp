/*
 * Plays the begin, place and end calls of a PdflibMediaTarget by hand and reads back the tree of
 * nodes they leave under root(). The builder helper gives complete settings: two media slots per
 * page and a callback that names a document after its count. PageSource supplies the placed pages
 * and opens no file, so made-up paths will do. The settings that build() refuses come first, then
 * a run with one filled and one empty document.
 */
#include "pellmoor/pdflib_media_target.h"

#include <gtest/gtest.h>

#include <string>

#include "pkg_core/number_text.h"
#include "pkg_pdflib_tokens/placed_content_tokens.h"
#include "pkg_stacker/media_source.h"
#include "pkg_stacker/page_descriptor.h"
#include "pkg_stacker/stack_descriptor.h"
#include "pkg_stacker/stacker_exception.h"

namespace {

// One page of a file.
class PageSource : public IMediaSource {
 public:
  PageSource(std::filesystem::path file, int index) : file_(std::move(file)), index_(index) {}
  int getIndex() const override { return index_; }
  int getCount() override { return 1; }
  const std::filesystem::path& getSource() const override { return file_; }
  bool isValid() override { return true; }
  // Neither this nor the constructor checks the index against getCount(), so a source at index 4
  // can be placed although its count is 1.
  IMediaSource& doSeekTo(int index) override {
    index_ = index;
    return *this;
  }
  std::shared_ptr<IMediaSource> copy() override {
    return std::make_shared<PageSource>(file_, index_);
  }
  std::string toString() override { return file_.string(); }

 private:
  std::filesystem::path file_;
  int index_;
};

std::shared_ptr<StackDescriptor> twoSlots() {
  return StackDescriptor::builder()
      .setPageDescriptor(PageDescriptor::builder().setNumberOfMediaSlots(2).build())
      .setMaximumNumberOfPages({450})
      .setStackVariation(5)
      .build();
}

// With counts given, every call of the filename callback logs the document count it saw; the
// vector must then outlive the target. The pointer is captured by value, so the callback can still
// use it after this function has returned.
PdflibMediaTarget::Builder builder(std::vector<int>* counts = nullptr) {
  PdflibMediaTarget::Builder b = PdflibMediaTarget::builder();
  b.setStackTemplate("/p/vergaren/imposition.pdf");
  b.setStackDescriptor(twoSlots()).setFilenameCallback([counts](const GenericMediaTarget& target) {
    if (counts) counts->push_back(target.documentCount());
    return "/p/vergaren/picklists A4_" + intToText(target.documentCount()) + ".pdf";
  });
  return b;
}

}  // namespace

TEST(PdflibMediaTarget, BuilderValidatesTemplateThenGenericSettings) {
  PdflibMediaTarget::Builder noTemplate = PdflibMediaTarget::builder();
  EXPECT_EQ(noTemplate.getStackTemplate(), "unknown.pdf");
  // The filename callback is missing here too, so the message shows that the template is checked
  // before the name.
  noTemplate.setStackDescriptor(twoSlots());
  try {
    noTemplate.build();
    FAIL();
  } catch (const StackerException& e) {
    EXPECT_STREQ(e.what(), "Stack template file must be set");
  }
  // build() calls the callback itself: a name of one space is refused as not set.
  PdflibMediaTarget::Builder noName = PdflibMediaTarget::builder();
  noName.setStackTemplate("t.pdf");
  noName.setStackDescriptor(twoSlots()).setFilenameCallback([](const GenericMediaTarget&) {
    return std::string(" ");
  });
  try {
    noName.build();
    FAIL();
  } catch (const StackerException& e) {
    EXPECT_STREQ(e.what(), "Filename template must be set");
  }
}

TEST(PdflibMediaTarget, RecordsSheetsAsTemplateBlocksAndDropsEmptyDocuments) {
  std::vector<int> counts;
  auto target = builder(&counts).build();
  target->doAdvanceDocument().doBeginDocument().doAdvancePageCount().doBeginPage();
  target->doPlaceBlock(std::make_shared<PageSource>("/p/a5.pdf", 0));
  target->doPlaceBlock(std::make_shared<PageSource>("/p/a5.pdf", 4));
  target->doEndPage().doEndDocument();
  // A second document that gets no page is left out of the script.
  target->doAdvanceDocument().doBeginDocument().doEndDocument();

  // The 0 comes from build(), before a document was advanced. After that a document asks for its
  // name twice, even the one that stays empty.
  EXPECT_EQ(counts, (std::vector<int>{0, 1, 1, 2, 2}));
  const Pdflib& root = *target->root();
  ASSERT_EQ(root.children.size(), 1u);
  const auto document = std::dynamic_pointer_cast<Document>(root.children[0]);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->filename, "/p/vergaren/picklists A4_1.pdf");
  ASSERT_EQ(document->children.size(), 4u);  // fonts, style sheet, templates, one page
  const auto page = std::dynamic_pointer_cast<Page>(document->children[3]);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->template_, "blocks");
  ASSERT_EQ(page->children.size(), 2u);
  const auto first = std::dynamic_pointer_cast<Templateblock>(page->children[0]);
  const auto second = std::dynamic_pointer_cast<Templateblock>(page->children[1]);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->name, "block_1");
  // The source index counts from 0 and the block's page from 1: index 0 becomes page 1, index 4
  // below becomes page 5.
  EXPECT_EQ(first->page, 1);
  EXPECT_EQ(second->name, "block_2");
  EXPECT_EQ(second->filename, "/p/a5.pdf");
  EXPECT_EQ(second->page, 5);
}
