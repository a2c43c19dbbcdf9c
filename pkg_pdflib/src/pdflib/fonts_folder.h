#pragma once
#include <string>
// The fonts folder of the well-known directories.
std::string fontsFolder();
