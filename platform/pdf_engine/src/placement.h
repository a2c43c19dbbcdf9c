// Puts an imported page on the current output page.
#pragma once

#include <functional>

#include "engine.h"
#include "fitting.h"

namespace pdfengine {

struct PlaceRequest {
  double x = 0, y = 0;  // reference point in user coordinates
  FitOptions fit;
  bool adjustPage = false;
  bool cloneBoxes = false;
  // Maps the reference space into the page's user space; null for the usual
  // upright placement at (x, y).
  const Matrix* referenceToUser = nullptr;
};

// Places `page` and returns where it went.
Placement placeImportedPage(Engine& e, ImportedPage& page, const PlaceRequest& request);

// Places any object of the natural size `width` x `height`: `draw` appends
// the operators that show it in its own space (origin at its lower-left
// corner, natural size). The placement's pageToDefault maps that space to
// the page's default space. Handles fitting, clipping and adjustpage.
Placement placeObject(Engine& e, double width, double height, const PlaceRequest& request,
                      const std::function<void(ContentStream&)>& draw);

}  // namespace pdfengine
