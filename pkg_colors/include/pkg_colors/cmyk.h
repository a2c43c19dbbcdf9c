#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// One ink of a CMYK colour, 0..1. It keeps whether it was given as an integer
// or as a real, which decides how it prints: "1" or "0.5", "1.0".
class CmykComponent {
 public:
  template <std::integral T>
  CmykComponent(T value)
      : integer_(true), integerValue_(std::int64_t(value)), realValue_(double(value)) {}
  template <std::floating_point T>
  CmykComponent(T value) : integer_(false), integerValue_(0), realValue_(double(value)) {}

  bool isInteger() const { return integer_; }
  double value() const { return realValue_; }
  std::string toText() const;

 private:
  bool integer_;
  std::int64_t integerValue_;
  double realValue_;
};

// A colour of the four process inks, with an alpha (255 opaque).
class CMYK {
 public:
  CMYK(CmykComponent cyan, CmykComponent magenta, CmykComponent yellow, CmykComponent black,
       std::int64_t alpha = 255)
      : cyan_(cyan), magenta_(magenta), yellow_(yellow), black_(black), alpha_(alpha) {}

  const CmykComponent& cyan() const { return cyan_; }
  const CmykComponent& magenta() const { return magenta_; }
  const CmykComponent& yellow() const { return yellow_; }
  const CmykComponent& black() const { return black_; }
  std::int64_t alpha() const { return alpha_; }

  // "1, 0.5, 0, 0" and "CMYK(1, 0.5, 0, 0)".
  std::string toValues() const;
  std::string toString() const;
  // The document script's colour notation: "cmyk(1, 0.5, 0, 0)".
  std::string toPdflib() const;
  // A bare list for the engine's option lists: "cmyk 1 0.5 0 0".
  std::string toPdflibRaw() const;

  // Negative, zero or positive by cyan, magenta, yellow, black, then alpha.
  int compareTo(const CMYK& other) const;
  // Components are equal when they agree to six decimal places.
  bool operator==(const CMYK& other) const;
  std::size_t hashCode() const;

 private:
  CmykComponent cyan_;
  CmykComponent magenta_;
  CmykComponent yellow_;
  CmykComponent black_;
  std::int64_t alpha_;
};

template <>
struct std::hash<CMYK> {
  std::size_t operator()(const CMYK& color) const noexcept { return color.hashCode(); }
};
