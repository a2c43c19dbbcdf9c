// Fitting an object into a box (fit_pdi_page, block filling; images and text
// flows use the same rules): fitmethod, position, orientate, scale, boxsize.
#pragma once

#include <optional>
#include <string>

#include "geometry.h"
#include "option_list.h"

namespace pdfengine {

struct FitOptions {
  std::optional<std::pair<double, double>> boxsize;
  std::string fitmethod = "nofit";  // nofit clip meet slice entire auto
  double positionX = 0;             // percent of the free space
  double positionY = 0;
  int orientate = 0;  // degrees counter-clockwise: 0, 90 (west), 180, 270 (east)
  double scaleX = 1;
  double scaleY = 1;

  // Reads boxsize, fitmethod, position, orientate and scale from options
  // present in `options`; absent keys keep the current values.
  void read(const OptionList& options);
};

struct FitResult {
  // Maps the object's own space (origin at its lower-left corner, natural
  // size) to the space whose origin is the reference point.
  Matrix objectToReference;
  bool clip = false;
  Rect clipRect;     // in reference space, when clip
  double width = 0;  // size of the placed object (or of the box, if given)
  double height = 0;
  double scaleX = 1;
  double scaleY = 1;
};

FitResult fitObject(double width, double height, const FitOptions& options);

}  // namespace pdfengine
