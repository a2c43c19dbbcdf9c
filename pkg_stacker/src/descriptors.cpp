/*
 * Builds page and stack descriptors and moves the page maximum along as documents advance. Once a
 * maximum is fixed it hides the list, so the stack computation and the target's page limit read
 * the value in force through one getter.
 */
#include "pkg_core/string_extension.h"
#include "pkg_stacker/page_descriptor.h"
#include "pkg_stacker/stack_descriptor.h"
#include "pkg_stacker/validate.h"

void Validate::notBlank(const std::string& text, const std::string& message) {
  if (StringExtension::trim(text).empty()) throw StackerException(message);
}

PageDescriptor PageDescriptor::Builder::build() const {
  const int slots = slots_.value_or(0);
  Validate::isTrue(slots > 0, "Can not place anything on a page without media slots");
  return PageDescriptor(slots);
}

std::shared_ptr<StackDescriptor> StackDescriptor::Builder::build() const {
  Validate::isTrue(pageDescriptor_.has_value(), "A stack descriptor must have a page descriptor");
  // Unset values fail as well, because the builder starts with a maximum of 0 and a variation of
  // -1.
  Validate::isTrue(!maxima_.empty() && maxima_.front() > 0,
                   "Can not create pages when the maximum allowed page count is zero");
  Validate::isTrue(variation_ >= 0,
                   "Can not have a negative variation (stacks can only grow, not shrink)");
  return std::shared_ptr<StackDescriptor>(
      new StackDescriptor(*pageDescriptor_, maxima_, variation_));
}

int StackDescriptor::getMaximumNumberOfPages() const {
  return fixedNumberOfPages_ != -1 ? fixedNumberOfPages_ : maxima_.front();
}

void StackDescriptor::fixFirstMaximum() {
  fixedNumberOfPages_ = maxima_.front();
}

// With {3, 2} the first call fixes 3 and the second fixes 2; the list is then empty and later
// calls keep 2.
bool StackDescriptor::doUpdateMaximumNumberOfPages() {
  if (hadArray_ && !maxima_.empty()) {
    fixedNumberOfPages_ = maxima_.front();
    maxima_.erase(maxima_.begin());
  }
  return hadArray_;
}
