#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Reads an integer of the given base (10 or 16) as the colour texts write it:
// white space around it ignored, an optional "+" or "-", then digits of that
// base and nothing else; the value must fit 64 bits.
std::optional<std::int64_t> readInteger(std::string_view text, int base);
