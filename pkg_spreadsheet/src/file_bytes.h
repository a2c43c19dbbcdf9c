#pragma once

#include <filesystem>
#include <string>

// The whole content of a file; a file that cannot be read fails with a message naming it.
std::string readFileBytes(const std::filesystem::path& file);
