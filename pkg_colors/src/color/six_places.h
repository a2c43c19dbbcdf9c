#pragma once

#include <cmath>

// A colour component as equality and hashing see it: rounded to six decimal
// places, halves away from zero. Negative zero counts as zero.
inline double toSixPlaces(double value) {
  return std::round(value * 1e6) / 1e6 + 0.0;
}

inline int compareReals(double a, double b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}
