/*
 * Prints, orders, compares and hashes HSL colours. Ordering takes the components unrounded, while
 * equality and hashing both take them through toSixPlaces.
 */
#include "pkg_colors/hsl.h"

#include <pkg_core/number_text.h>

#include "hash_combine.h"
#include "six_places.h"

std::string HSL::toValues() const {
  // The alpha is left out, so colours that differ only in alpha print alike.
  return doubleToText(hue_) + ", " + doubleToText(saturation_) + ", " + doubleToText(lightness_);
}

std::string HSL::toString() const {
  return "HSL(" + toValues() + ")";
}

int HSL::compareTo(const HSL& other) const {
  if (int c = compareReals(hue_, other.hue_)) return c;
  if (int c = compareReals(saturation_, other.saturation_)) return c;
  if (int c = compareReals(lightness_, other.lightness_)) return c;
  return alpha_ < other.alpha_ ? -1 : (alpha_ > other.alpha_ ? 1 : 0);
}

bool HSL::operator==(const HSL& other) const {
  // The hue is compared as stored, without wrapping: 0 and 360 are different colours here.
  return toSixPlaces(hue_) == toSixPlaces(other.hue_) &&
         toSixPlaces(saturation_) == toSixPlaces(other.saturation_) &&
         toSixPlaces(lightness_) == toSixPlaces(other.lightness_) && alpha_ == other.alpha_;
}

std::size_t HSL::hashCode() const {
  // Uses the same rounded values as operator==, which hashed containers depend on.
  return hashValues("HSL", toSixPlaces(hue_), toSixPlaces(saturation_), toSixPlaces(lightness_),
                    alpha_);
}
