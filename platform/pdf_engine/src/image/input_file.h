// Reading an image or graphics file whole, within a size limit.
#pragma once

#include <string>

namespace pdfengine {

// The bytes of the regular file at `path`. Throws EngineError naming `shown`
// when it cannot be opened or read ("Couldn't open <kind> file …") or is
// larger than `maxBytes` ("<Kind> file '…' is too large (N bytes)"); `kind`
// is "image" or "SVG".
std::string readInputFile(const std::string& path, const std::string& shown,
                          const std::string& kind, long long maxBytes);

}  // namespace pdfengine
