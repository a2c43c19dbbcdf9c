#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// A colour as hue (degrees), saturation and lightness (both 0..1), with an
// alpha (255 opaque).
class HSL {
 public:
  HSL(double hue, double saturation, double lightness, std::int64_t alpha = 255)
      : hue_(hue), saturation_(saturation), lightness_(lightness), alpha_(alpha) {}

  double hue() const { return hue_; }
  double saturation() const { return saturation_; }
  double lightness() const { return lightness_; }
  std::int64_t alpha() const { return alpha_; }

  // "30.11764705882353, 1.0, 0.5" and "HSL(30.11764705882353, 1.0, 0.5)".
  std::string toValues() const;
  std::string toString() const;

  // Negative, zero or positive by hue, saturation, lightness, then alpha.
  int compareTo(const HSL& other) const;
  // Components are equal when they agree to six decimal places.
  bool operator==(const HSL& other) const;
  std::size_t hashCode() const;

 private:
  double hue_;
  double saturation_;
  double lightness_;
  std::int64_t alpha_;
};

template <>
struct std::hash<HSL> {
  std::size_t operator()(const HSL& color) const noexcept { return color.hashCode(); }
};
