#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The lines of a text file as UTF-8. A file that is not well-formed UTF-8 is
// read as Latin-1, every byte one character. Lines end at LF, CR LF or CR; a
// terminator at the end of the file opens no further line.
std::vector<std::string> readTextLines(const std::filesystem::path& file);
