// Puts an imported page on the current output page.
#pragma once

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

}  // namespace pdfengine
