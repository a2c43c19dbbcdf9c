#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "pkg_stacker/page_descriptor.h"

// How high the stacks are: the maximum number of pages of a stack (or, with
// several values, of each successive output document) and by how many pages
// a stack may grow beyond it. Shared by the stacker and its media target.
class StackDescriptor {
 public:
  class Builder {
   public:
    Builder& setMaximumNumberOfPages(std::vector<int> maxima) {
      maxima_ = std::move(maxima);
      return *this;
    }
    Builder& setPageDescriptor(PageDescriptor descriptor) {
      pageDescriptor_ = descriptor;
      return *this;
    }
    Builder& setStackVariation(int variation) {
      variation_ = variation;
      return *this;
    }
    // Stacks never get begin or end pages, are never split on chunks and
    // are never printed double-sided: these settings are accepted and have
    // no effect.
    Builder& setAddStackBeginPage(bool) { return *this; }
    Builder& setAddStackEndPage(bool) { return *this; }
    Builder& setSplitOnChunks(bool) { return *this; }
    Builder& setDoubleSided(bool) { return *this; }
    std::shared_ptr<StackDescriptor> build() const;

   private:
    std::vector<int> maxima_{0};
    int variation_ = -1;
    std::optional<PageDescriptor> pageDescriptor_;
  };

  static Builder builder() { return {}; }

  const PageDescriptor& getPageDescriptor() const { return pageDescriptor_; }
  // The maximum in force: a fixed one once a document took it from the list,
  // else the list's first value.
  int getMaximumNumberOfPages() const;
  std::vector<int> getMaximumNumberOfPagesList() const { return maxima_; }
  int getStackVariation() const { return variation_; }
  bool getDoubleSided() const { return false; }
  bool hadArrayOfMaximumNumberOfPagesSupplied() const { return hadArray_; }

  // Fixes the maximum of the stack computation to the list's first value.
  void fixFirstMaximum();
  // Called as the media target advances to a new document: with several
  // maxima, the next one takes effect. Answers whether a list was supplied.
  bool doUpdateMaximumNumberOfPages();

 private:
  StackDescriptor(PageDescriptor pageDescriptor, std::vector<int> maxima, int variation)
      : pageDescriptor_(pageDescriptor),
        maxima_(std::move(maxima)),
        variation_(variation),
        hadArray_(maxima_.size() > 1) {}

  PageDescriptor pageDescriptor_;
  std::vector<int> maxima_;
  int variation_;
  int fixedNumberOfPages_ = -1;
  bool hadArray_;
};
