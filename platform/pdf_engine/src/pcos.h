// pCOS paths over an imported document:
//   [prefix:]path   prefix "type:" (the type word) or "length:" (entries)
//   length:pages, pages[i]/width, pages[i]/height, pages[i]/<page key>
//     (MediaBox, CropBox, Rotate and Resources inherited through the page
//     tree, the other boxes too when an ancestor carries them)
//   pages[i]/blocks[j]/<key>  the page's blocks ("rect" answers /Rect)
//   pages[i]/annots[k]/<key>
//   /<trailer key>/...   e.g. /Info/Title, /Root/Pages
//   <dict>[i]   the i-th entry's value, <dict>[i].key its key
#pragma once

#include <string>

#include "imported.h"

namespace pdfengine {

double pcosNumber(const ImportedDocument& document, const std::string& path);
std::string pcosString(const ImportedDocument& document, const std::string& path);

}  // namespace pdfengine
