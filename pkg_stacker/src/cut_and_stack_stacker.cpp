/*
 * Arranges media items into stacks of pages, then plays those stacks into a media target. The
 * builder can split sources into single pages, and it ties stacker and target to one shared stack
 * descriptor. run() checks the sources, chooses a stack height, deals the items out, drives the
 * target page by page and finally compares the target's placed count with the number of items. A
 * stacker runs once.
 */
#include "pkg_stacker/cut_and_stack_stacker.h"

#include <cmath>

#include "pkg_core/kiv_logger.h"
#include "pkg_core/number_text.h"
#include "pkg_stacker/validate.h"

namespace {

Logger& stackerLogger() {
  return Logger::get("CutAndStackStacker");
}

std::string integerText(double value) {
  return intToText(static_cast<std::int64_t>(value));
}

}  // namespace

// Replaces each source by one copy per page, taken after seeking, so each copy keeps its own
// index: sources of 3, 0 and 1 pages become four. Originals that have pages are changed too; they
// stay at their last page, marked as flattened.
CutAndStackStacker::Builder& CutAndStackStacker::Builder::doFlattenMediaSources() {
  MediaSourceList flattened;
  for (const auto& source : mediaSources_) {
    for (int index : source->getRange()) {
      source->doSeekTo(index);
      source->setFlattened(true);
      flattened.push_back(source->copy());
    }
  }
  mediaSources_ = std::move(flattened);
  for (const auto& source : mediaSources_) {
    if (source->isNotValid()) {
      source->doSeekTo(source->getCount() - 1);
      source->setFlattened(true);
    }
  }
  return *this;
}

std::unique_ptr<CutAndStackStacker> CutAndStackStacker::Builder::build() {
  Validate::notEmpty(mediaSources_, "The stacker needs one or more media sources");
  Validate::notNull(mediaTarget_,
                    "The stacker needs a media target to be able to output something");
  Validate::notNull(stackDescriptor_, "A stacker without a stack descriptor is useless");
  // Compares pointers, not values: the maximum changes as documents advance, and both sides must
  // see that change.
  Validate::isTrue(mediaTarget_->stackDescriptor() == stackDescriptor_,
                   "Stack descriptors must be the same");
  auto stacker = std::unique_ptr<CutAndStackStacker>(
      new CutAndStackStacker(mediaSources_, mediaTarget_, stackDescriptor_));
  // The target already holds this descriptor; the call matters because it sets the placed count
  // back to zero.
  mediaTarget_->setStackDescriptor(stackDescriptor_);
  return stacker;
}

CutAndStackStacker& CutAndStackStacker::run() {
  Validate::isFalse(hasRun_, "CutAndStackStacker instances cannot be run more than once");
  // Set before the checks, so a run that fails on its sources cannot be repeated either.
  hasRun_ = true;
  checkMediaSources();
  for (auto* listener : listeners_) listener->onStackerStarted();
  try {
    const int expected = static_cast<int>(mediaSources_.size());
    if (stackDescriptor_->hadArrayOfMaximumNumberOfPagesSupplied()) {
      stackDescriptor_->fixFirstMaximum();
    }
    computeStacks();
    driveTarget();
    checkAllSourcesProcessed(expected);
  } catch (...) {
    // Ready follows failed, and it also ends a successful run. A failure in checkMediaSources
    // happens before onStackerStarted and reaches no listener.
    for (auto* listener : listeners_) listener->onStackerFailed();
    for (auto* listener : listeners_) listener->onStackerReady();
    throw;
  }
  for (auto* listener : listeners_) listener->onStackerReady();
  return *this;
}

void CutAndStackStacker::checkMediaSources() {
  for (const auto& source : mediaSources_) {
    if (source->getCount() > 1 && !source->isFlattened()) {
      throw StackerException("CutAndStackStacker needs a flattened media source");
    }
  }
}

