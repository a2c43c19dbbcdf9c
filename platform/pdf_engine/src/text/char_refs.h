#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pdfengine::text {

// Decodes one character reference at the start of `text` ("&#233;",
// "&#xE9;", "&eacute;"). Answers the code point and sets `length` to the
// characters consumed; nullopt when the text does not start with a complete,
// known reference (the "&" then stands for itself).
std::optional<char32_t> decodeCharRef(std::u32string_view text, size_t& length);

}  // namespace pdfengine::text
