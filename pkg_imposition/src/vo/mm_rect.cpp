/*
 * Converts a rectangle's two corners, not its size, to points.
 */
#include "pkg_imposition/mm_rect.h"

#include "pkg_core/double_extension.h"

PdfRect MmRect::toPoints() const {
  constexpr double k = DoubleExtension::kPointsPerMillimetre;
  return PdfRect(x * k, y * k, right() * k, top() * k);
}
