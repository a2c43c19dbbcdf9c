#pragma once

#include <string>

#include "pkg_themes/kiv_color.h"

// A box decoration as GTK style rules for one node: the fill, a border of
// one width on all four sides, the rounded corners and the kit's shadow.
struct KivBorderDecoration {
  KivColor fill = kKivTransparent;
  KivColor border = kKivBlack;
  double radius = 0;
  double borderWidth = 1;
  bool topLeft = false;
  bool topRight = false;
  bool bottomLeft = false;
  bool bottomRight = false;
  bool shadow = false;

  // The fill, border colour and corner radius, the named values at their
  // defaults.
  static KivBorderDecoration all(KivColor fill, KivColor border, double radius);
  // All four corners rounded (radius 10 unless given), no shadow.
  static KivBorderDecoration allRound(KivColor border, KivColor background = kKivTransparent,
                                      double radius = 10, double borderWidth = 1);

  // The declarations inside a rule: background, border, radius and shadow.
  std::string css() const;
};
