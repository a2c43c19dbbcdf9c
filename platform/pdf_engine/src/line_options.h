// The line options shared by set_graphics_option, draw_path and
// create_gstate, read once and written either as content-stream operators or
// as graphics-state dictionary entries.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "option_list.h"

namespace pdfengine {

struct LineOptions {
  std::optional<double> width;
  std::optional<int> cap;   // 0 butt, 1 round, 2 projecting
  std::optional<int> join;  // 0 miter, 1 round, 2 bevel
  std::optional<double> miterLimit;
  bool dashed = false;  // dasharray or dashphase given
  std::vector<double> dashes;
  double dashPhase = 0;

  // The dash pattern as PDF text: "[3 2] 0" (an all-zero array is solid).
  std::string dashText() const;
};

LineOptions readLineOptions(const OptionList& options);

}  // namespace pdfengine
