/*
 * Declares the text-based function that makes a path absolute and normalised.
 */
#pragma once
#include <string>
std::string resolvedPath(const std::string& path);
