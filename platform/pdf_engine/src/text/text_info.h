#pragma once

#include <string>

#include "font_table.h"

namespace pdfengine {
class Engine;
}

namespace pdfengine::text {

// info_font: metrics in units of the font size (times the fontsize option
// when given), flags as 0/1, texts as string indexes for get_string.
double infoFont(Engine& engine, const LoadedFont& font, const std::string& keyword,
                const std::string& options);

// info_textflow: facts of the text flow's last fit.
double infoTextflow(Engine& engine, int textflow, const std::string& keyword);

}  // namespace pdfengine::text
