#pragma once

#include <optional>
#include <string>
#include <vector>

class PdflibWrapper;

// The option texts of the players that place files on a page and of the
// resource players, built from values already evaluated.

// Tells the engine which outline file belongs to a font name: the parameter
// "fontoutline" below engine generation 10, the option from 10 on. Name and
// path are handed over as they are.
void setFontOutline(PdflibWrapper& wrapper, const std::string& fontName, const std::string& path);

// The style sheet of the texts of a Stylesheet's CDATA children: joined with
// one blank, tabs and line ends made blanks, trimmed and runs of white space
// made one blank. None when the joined text is empty.
std::optional<std::string> normalisedStylesheet(const std::vector<std::string>& texts);

// "boxsize={w h}", the box an object is fitted into.
std::string boxSizeOption(double width, double height);

// An image's fitting options: the given list (or "fitmethod=auto" when the
// token has none), a match box named `name` when the name is not empty, and
// the box size; trimmed.
std::string imageFitOptions(const std::optional<std::string>& options, const std::string& name,
                            double width, double height);

// A placed PDF page's options before evaluation: the token's options with
// the box size in front, unless they name a box size themselves.
std::string pdfPlacementOptions(const std::string& options, double width, double height);
