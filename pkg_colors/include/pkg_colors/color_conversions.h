#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pkg_colors/hsl.h"
#include "pkg_colors/rgb.h"

// Conversions between the colour models. Every result is opaque (alpha 255),
// whatever the input's alpha.
HSL RGB2HSL(const RGB& rgb);
RGB HSL2RGB(const HSL& hsl);

// Moves the lightness down or up by amount / 255, kept within 0..1.
RGB darken(const RGB& rgb, std::int64_t amount);
RGB lighten(const RGB& rgb, std::int64_t amount);

// Reads a hex code ("FF8000", "#ff8000", "0xFF8000"; the last six digits
// count) or the word "null" (opaque black). A code that is not six digits long
// after shortening is logged on the "Colors" logger and read as far as it
// goes; fewer than four digits throw std::out_of_range.
RGB HEX2RGB(std::string_view text);

// The text that HEX2RGB reads: "transparent" in any letter case gives
// "transparent"; otherwise the upper-case text after its first "#", of which
// the last six characters.
std::string shortHex(std::string_view text);
