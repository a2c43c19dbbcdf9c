#pragma once

#include <regex>

// "Pakket " and capitals: the name of an optimised package in a text.
const std::regex& reOptimizedPakket();
