#pragma once

#include <string>

// How a token that reads a file turns its `filename` into the name it looks
// up, before the name is cleaned: a leading "." stands for the run's base
// path, and the tokens that read PDF files give a name without an extension
// the extension ".pdf".

// The name with its leading "." replaced by `basepath` (not when the base
// path is empty); a "/" that would double at the seam is dropped, so
// "./art/a.pdf" under "/jobs/x/" or "/jobs/x" gives "/jobs/x/art/a.pdf".
std::string tokenNameWithBasePath(const std::string& filename, const std::string& basepath);

// The name with a PDF extension: unchanged when it ends with ".pdf" in any
// letter case, else with ".pdf" appended ("cover" and "v1.2/cover" give
// "cover.pdf" and "v1.2/cover.pdf").
std::string tokenNameWithPdfExtension(const std::string& name);
