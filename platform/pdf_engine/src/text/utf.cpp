/*
 * Converts text between UTF-8 bytes and code points. Decoding is strict: it takes the sequence
 * length from the lead byte, gathers the continuation bytes and then tests the finished value, so
 * a caller gets the whole text or an EngineError, never a partial result. Encoding does no checks
 * and expects code points that are already valid.
 */
#include "utf.h"

#include "engine_error.h"

namespace pdfengine::text {

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
      cp = b0;
    } else if ((b0 & 0xE0) == 0xC0 && b0 >= 0xC2) {
      cp = b0 & 0x1F;
      extra = 1;
    } else if ((b0 & 0xF0) == 0xE0) {
      cp = b0 & 0x0F;
      extra = 2;
    } else if ((b0 & 0xF8) == 0xF0 && b0 <= 0xF4) {
      cp = b0 & 0x07;
      extra = 3;
    } else {
      throw EngineError(kErrArgument, "Text is not valid UTF-8");
    }
    // The last byte of a sequence sits at i + extra. For E2 82 at the end of the text, i + 2
    // equals the size, so it fails here before the loop below reads past the end.
    if (i + static_cast<size_t>(extra) >= text.size() && extra > 0) {
      throw EngineError(kErrArgument, "Text is not valid UTF-8 (cut off)");
    }
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      if ((b & 0xC0) != 0x80) throw EngineError(kErrArgument, "Text is not valid UTF-8");
      // Each continuation byte adds six bits: C3 9C starts as 0x03 and becomes 0x03 << 6 | 0x1C =
      // 0xDC.
      cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, surrogates and values above U+10FFFF. E0 80 AF would give 0x2F,
    // which is below 0x800. Overlong two-byte forms need no test, as C0 and C1 were refused as
    // lead bytes.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
      throw EngineError(kErrArgument, "Text is not valid UTF-8");
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace pdfengine::text
