/*
 * Tracks the current document, page and block and tells listeners about each step. A caller
 * advances and begins a document, advances and begins each page, places blocks, then ends the page
 * and at last the document. Placing a block first checks the slot count, and ending a page checks
 * the page limit. Without automagic pagination an overrun throws; with it, those checks close what
 * is full and the next block opens what it needs.
 */
#include "pkg_stacker/generic_media_target.h"

#include "pkg_core/number_text.h"
#include "pkg_stacker/validate.h"

const GenericMediaTarget::Builder& GenericMediaTarget::Builder::validate() const {
  Validate::notNull(stackDescriptor_, "Stack descriptor must be set");
  Validate::notNull(filenameCallback_, "Filename template must be set");
  // A throwaway target lets the callback run while the document count is still 0. It shares the
  // descriptor but changes nothing in it.
  const GenericMediaTarget probe(*this);
  Validate::notBlank(filenameCallback_(probe), "Filename template must be set");
  return *this;
}

std::shared_ptr<GenericMediaTarget> GenericMediaTarget::Builder::build() const {
  validate();
  return std::make_shared<GenericMediaTarget>(*this);
}

GenericMediaTarget::GenericMediaTarget(const Builder& builder)
    : filenameCallback_(builder.filenameCallback_),
      stackDescriptor_(builder.stackDescriptor_),
      automagicPagination_(builder.automagicPagination_) {
  Validate::notNull(stackDescriptor_, "Stack descriptor must be set");
}

GenericMediaTarget& GenericMediaTarget::doAdvanceDocument() {
  // Counted before the callback runs, so the first document is named as number 1. The page count
  // still belongs to the previous document until doBeginDocument.
  ++documentCount_;
  inUpdatePages_ = 0;
  file_ = filenameCallback_(*this);
  dispatch([this](IMediaTargetListener& l) { l.onAdvanceDocument(*this); });
  dispatch([this](IMediaTargetListener& l) { l.onExpectedDocumentCount(*this); });
  // Comes after the events, so with several maxima the listeners still see the previous document's
  // value.
  stackDescriptor_->doUpdateMaximumNumberOfPages();
  return *this;
}

GenericMediaTarget& GenericMediaTarget::doBeginDocument() {
  Validate::isFalse(inDocument_, "inDocument");
  Validate::isFalse(inPage_, "inPage");
  pageCount_ = 0;
  inDocument_ = true;
  dispatch([this](IMediaTargetListener& l) { l.onBeginDocument(*this); });
  return *this;
}

GenericMediaTarget& GenericMediaTarget::doAdvancePageCount() {
  ++pageCount_;
  dispatch([this](IMediaTargetListener& l) { l.onAdvancePageCount(*this); });
  return *this;
}

GenericMediaTarget& GenericMediaTarget::doBeginPage() {
  Validate::isTrue(inDocument_, "inDocument");
  Validate::isFalse(inPage_, "inPage");
  blockCount_ = 0;
  inPage_ = true;
  dispatch([this](IMediaTargetListener& l) { l.onBeginPage(*this); });
  return *this;
}

GenericMediaTarget& GenericMediaTarget::doPlaceBlock(const std::shared_ptr<IMediaSource>& source) {
  updateBlocks();
  ++blockCount_;
  // An invalid source uses up its slot but raises no event.
  if (source->isValid()) {
    ++placedCount_;
    dispatch([this, &source](IMediaTargetListener& l) { l.onPlaceBlock(*this, *source); });
  }
  return *this;
}

GenericMediaTarget& GenericMediaTarget::doEndPage() {
  if (automagicPagination_ && !inDocument_) return *this;
  Validate::isTrue(inDocument_, "inDocument");
  Validate::isTrue(inPage_, "inPage");
  dispatch([this](IMediaTargetListener& l) { l.onEndPage(*this); });
  // Cleared before updatePages, because the doEndDocument it may call refuses to run inside a
  // page.
  inPage_ = false;
  updatePages();
  return *this;
}

GenericMediaTarget& GenericMediaTarget::doEndDocument() {
  // The page limit may already have ended the document, which leaves nothing to do for the
  // caller's own call.
  if (automagicPagination_ && !inDocument_) return *this;
  Validate::isTrue(inDocument_, "inDocument");
  Validate::isFalse(inPage_, "inPage");
  inDocument_ = false;
  dispatch([this](IMediaTargetListener& l) { l.onEndDocument(*this); });
  return *this;
}

GenericMediaTarget& GenericMediaTarget::setStackDescriptor(
    std::shared_ptr<StackDescriptor> descriptor) {
  stackDescriptor_ = std::move(descriptor);
  placedCount_ = 0;
  return *this;
}

void GenericMediaTarget::updateBlocks() {
  const int slots = stackDescriptor_->getPageDescriptor().getNumberOfMediaSlots();
  // The count does not yet include the block being placed: with 2 slots, the third block arrives
  // here at count 2.
  if (blockCount_ >= slots) {
    if (!automagicPagination_) {
      throw StackerException("Number of blocks is now " + intToText(blockCount_) +
                             " but must be less than " + intToText(slots) + " (range is [0..." +
                             intToText(blockCount_ - 1) + "])");
    }
    if (inPage_) doEndPage();
  }
  if (automagicPagination_) {
    // Asked after the full page was ended, since that may have ended the document too. doBeginPage
    // then sets the block count back to 0.
    if (!inDocument_) {
      doAdvanceDocument();
      doBeginDocument();
    }
    if (!inPage_) {
      doAdvancePageCount();
      doBeginPage();
    }
  }
}

void GenericMediaTarget::updatePages() {
  ++inUpdatePages_;
  // Only the outermost call checks the limit; a doEndPage called from within would pass straight
  // through.
  if (inUpdatePages_ == 1) {
    const int maximum = stackDescriptor_->getMaximumNumberOfPages();
    const int variation = stackDescriptor_->getStackVariation();
    const int limit = maximum + variation;
    // With maximum 3 and variation 1, automagic pagination ends the document after page 4.
    // Otherwise page 4 is accepted and ending page 5 throws.
    if (pageCount_ >= limit) {
      if (automagicPagination_) {
        if (inPage_) doEndPage();
        if (inDocument_ && maximum > 0) doEndDocument();
      } else if (pageCount_ > limit) {
        --inUpdatePages_;
        throw StackerException("Number of pages is now " + intToText(pageCount_) +
                               " but must be less than " + intToText(maximum) + "+" +
                               intToText(variation));
      }
    }
  }
  --inUpdatePages_;
}

std::string GenericMediaTarget::toString() const {
  return "MediaTarget [filenameCallback=" + std::string(filenameCallback_ ? "Closure" : "null") +
         ", expectedDocumentCount=" + intToText(expectedDocumentCount_) +
         ", documentCount=" + intToText(documentCount_) + ", pageCount=" + intToText(pageCount_) +
         ", blockCount=" + intToText(blockCount_) + ", file=" + file_.string() + "]";
}
