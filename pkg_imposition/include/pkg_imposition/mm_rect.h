#pragma once

#include "pkg_core/pdf_rect.h"

// A rectangle on the press sheet in millimetres: lower-left corner (x, y),
// with y growing upwards from the sheet's lower edge.
struct MmRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  double right() const { return x + width; }
  double top() const { return y + height; }
  // The same rectangle in PDF points, as the engine takes page boxes.
  PdfRect toPoints() const;

  friend bool operator==(const MmRect&, const MmRect&) = default;
};
