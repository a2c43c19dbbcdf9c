#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A colour of three 8-bit channels and an alpha (255 opaque, 0 transparent).
// Channels are stored as given; every reading clamps them to 0..255, so a
// colour stored as (300, -5, 10) reads, prints and compares as (255, 0, 10).
class RGB {
 public:
  RGB(std::int64_t red, std::int64_t green, std::int64_t blue, std::int64_t alpha = 255)
      : red_(red), green_(green), blue_(blue), alpha_(alpha) {}

  // The colour of a colour text: "transparent", a colour name, a hex code
  // ("#FF8000") or a triple such as "rgb(255, 128, 0)" or "rgb(50%, 90%, 100%)".
  // Throws std::out_of_range for a triple of two parts or a hex code of fewer
  // than four digits, and UnsupportedOperationError for a percentage that gives no integer
  // (not-a-number, infinite).
  static RGB fromString(std::string_view text);

  int red() const;
  int green() const;
  int blue() const;
  std::int64_t alpha() const { return alpha_; }

  // The grey of the colour, keeping its alpha.
  RGB monochrome() const;
  // Opaque white for a grey of 160 or less, opaque black otherwise.
  RGB mostContrastingBlackOrWhite() const;

  // "255, 128, 0" and "RGB(255, 128, 0)"; the alpha is not part of either.
  std::string toValues() const;
  std::string toString() const;

  // Negative, zero or positive by red, green, blue, then alpha.
  int compareTo(const RGB& other) const;
  bool operator==(const RGB& other) const;
  std::size_t hashCode() const;

 private:
  std::int64_t red_;
  std::int64_t green_;
  std::int64_t blue_;
  std::int64_t alpha_;
};

template <>
struct std::hash<RGB> {
  std::size_t operator()(const RGB& color) const noexcept { return color.hashCode(); }
};
