/*
 * Gives stacks and pages a short text form and lists the page indexes of a source.
 */
#include "pkg_stacker/stack.h"

#include "pkg_core/number_text.h"
#include "pkg_stacker/media_source.h"

std::string StackPage::toString() const {
  return "StackPage [blocks=" + intToText(static_cast<std::int64_t>(blocks.size())) + "]";
}

std::string Stack::toString() const {
  return "Stack [pages=" + intToText(static_cast<std::int64_t>(pages.size())) + "]";
}

// A count of 3 gives 0, 1, 2; a count of zero gives an empty list.
std::vector<int> IMediaSource::getRange() {
  std::vector<int> range;
  const int count = getCount();
  for (int i = 0; i < count; ++i) range.push_back(i);
  return range;
}
