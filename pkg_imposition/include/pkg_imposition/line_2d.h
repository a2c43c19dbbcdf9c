#pragma once

// One crop-mark line in millimetres on the sheet. Marks at a box's edge are
// not extra; marks at an offset from the additional-lines settings are.
struct Line2D {
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  bool isExtra = false;

  friend bool operator==(const Line2D&, const Line2D&) = default;
};
