/*
 * Makes border decorations and writes them out as CSS declarations, without a selector or braces.
 * The radius takes effect only at flagged corners: allRound flags all four, while all leaves the
 * flags at their defaults.
 */
#include "pkg_widgets/kiv_border_decoration.h"

#include <cmath>

#include "pkg_core/number_text.h"
#include "pkg_themes/kiv_theme_css.h"

KivBorderDecoration KivBorderDecoration::all(KivColor fill, KivColor border, double radius) {
  KivBorderDecoration decoration;
  decoration.fill = fill;
  decoration.border = border;
  decoration.radius = radius;
  return decoration;
}

KivBorderDecoration KivBorderDecoration::allRound(KivColor border, KivColor background,
                                                  double radius, double borderWidth) {
  KivBorderDecoration decoration = all(background, border, radius);
  decoration.borderWidth = borderWidth;
  decoration.topLeft = decoration.topRight = decoration.bottomLeft = decoration.bottomRight = true;
  return decoration;
}

std::string KivBorderDecoration::css() const {
  auto px = [](double value) { return doubleToText(value) + "px"; };
  // A radius of 0 rounds nothing; any other (not-a-number included) rounds
  // the flagged corners.
  const bool rounds = std::isnan(radius) || radius != 0;
  // CSS has no not-a-number length, so 0 is written instead.
  const double r = std::isnan(radius) ? 0 : radius;
  auto corner = [&](bool flagged) { return px(rounds && flagged ? r : 0); };
  // CSS takes the corners clockwise from the top left, hence bottomRight before bottomLeft. A
  // radius of 8 with only topLeft flagged gives 8, 0, 0, 0.
  std::string text = "background-color: " + kivCssColor(fill) + "; border: " + px(borderWidth) +
                     " solid " + kivCssColor(border) + "; border-radius: " + corner(topLeft) + " " +
                     corner(topRight) + " " + corner(bottomRight) + " " + corner(bottomLeft) + ";";
  if (shadow) {
    // The shadow drops 3 pixels when all four corners are flagged; otherwise it lies centred
    // behind the box.
    const bool allCorners = topLeft && topRight && bottomLeft && bottomRight;
    // The toolkit's medium grey at 80 %, blur 13, spread 5.
    text += std::string(" box-shadow: 0 ") + (allCorners ? "3px" : "0px") + " 13px 5px " +
            kivCssColor(KivColor(0xFF9E9E9E).withAlpha(204)) + ";";
  }
  return text;
}
