#pragma once

#include <string>
#include <string_view>

namespace pdfengine::text {

// UTF-8 to code points; throws EngineError on malformed input.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

}  // namespace pdfengine::text