void CutAndStackStacker::computeStacks() {
  Logger& logger = stackerLogger();
  const double n = static_cast<double>(mediaSources_.size());
  const double slots = stackDescriptor_->getPageDescriptor().getNumberOfMediaSlots();
  double height = stackDescriptor_->getMaximumNumberOfPages();
  const int variation = stackDescriptor_->getStackVariation();
  double perStack = 0, fullStacks = 0, rest = 0, partialPages = 0;

  // Tries heights from the maximum upwards, by at most the variation, to take a small remainder
  // into the full stacks. With 14 items, 2 slots, maximum 3 and variation 2, height 3 leaves 2
  // items on 1 page; height 4 leaves 6 items on 3 pages, which is more than the variation, so 4
  // stays.
  for (int i = 0; i <= variation; ++i) {
    perStack = height * slots;
    fullStacks = std::floor(n / perStack);
    rest = std::fmod(n, perStack);
    partialPages = std::ceil(rest / slots);
    if (rest < 0) rest = 0;
    if (partialPages < 0) partialPages = 0;
    if (partialPages == 0) {
      logger.info("*");
      break;
    }
    if (static_cast<std::int64_t>(partialPages) == static_cast<std::int64_t>(height)) {
      logger.info("**");
      break;
    }
    // With more leftover pages than the variation the height is kept, and the remaining rounds
    // repeat the same result.
    if (partialPages > variation) {
      logger.info("***");
    } else if (variation > 0 && i < variation) {
      logger.info("+");
      // The last round never gets here: a growth without another round would leave perStack and
      // fullStacks computed for the old height.
      height += 1;
    }
  }

  logger.info("Total number of media items: " + integerText(n));
  logger.info("Number of items in full stacks: " + integerText(fullStacks * perStack));
  logger.info("Number of items in partial stack: " + integerText(n - fullStacks * perStack));
  logger.info("Optimal stack height: " + integerText(height));
  logger.info("Number of blocks in each full stack: " + integerText(perStack));
  logger.info("Number of full stacks: " + integerText(fullStacks));
  logger.info("Number of pages in partial stack: " + integerText(partialPages));
  logger.info("Number of blocks in partial stack: " + integerText(rest));
  logger.info(".");

  const auto emptyStack = [&](std::size_t pages) {
    Stack stack;
    stack.pages.assign(
        pages,
        StackPage{std::vector<std::shared_ptr<IMediaSource>>(static_cast<std::size_t>(slots))});
    return stack;
  };
  stacks_.clear();
  for (std::int64_t s = 0; s < static_cast<std::int64_t>(fullStacks); ++s) {
    stacks_.push_back(emptyStack(static_cast<std::size_t>(height)));
  }
  // Rounded up to whole pages, so places at the end may stay null: 11 items at 2 slots and height
  // 3 leave one of the second stack's six places empty.
  if (partialPages > 0) stacks_.push_back(emptyStack(static_cast<std::size_t>(partialPages)));

  // Down the pages in one slot, then down the pages in the next slot; a
  // stack is full before the next begins.
  std::size_t stack = 0, page = 0, slot = 0;
  for (const auto& source : mediaSources_) {
    if (stack >= stacks_.size()) {
      const std::string failure = "No stack left for media item " + source->toString();
      logger.info(failure);
      throw StackerException(failure);
    }
    stacks_[stack].pages[page].blocks[slot] = source;
    if (++page == stacks_[stack].pages.size()) {
      page = 0;
      if (++slot == stacks_[stack].pages[page].blocks.size()) {
        slot = 0;
        ++stack;
      }
    }
  }
}

void CutAndStackStacker::driveTarget() {
  for (const auto& stack : stacks_) {
    for (const auto& page : stack.pages) {
      // Asked for each page, not each stack: under automagic pagination doEndPage may have closed
      // the document at its page limit, and the stack then continues in a new one.
      if (!mediaTarget_->inDocument()) {
        mediaTarget_->doAdvanceDocument();
        mediaTarget_->doBeginDocument();
      }
      mediaTarget_->doAdvancePageCount();
      mediaTarget_->doBeginPage();
      for (const auto& block : page.blocks) {
        if (block) mediaTarget_->doPlaceBlock(block);
      }
      mediaTarget_->doEndPage();
    }
    mediaTarget_->doEndDocument();
  }
}

// An invalid source takes a slot without being counted as placed, so it shows up here as a
// shortfall.
void CutAndStackStacker::checkAllSourcesProcessed(int expected) {
  const int placed = mediaTarget_->placedCount();
  Validate::isTrue(placed == expected, "Not all media source items were processed: expected " +
                                           intToText(expected) + " but placed " +
                                           intToText(placed));
}
