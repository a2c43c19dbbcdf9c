// What an SVG file must satisfy before librsvg sees it. SVG files come from
// outside (templates, customers), so a file may refer to nothing but itself
// (fragments "#id" and data: URLs), and its elements, their nesting and the
// copies <use> makes of them are bounded so that a hostile file is refused
// at once instead of after seconds and gigabytes.
#pragma once

#include <string>

namespace pdfengine {

constexpr long long kMaxSvgFileBytes = 32LL << 20;
// Elements drawn, each <use> counting the elements it copies.
constexpr long long kMaxSvgElements = 200000;
// Elements within elements, a <use> and what it copies counting as nested.
constexpr int kMaxSvgDepth = 256;

// The XML of an SVG file's bytes, unpacked when they are gzip-compressed
// (.svgz); refused beyond kMaxSvgFileBytes unpacked or when damaged.
std::string svgText(std::string bytes, const std::string& shown);

// Throws EngineError "SVG file '<shown>' cannot be used (<why>)".
[[noreturn]] void cannotUseSvg(const std::string& shown, const std::string& why);

// Throws EngineError "SVG file '<shown>' cannot be used (<why>)" when `text`
// is not well-formed XML, includes or refers to other files or URLs, or goes
// beyond the bounds above.
void checkSvg(const std::string& text, const std::string& shown);

}  // namespace pdfengine
