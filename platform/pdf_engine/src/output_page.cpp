/*
 * Keeps one page's boxes and its stack of graphics states. The constructor pushes the first state
 * and restore refuses to pop it, so state() can take the top without a check.
 */
#include "output_page.h"

#include "engine_error.h"

namespace pdfengine {

const char* boxKey(PageBox box) {
  switch (box) {
    case PageBox::Media:
      return "/MediaBox";
    case PageBox::Crop:
      return "/CropBox";
    case PageBox::Bleed:
      return "/BleedBox";
    case PageBox::Trim:
      return "/TrimBox";
    case PageBox::Art:
      return "/ArtBox";
  }
  return "/MediaBox";
}

OutputPage::OutputPage(double width, double height, bool topdown) : topdown_(topdown) {
  boxes_[PageBox::Media] = Rect{0, 0, width, height};
  stack_.emplace_back();
}

void OutputPage::save() {
  stack_.push_back(stack_.back());
}

void OutputPage::restore() {
  if (stack_.size() <= 1) throw EngineError(kErrScope, "restore without matching save");
  stack_.pop_back();
}

// On a top-down page the local point (0, 10) lands at (x, y - 10).
Matrix OutputPage::uprightAt(double x, double y) const {
  return topdown_ ? Matrix{1, 0, 0, -1, x, y} : Matrix::translation(x, y);
}

}  // namespace pdfengine
