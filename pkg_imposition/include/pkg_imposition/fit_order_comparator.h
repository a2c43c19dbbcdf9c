#pragma once

#include "pkg_imposition/fit_box.h"

// Orders fit boxes by fit order, ascending.
class FitOrderComparator {
 public:
  static int compare(const FitBox& a, const FitBox& b) { return a.compareTo(b); }
  bool operator()(const FitBox& a, const FitBox& b) const { return compare(a, b) < 0; }
};
