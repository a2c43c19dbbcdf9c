#pragma once

#include <cstdint>

// Colours in the hue-chroma-tone space of the third-generation design
// system: hue and chroma of the CAM16 colour appearance model under its
// default viewing conditions (an sRGB display in an average room), and tone,
// the CIE L* lightness. Colours are 32-bit ARGB values.
struct KivHct {
  double hue = 0;     // degrees, 0 to below 360
  double chroma = 0;  // 0 for greys; unbounded above
  double tone = 0;    // 0 (black) to 100 (white)

  static KivHct fromArgb(std::uint32_t argb);
  // The opaque sRGB colour of the given hue and tone whose chroma is nearest
  // to `chroma`: exactly it when the sRGB gamut holds such a colour, else the
  // most chromatic one of that hue and tone.
  static std::uint32_t solve(double hue, double chroma, double tone);
};

// The CAM16 appearance of a colour under the default viewing conditions.
struct KivCam16 {
  double hue = 0;
  double chroma = 0;
  double j = 0;  // lightness

  static KivCam16 fromArgb(std::uint32_t argb);
};

// CIE L* of a colour, and the grey of a given L*.
double kivLstarFromArgb(std::uint32_t argb);
std::uint32_t kivArgbFromLstar(double lstar);
