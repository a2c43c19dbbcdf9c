#pragma once

#include <array>
#include <string>
#include <string_view>

#include "pkg_colors/color_table.h"

// The six colour tables. Each thread of control builds its own on first use,
// from data compiled into the program.
const ColorTable& p_named();
const ColorTable& p_guide_coated();
const ColorTable& p_guide_uncoated();
const ColorTable& p_cmyk_coated();
const ColorTable& p_cmyk_uncoated();
const ColorTable& p_ral();

// The six tables in lookup order: named colours, guide colour book coated and
// uncoated, process colour book coated and uncoated, RAL colours. The first
// use builds all six, in this order.
const std::array<const ColorTable*, 6>& aCOLORS();

// The first table in lookup order whose name map holds the name exactly
// (letter case included, no trimming); nullptr when none does.
const ColorTable* name2table(std::string_view name);

// The hex value of the name from the table that name2table finds; the empty
// text when no table holds the name.
std::string name2hex(std::string_view name);

// Builds the six tables and brings every entry's hex value to upper case.
// The name maps keep the texts they were built with.
void colorsInit();
