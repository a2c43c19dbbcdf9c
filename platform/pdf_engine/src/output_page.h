// One page of the output document while it is being written.
#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "content_stream.h"
#include "graphics_state.h"
#include "page_resources.h"

namespace pdfengine {

enum class PageBox { Media, Crop, Bleed, Trim, Art };

// A placed object's rectangle recorded under a name (matchbox option) for
// info_matchbox; corners counter-clockwise from the lower left, in the page's
// default coordinates (info_matchbox answers in the current user space).
struct Matchbox {
  std::string name;
  std::array<Point, 4> corners{};
};
constexpr PageBox kAllBoxes[] = {PageBox::Media, PageBox::Crop, PageBox::Bleed, PageBox::Trim,
                                 PageBox::Art};
const char* boxKey(PageBox box);  // "/MediaBox", ...

class OutputPage {
 public:
  OutputPage(double width, double height, bool topdown);

  ContentStream& content() { return content_; }
  PageResources& resources() { return resources_; }

  bool topdown() const { return topdown_; }
  double height() const { return boxes_.at(PageBox::Media).height(); }
  const std::map<PageBox, Rect>& boxes() const { return boxes_; }
  void setBox(PageBox box, const Rect& rect) { boxes_[box] = rect; }
  void removeBox(PageBox box) { boxes_.erase(box); }

  GraphicsState& state() { return stack_.back(); }
  void save();
  void restore();  // throws when nothing was saved
  size_t saveDepth() const { return stack_.size() - 1; }

  // The matrix that makes a placed object stand upright at (x, y) in user
  // coordinates: its local origin is its visual lower-left corner. On a
  // top-down page the object still extends towards smaller y.
  Matrix uprightAt(double x, double y) const;

  // Path under construction (moveto..., painted by stroke/fill/clip).
  bool pathOpen = false;
  Point pathStart;
  Point currentPoint;

  // Layer opened by begin_layer and not yet ended.
  bool layerOpen = false;

  std::vector<QPDFObjectHandle> annotations;
  std::vector<Matchbox> matchboxes;

 private:
  ContentStream content_;
  PageResources resources_;
  bool topdown_;
  std::map<PageBox, Rect> boxes_;
  std::vector<GraphicsState> stack_;
};

}  // namespace pdfengine
