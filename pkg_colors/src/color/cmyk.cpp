/*
 * Prints, orders, compares and hashes CMYK colours. The text forms build on one another: toString
 * wraps toValues, toPdflib lower-cases toString and toPdflibRaw strips the punctuation from
 * toPdflib, so a change to the first shows in all. Ordering takes the components unrounded, while
 * equality and hashing take them through toSixPlaces.
 */
#include "pkg_colors/cmyk.h"

#include <pkg_core/number_text.h>
#include <pkg_core/string_extension.h>

#include "hash_combine.h"
#include "six_places.h"

std::string CmykComponent::toText() const {
  return integer_ ? intToText(integerValue_) : doubleToText(realValue_);
}

std::string CMYK::toValues() const {
  return cyan_.toText() + ", " + magenta_.toText() + ", " + yellow_.toText() + ", " +
         black_.toText();
}

std::string CMYK::toString() const {
  return "CMYK(" + toValues() + ")";
}

std::string CMYK::toPdflib() const {
  return StringExtension::toLowerCase(toString());
}

std::string CMYK::toPdflibRaw() const {
  std::string raw;
  for (char c : toPdflib()) {
    // The commas already have a space after them, so "cmyk(1, 0.5, 0, 0)" has doubled gaps in raw
    // until trimAll.
    if (c == '(' || c == ',')
      raw += ' ';
    else if (c != ')')
      raw += c;
  }
  return StringExtension::trimAll(raw);
}

int CMYK::compareTo(const CMYK& other) const {
  if (int c = compareReals(cyan_.value(), other.cyan_.value())) return c;
  if (int c = compareReals(magenta_.value(), other.magenta_.value())) return c;
  if (int c = compareReals(yellow_.value(), other.yellow_.value())) return c;
  if (int c = compareReals(black_.value(), other.black_.value())) return c;
  return alpha_ < other.alpha_ ? -1 : (alpha_ > other.alpha_ ? 1 : 0);
}

bool CMYK::operator==(const CMYK& other) const {
  // Whether a component was given as an integer plays no part: 1 and 1.0 are equal although they
  // print differently.
  return toSixPlaces(cyan_.value()) == toSixPlaces(other.cyan_.value()) &&
         toSixPlaces(magenta_.value()) == toSixPlaces(other.magenta_.value()) &&
         toSixPlaces(yellow_.value()) == toSixPlaces(other.yellow_.value()) &&
         toSixPlaces(black_.value()) == toSixPlaces(other.black_.value()) && alpha_ == other.alpha_;
}

std::size_t CMYK::hashCode() const {
  // Must round as operator== does, or equal colours could hash differently.
  return hashValues("CMYK", toSixPlaces(cyan_.value()), toSixPlaces(magenta_.value()),
                    toSixPlaces(yellow_.value()), toSixPlaces(black_.value()), alpha_);
}
