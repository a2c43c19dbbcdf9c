/*
 * Reads the settings of one block on a PDF page and turns them into numbers, text, flags and enum
 * members. Each getter names a key, path() makes it a full lookup path, and the _pcos_get_ methods
 * ask the engine through the page's document, keeping answers in caches split by kind. Absent
 * entries become 0, empty text or a default member, while entries of an unexpected type throw.
 * getBlockDim and getBlockProps gather the getters' results into records that are built once and
 * can be printed as text. The document has to be open when a value is first read.
 */
#include "pkg_pdflib/pdi_block.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "pkg_core/kiv_logger.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_core/utf16.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/pdi.h"

namespace {

// Drops the fraction towards zero, so 2.9 gives 2 and -2.9 gives -2. The limit lies just below
// 2^63 (about 9.223e18), because casting a double outside the 64-bit range, or a NaN, is undefined
// behaviour.
std::int64_t truncated(double value) {
  if (!std::isfinite(value) || std::fabs(value) >= 9.2e18) {
    throw std::domain_error("Not a whole number: " + doubleToText(value));
  }
  return static_cast<std::int64_t>(std::trunc(value));
}

// Stores an enum member as its text in a type of its own, so a record can hold members of
// different enums while still telling them apart from plain strings.
template <typename E>
BlockEnumValue enumValue(E member) {
  return BlockEnumValue{enumText(member)};
}

std::string utf8Of(std::int64_t code) {
  // Surrogates (D800 to DFFF) and values above 10FFFF are not characters in Unicode and have no
  // valid UTF-8 form, so they are refused before the cast to char32_t.
  if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    throw std::out_of_range("Not a character code: " + intToText(code));
  }
  return utf8OfCodePoint(static_cast<char32_t>(code));
}

}  // namespace

// --- records -----------------------------------------------------------------------

std::string blockValueText(const BlockValue& value) {
  // Has one overload for each kind of value. The separate ones for double, int64 and bool matter:
  // these types convert into each other silently, so without its own overload a flag could be
  // printed as a number.
  struct Visitor {
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(double number) const { return doubleToText(number); }
    std::string operator()(std::int64_t number) const { return intToText(number); }
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    std::string operator()(const BlockEnumValue& member) const { return member.text; }
    std::string operator()(const std::vector<double>& list) const {
      // The separator goes before every item but the first, so values a and b give "[a, b]" and an
      // empty list gives "[]".
      std::string text = "[";
      for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += ", ";
        text += doubleToText(list[i]);
      }
      return text + "]";
    }
    std::string operator()(const BoxPosition& position) const { return position.toString(); }
    std::string operator()(const BoxSize& size) const { return size.toString(); }
    std::string operator()(const BoxPlacement& placement) const { return placement.toString(); }
  };
  return std::visit(Visitor{}, value);
}

// Searches in insertion order, so the first of two equal keys wins. The result refers into the
// record and is valid only as long as the entry stays in place; an absent key throws rather than
// yielding a default.
const BlockValue& BlockRecord::at(std::string_view key) const {
  for (const auto& [entryKey, value] : entries_) {
    if (entryKey == key) return value;
  }
  throw std::out_of_range("No block entry " + std::string(key));
}

std::string BlockDim::toString() const {
  std::string text;
  for (const auto& [key, value] : entries()) {
    if (!text.empty()) text += ", ";
    // Each entry ends with a space and the next one starts with a comma, so two entries read "A=x
    // , B=y " including the space at the end.
    text += key + "=" + blockValueText(value) + " ";
  }
  return text;
}

std::string BlockProps::toString() const {
  // Keys whose values are printed in braces. They must match the names getBlockProps adds, letter
  // for letter; a key renamed there but not here silently loses its braces. The set is static, so
  // it is built only on the first call.
  static const std::set<std::string, std::less<>> braced = {
      "defaultimage",   "fontstyle",     "underlineposition", "maxlines",  "fontname",
      "underlinewidth", "strikeout",     "adjustmethod",      "underline", "escapesequence",
      "alignment",      "lastalignment", "kerning",           "pdiusebox", "fixedleading",
      "overline",       "tabalignment",  "textflow",          "defaultpdf"};
  std::string text = "<";
  for (const auto& [key, value] : entries()) {
    if (braced.contains(key)) {
      // For example, a fontname of X and a field of Y, in that order, print as "<fontname={X}
      // field=Y >", with the last entry's space left before the closing bracket.
      text += key + "={" + blockValueText(value) + "} ";
    } else {
      text += key + "=" + blockValueText(value) + " ";
    }
  }
  return text + ">";
}

// --- queries ------------------------------------------------------------------------

std::string PdiBlock::path(const std::string& key) const {
  // For page index 0, block index 3 and key "/rect[2]" this gives "pages[0]/blocks[3]/rect[2]".
  // The key is appended unchanged, so it has to start with a slash; the result also serves as the
  // cache key.
  return "pages[" + intToText(page_->pageIndex()) + "]/blocks[" + intToText(index_) + "]" + key;
}

// Asks for the type first and fetches the value only if it can be read as text. Callers cannot
// tell a missing entry from an empty one, since both come back as "". A number is not converted
// but throws, and nothing is cached then, so the next call asks again.
std::string PdiBlock::_pcos_get_string(const std::string& key) {
  const std::string full = path(key);
  if (auto it = textCache_.find(full); it != textCache_.end()) return it->second;
  PdflibWrapper& wrapper = page_->document().wrapper();
  const int doc = static_cast<int>(page_->document().handle());
  const std::string type = wrapper.pcos_get_string(doc, "type:" + full);
  std::string text;
  if (type == "null") {
    text = "";
  } else if (type == "string" || type == "name" || type == "boolean") {
    text = wrapper.pcos_get_string(doc, full);
  } else {
    throw std::runtime_error("Unknown type " + type);
  }
  return textCache_.emplace(full, std::move(text)).first->second;
}

// The numeric counterpart of _pcos_get_string, with its own cache, so the two never mix up their
// answers for one path. A missing entry reads as 0, which callers cannot tell from a stored 0;
// text throws.
double PdiBlock::_pcos_get_number(const std::string& key) {
  const std::string full = path(key);
  if (auto it = numberCache_.find(full); it != numberCache_.end()) return it->second;
  PdflibWrapper& wrapper = page_->document().wrapper();
  const int doc = static_cast<int>(page_->document().handle());
  const std::string type = wrapper.pcos_get_string(doc, "type:" + full);
  double number;
  if (type == "null") {
    number = 0;
  } else if (type == "number" || type == "boolean") {
    number = wrapper.pcos_get_number(doc, full);
  } else {
    throw std::runtime_error("Unknown type " + type);
  }
  numberCache_.emplace(full, number);
  return number;
}

// Returns the engine's type word as it is, including "null" for a missing entry, so a caller can
// choose how to read the entry before a typed getter would throw.
std::string PdiBlock::_pcos_get_type(const std::string& key) {
  const std::string full = path(key);
  if (auto it = typeCache_.find(full); it != typeCache_.end()) return it->second;
  std::string type = page_->document().wrapper().pcos_get_string(
      static_cast<int>(page_->document().handle()), "type:" + full);
  return typeCache_.emplace(full, std::move(type)).first->second;
}

// Does not look at the type first, unlike the text and number lookups. The engine reports the
// length as a double, which truncated() turns into an integer before it is cached.
std::int64_t PdiBlock::_pcos_get_length(const std::string& key) {
  const std::string full = path(key);
  if (auto it = lengthCache_.find(full); it != lengthCache_.end()) return it->second;
  const std::int64_t length = truncated(page_->document().wrapper().pcos_get_number(
      static_cast<int>(page_->document().handle()), "length:" + full));
  lengthCache_.emplace(full, length);
  return length;
}

// Works on text because _pcos_get_string also accepts boolean entries. Only "true", in upper or
// lower case, counts as set; a missing entry and any other word give false.
bool PdiBlock::boolean(const std::string& key) {
  const std::string text = _pcos_get_string(key);
  return !text.empty() && StringExtension::equalsIgnoreCase(text, "true");
}

// A stored 3.7 becomes 3 and a missing entry becomes 0. Besides the type error of the number
// lookup, a value too large for 64 bits throws as well.
std::int64_t PdiBlock::integer(const std::string& key) {
  return truncated(_pcos_get_number(key));
}

// Only absent or empty text leads to whenEmpty; any other text goes to the name lookup unchanged.
// The default therefore does not stand in for a word the enum does not know.
template <typename E>
E PdiBlock::byName(const std::string& key, E whenEmpty) {
  const std::string text = _pcos_get_string(key);
  if (text.empty()) return whenEmpty;
  return enumByName<E>(text);
}

// The first element of the colour entry decides where the name is. If it is a name itself,
// "/fillcolor[0]" is read; if it is an array, the name is that array's first element,
// "/fillcolor[0][0]". A missing or empty name means gray, while another type, such as a number, is
// logged and gives undefined instead of throwing.
ColorSpace PdiBlock::colorSpace(const std::string& colorKey) {
  const std::string type = _pcos_get_type(colorKey + "[0]");
  std::string text;
  if (type == "null") return ColorSpace::gray;
  if (type == "name") {
    text = _pcos_get_string(colorKey + "[0]");
  } else if (type == "array") {
    text = _pcos_get_string(colorKey + "[0][0]");
  } else {
    Logger::get("PdiBlock").severe("Unhandled ColorSpace type " + type);
    return ColorSpace::undefined;
  }
  if (text.empty()) return ColorSpace::gray;
  return enumByName<ColorSpace>(text);
}

// Tells whether a setting is stored as a number or a string, which callers need because the
// numeric getter for the same key throws on text.
OptionType PdiBlock::optionType(const std::string& key, OptionType whenAbsent) {
  // Asked anew at every call, past the block's caches.
  const std::string type = page_->document().wrapper().pcos_get_string(
      static_cast<int>(page_->document().handle()), "type:" + path(key));
  if (type.empty() || type == "null") return whenAbsent;
  // For this key the type word itself is looked up as an OptionType, so words other than "number"
  // and "string" reach the lookup; for the other keys they end in whenAbsent.
  if (key == "/maxlines") return enumByName<OptionType>(type);
  if (type == "number") return OptionType::number;
  if (type == "string") return OptionType::string;
  return whenAbsent;
}

// --- getters ------------------------------------------------------------------------

std::string PdiBlock::getHorizontalTabPositionsPercentage() {
  return _pcos_get_string("/ruler[0]");
}
ColorSpace PdiBlock::getFillColorSpace() {
  return colorSpace("/fillcolor");
}
std::string PdiBlock::getExtraOptions() {
  return _pcos_get_string("/Custom/extraoptions");
}

// Joins the two names with an underscore, horizontal first, so FitPosition needs a member for each
// of the 3 x 3 combinations. If either axis is off the three standard places, no such name exists
// and the result is other.
FitPosition PdiBlock::getFitPosition() {
  const HorizontalFitPosition h = getHorizFitPosition();
  const VerticalFitPosition v = getVertFitPosition();
  if (h == HorizontalFitPosition::other || v == VerticalFitPosition::other) {
    return FitPosition::other;
  }
  return enumByName<FitPosition>(std::string(enumName(h)) + "_" + std::string(enumName(v)));
}

double PdiBlock::getFillColorValue() {
  return _pcos_get_number("/fillcolor[0][0]");
}
std::string PdiBlock::getDefaultImage() {
  return _pcos_get_string("/defaultimage");
}
// This setting and others like it are stored as a pair: element 0 is the number, read by the
// getter ending in Value, and element 1 is text, returned unchanged here. A pair without a second
// element gives "".
std::string PdiBlock::getParagraphLeftIndentPercentage() {
  return _pcos_get_string("/leftindent[1]");
}
std::string PdiBlock::getSpreadLimitPercentage() {
  return _pcos_get_string("/spreadlimit[1]");
}
// Entries under "/Custom" are looked up in the same way as the block's own. A block without an
// order reports 0, the same as one explicitly ordered 0.
std::int64_t PdiBlock::getOrder() {
  return integer("/Custom/order");
}
double PdiBlock::getParagraphRightIndentValue() {
  return _pcos_get_number("/rightindent[0]");
}
FontStyle PdiBlock::getFontStyle() {
  return byName("/fontstyle", FontStyle::undefined);
}
// Throws if the entry is text rather than a number; getUnderlinePositionType shows which it is
// without throwing for that reason.
double PdiBlock::getUnderlinePosition() {
  return _pcos_get_number("/underlineposition");
}
OptionType PdiBlock::getUnderlineWidthType() {
  return optionType("/underlinewidth", OptionType::auto_);
}
double PdiBlock::getFirstLineDistanceValue() {
  return _pcos_get_number("/firstlinedist[0]");
}

// Compares exactly, so 50 is center but 49.5 is other. A missing position reads as 0 and therefore
// counts as left.
HorizontalFitPosition PdiBlock::getHorizFitPosition() {
  const double value = getHorizFitPositionValue();
  if (value == 0) return HorizontalFitPosition::left;
  if (value == 50) return HorizontalFitPosition::center;
  if (value == 100) return HorizontalFitPosition::right;
  return HorizontalFitPosition::other;
}

double PdiBlock::getLastLineDistanceValue() {
  return _pcos_get_number("/lastlinedist[0]");
}
std::string PdiBlock::getCharacterSpacingPercentage() {
  return _pcos_get_string("/charspacing[1]");
}
double PdiBlock::getNoFitLimitValue() {
  return _pcos_get_number("/nofitlimit[0]");
}
std::string PdiBlock::getParagraphFirstIndentPercentage() {
  return _pcos_get_string("/parindent[1]");
}
// Reads the entry as a number, so a name or string stored here throws; getMaxLinesType reports the
// kind of entry. A missing entry gives 0.
std::int64_t PdiBlock::getMaxLines() {
  return integer("/maxlines");
}
bool PdiBlock::getContinueTextflow() {
  return boolean("/continuetextflow");
}
std::string PdiBlock::getStrokeColorName() {
  return _pcos_get_string("/strokecolor[0][1]");
}
std::string PdiBlock::getAlignmentCharacter() {
  return _pcos_get_string("/alignchar");
}
double PdiBlock::getStrokeColorValue() {
  return _pcos_get_number("/strokecolor[0][0]");
}
std::string PdiBlock::getFontName() {
  return _pcos_get_string("/fontname");
}

// Uses the same exact steps as the horizontal case, with 0 at the bottom, since PDF coordinates
// grow upwards. For a position holding one number, that number decides both axes, so a single 50
// gives center and middle.
VerticalFitPosition PdiBlock::getVertFitPosition() {
  const double value = getVertFitPositionValue();
  if (value == 0) return VerticalFitPosition::bottom;
  if (value == 50) return VerticalFitPosition::middle;
  if (value == 100) return VerticalFitPosition::top;
  return VerticalFitPosition::other;
}

double PdiBlock::getMinimumTracking() {
  return _pcos_get_number("/Custom/Cmintracking");
}
double PdiBlock::getURY() {
  return _pcos_get_number("/rect[3]");
}
std::string PdiBlock::getShrinkLimitPercentage() {
  return _pcos_get_string("/shrinklimit[1]");
}

// The corners may be stored in either order, so the smaller x is taken from the larger: 300 and
// 100 give 200, never a negative width.
double PdiBlock::getWidth() {
  const double a = _pcos_get_number("/rect[0]");
  const double b = _pcos_get_number("/rect[2]");
  return std::max(a, b) - std::min(a, b);
}

double PdiBlock::getUnderlineWidth() {
  return _pcos_get_number("/underlinewidth");
}
double PdiBlock::getFontSize() {
  return _pcos_get_number("/fontsize");
}
std::string PdiBlock::getType() {
  return _pcos_get_string("/Type");
}
BoxSize PdiBlock::getSize() {
  return BoxSize(getWidth(), getHeight());
}
std::string PdiBlock::getScriptFile() {
  return _pcos_get_string("/Custom/scriptfile");
}
std::string PdiBlock::getFillColorName() {
  return _pcos_get_string("/fillcolor[0][1]");
}
bool PdiBlock::getStrikeout() {
  return boolean("/strikeout");
}
AdjustMethod PdiBlock::getAdjustMethod() {
  return byName("/adjustmethod", AdjustMethod::undefined);
}
OptionType PdiBlock::getMaxLinesType() {
  return optionType("/maxlines", OptionType::undefined);
}
std::string PdiBlock::getEncoding() {
  return _pcos_get_string("/encoding");
}
bool PdiBlock::getUnderline() {
  return boolean("/underline");
}
double PdiBlock::getRotation() {
  return _pcos_get_number("/rotation");
}
std::string PdiBlock::getHorizontalScalingPercentage() {
  return _pcos_get_string("/horizscaling[1]");
}
// Reads a separate entry under "/Custom", independent of the leading pair that getLeadingValue
// uses; neither getter falls back to the other.
double PdiBlock::getLeadingValue2() {
  return _pcos_get_number("/Custom/Cleading");
}

// Falls back to the block's name if no custom field is set. The name is read in both cases, so a
// "/Name" of an unexpected type throws even when the field would have been enough.
std::string PdiBlock::getField() {
  const std::string field = _pcos_get_string("/Custom/field");
  const std::string name = getName();
  return field.empty() ? name : field;
}

// Gives the first stored x as it is. If the corners are stored right to left this is the larger
// one, so use getX for the left edge.
double PdiBlock::getLLX() {
  return _pcos_get_number("/rect[0]");
}
std::string PdiBlock::getExtraOptions2() {
  return _pcos_get_string("/Custom/Cextraoptions");
}
double PdiBlock::getLeadingValue() {
  return _pcos_get_number("/leading[0]");
}
double PdiBlock::getCharacterSpacingValue() {
  return _pcos_get_number("/charspacing[0]");
}

// The second element says what the distance is measured by. Missing text and "%" both mean
// percentage and are handled before the name lookup; other text has to name a member.
FirstLineDistance PdiBlock::getFirstLineDistanceValueDescription() {
  const std::string text = _pcos_get_string("/firstlinedist[1]");
  if (text.empty() || text == "%") return FirstLineDistance::percentage;
  return enumByName<FirstLineDistance>(text);
}

bool PdiBlock::getEscapeSequence() {
  return boolean("/escapesequence");
}
double PdiBlock::getWordSpacingValue() {
  return _pcos_get_number("/wordspacing[0]");
}

// Takes the left edge whichever corner comes first, so that x and getWidth together always
// describe the same rectangle.
double PdiBlock::getX() {
  return std::min(_pcos_get_number("/rect[0]"), _pcos_get_number("/rect[2]"));
}

// The character is stored as a numeric code: 44 gives ",", and a missing entry or 0 gives ".". A
// fraction is cut off first, and codes that are no Unicode character throw in utf8Of.
std::string PdiBlock::getTabAlignmentCharacter() {
  const double code = _pcos_get_number("/tabalignchar");
  if (code == 0) return ".";
  return utf8Of(truncated(code));
}

// Independent of corner order like getWidth, so 150 and 100 give 50.
double PdiBlock::getHeight() {
  const double a = _pcos_get_number("/rect[1]");
  const double b = _pcos_get_number("/rect[3]");
  return std::max(a, b) - std::min(a, b);
}

BlockSubType PdiBlock::getSubType() {
  return byName("/Subtype", BlockSubType::undefined);
}
BoxPosition PdiBlock::getPosition() {
  return BoxPosition(getX(), getY());
}
Alignment PdiBlock::getAlignment() {
  return byName("/alignment", Alignment::undefined);
}
std::string PdiBlock::getMinimumWordSpacingPercentage() {
  return _pcos_get_string("/minspacing[1]");
}

// The stored number is cast directly to the enum, so the order of TextRendering's members must
// match the numbers used in the PDF. Both ends are checked first, as the cast itself would accept
// anything. The range in the message is fixed text and does not follow enumCount.
TextRendering PdiBlock::getTextRendering() {
  const std::int64_t position = integer("/textrendering");
  if (position < 0 || position >= static_cast<std::int64_t>(enumCount<TextRendering>())) {
    throw std::out_of_range("Text rendering " + intToText(position) + " is out of range 0..8");
  }
  return static_cast<TextRendering>(position);
}

std::string PdiBlock::getNoFitLimitPercentage() {
  return _pcos_get_string("/nofitlimit[1]");
}
std::string PdiBlock::getLeadingPercentage() {
  return _pcos_get_string("/leading[1]");
}
LastAlignment PdiBlock::getLastAlignment() {
  return byName("/lastalignment", LastAlignment::undefined);
}
double PdiBlock::getURX() {
  return _pcos_get_number("/rect[2]");
}
bool PdiBlock::getKerning() {
  return boolean("/kerning");
}
ColorSpace PdiBlock::getStrokeColorSpace() {
  return colorSpace("/strokecolor");
}
std::string PdiBlock::getMaximumWordSpacingPercentage() {
  return _pcos_get_string("/maxspacing[1]");
}
double PdiBlock::getMinimumWordSpacingValue() {
  return _pcos_get_number("/minspacing[0]");
}
double PdiBlock::getShrinkLimitValue() {
  return _pcos_get_number("/shrinklimit[0]");
}

// Holds the raw horizontal value followed by the vertical one, so a position such as 25, which
// getFitPosition can only call other, keeps its exact numbers here.
std::vector<double> PdiBlock::getFitPositionValues() {
  return {getHorizFitPositionValue(), getVertFitPositionValue()};
}

std::string PdiBlock::getParagraphRightIndentPercentage() {
  return _pcos_get_string("/rightindent[1]");
}
// Combines the position from getPosition with the size from getSize, both already independent of
// the stored corner order.
BoxPlacement PdiBlock::getPlacement() {
  return BoxPlacement::fromObjects(getPosition(), getSize());
}
std::string PdiBlock::getFitOrientationValue() {
  return _pcos_get_string("/orientate");
}

// Cannot use byName, because the text "null" also has to mean undefined here and byName would pass
// it to the name lookup.
BoxUseType PdiBlock::getPDIuseBox() {
  const std::string text = _pcos_get_string("/pdiusebox");
  if (text.empty() || text == "null") return BoxUseType::undefined;
  return enumByName<BoxUseType>(text);
}

std::string PdiBlock::getHorizontalTabPositionsValue() {
  return _pcos_get_string("/ruler[0][0]");
}
bool PdiBlock::getFixedLeading() {
  return boolean("/fixedleading");
}
double PdiBlock::getLLY() {
  return _pcos_get_number("/rect[1]");
}
double PdiBlock::getHorizFitPositionValue() {
  return _pcos_get_number("/position[0]");
}
bool PdiBlock::getOverline() {
  return boolean("/overline");
}
std::string PdiBlock::getBlockClass() {
  return _pcos_get_string("/Custom/class");
}
std::string PdiBlock::getName() {
  return _pcos_get_string("/Name");
}
TabAlignment PdiBlock::getTabAlignment() {
  return byName("/tabalignment", TabAlignment::undefined);
}
std::string PdiBlock::getHorizontalTabSizePercentage() {
  return _pcos_get_string("/hortabsize[1]");
}
double PdiBlock::getHorizontalTabSizeValue() {
  return _pcos_get_number("/hortabsize[0]");
}

// PDF measures y from the bottom of the page, while this is the distance from the top, so the
// upper edge is subtracted from the page height. On a page 800 high, stored y values of 100 and
// 150 give 800 - 150 = 650; with a height of 50 the block then reaches down to 700.
double PdiBlock::getY() {
  return page_->getHeight() - std::max(_pcos_get_number("/rect[1]"), _pcos_get_number("/rect[3]"));
}

double PdiBlock::getSpreadLimitValue() {
  return _pcos_get_number("/spreadlimit[0]");
}
double PdiBlock::getTextRiseValue() {
  return _pcos_get_number("/textrise[0]");
}

// Returns the four numbers as stored, without sorting or flipping them, so y still counts from the
// bottom here, unlike getY.
std::vector<double> PdiBlock::getBlockCoordinates() {
  return {getLLX(), getLLY(), getURX(), getURY()};
}

bool PdiBlock::getTextflow() {
  return boolean("/textflow");
}
double PdiBlock::getParagraphFirstIndentValue() {
  return _pcos_get_number("/parindent[0]");
}
std::string PdiBlock::getPSExtraFields() {
  return _pcos_get_string("/Custom/psextrafields");
}

// Missing text means north, but text that matches none of the four directions gives undefined. The
// comparison ignores case, so "EAST" and "east" are the same.
FitOrientation PdiBlock::getFitOrientation() {
  const std::string text = getFitOrientationValue();
  if (text.empty()) return FitOrientation::north;
  for (FitOrientation member :
       {FitOrientation::north, FitOrientation::east, FitOrientation::south, FitOrientation::west}) {
    if (StringExtension::equalsIgnoreCase(text, enumName(member))) return member;
  }
  return FitOrientation::undefined;
}

double PdiBlock::getHorizontalScalingValue() {
  return _pcos_get_number("/horizscaling[0]");
}
HorTabMethod PdiBlock::getHorizontalTabMethod() {
  return byName("/hortabmethod", HorTabMethod::undefined);
}
std::string PdiBlock::getWordSpacingPercentage() {
  return _pcos_get_string("/wordspacing[1]");
}
double PdiBlock::getMaximumWordSpacingValue() {
  return _pcos_get_number("/maxspacing[0]");
}
double PdiBlock::getMinHorizontalScalingValue() {
  return _pcos_get_number("/Custom/Cminhorizscaling");
}
// Unlike many of the enum getters, a missing entry gives a usable method, nofit, and not
// undefined, so callers cannot see from the result that nothing was set.
FitMethod PdiBlock::getFitMethod() {
  return byName("/fitmethod", FitMethod::nofit);
}
OptionType PdiBlock::getUnderlinePositionType() {
  return optionType("/underlineposition", OptionType::auto_);
}
double PdiBlock::getItalicAngle() {
  return _pcos_get_number("/italicangle");
}
std::string PdiBlock::getDefaultPDF() {
  return _pcos_get_string("/defaultpdf");
}

// A position may hold one number for both axes or two. With {0, 100} the vertical value is 100,
// with {50} it is 50, and any other length gives 0, which getVertFitPosition reads as bottom.
double PdiBlock::getVertFitPositionValue() {
  switch (_pcos_get_length("/position")) {
    case 2:
      return _pcos_get_number("/position[1]");
    case 1:
      return _pcos_get_number("/position[0]");
    default:
      return 0;
  }
}

std::string PdiBlock::getTextRisePercentage() {
  return _pcos_get_string("/textrise[1]");
}
std::string PdiBlock::getMacroFile() {
  return _pcos_get_string("/macrofile");
}
double PdiBlock::getParagraphLeftIndentValue() {
  return _pcos_get_number("/leftindent[0]");
}
// A block without this entry gets none, so no stamp and no setting look the same to callers.
StampDirection PdiBlock::getStampDirection() {
  return byName("/stamp", StampDirection::none);
}

// Follows the same rule as the first line distance: empty or "%" means percentage, anything else
// is looked up in LastLineDistance.
LastLineDistance PdiBlock::getLastLineDistanceValueDescription() {
  const std::string text = _pcos_get_string("/lastlinedist[1]");
  if (text.empty() || text == "%") return LastLineDistance::percentage;
  return enumByName<LastLineDistance>(text);
}

// --- records ------------------------------------------------------------------------

const BlockDim& PdiBlock::getBlockDim() {
  // Once built, the record is returned without asking the engine again, so changes made later do
  // not show in it. The reference points into this block and must not outlive it.
  if (dimensions_) return *dimensions_;
  BlockDim dim;
  dim.add("Type", getType());
  dim.add("SubType", std::string(enumName(getSubType())));
  dim.add("llx", getLLX());
  dim.add("lly", getLLY());
  dim.add("urx", getURX());
  dim.add("ury", getURY());
  dim.add("Name", getName());
  dim.add("Field", getField());
  dim.add("Width", getWidth());
  dim.add("Height", getHeight());
  // The explicit int64 settles which kind of value is stored, so the index is printed as a whole
  // number and not through the double branch.
  dim.add("PageIndex", std::int64_t{page_->pageIndex()});
  // Stored only once complete: if a getter throws on the way, dimensions_ stays empty and the next
  // call starts over instead of returning half a record.
  dimensions_ = std::move(dim);
  return *dimensions_;
}

// Calls nearly all getters, so a single entry of an unexpected type makes the whole record fail,
// even if the caller wants another property. After such a failure the next call tries again, with
// values already read coming from the caches. The order of the add calls is the order of the
// printed text.
const BlockProps& PdiBlock::getBlockProps() {
  if (properties_) return *properties_;
  BlockProps p;
  p.add("horizontaltabpositionspercentage", getHorizontalTabPositionsPercentage());
  p.add("fillcolorspace", enumValue(getFillColorSpace()));
  p.add("extraoptions", getExtraOptions());
  p.add("fitposition", enumValue(getFitPosition()));
  p.add("fillcolorvalue", getFillColorValue());
  p.add("defaultimage", getDefaultImage());
  p.add("paragraphleftindentpercentage", getParagraphLeftIndentPercentage());
  p.add("spreadlimitpercentage", getSpreadLimitPercentage());
  p.add("order", getOrder());
  p.add("paragraphrightindentvalue", getParagraphRightIndentValue());
  p.add("fontstyle", enumValue(getFontStyle()));
  p.add("underlineposition", getUnderlinePosition());
  p.add("underlinewidthtype", enumValue(getUnderlineWidthType()));
  p.add("firstlinedistancevalue", getFirstLineDistanceValue());
  p.add("horizfitposition", enumValue(getHorizFitPosition()));
  p.add("lastlinedistancevalue", getLastLineDistanceValue());
  p.add("characterspacingpercentage", getCharacterSpacingPercentage());
  p.add("nofitlimitvalue", getNoFitLimitValue());
  p.add("paragraphfirstindentpercentage", getParagraphFirstIndentPercentage());
  p.add("maxlines", getMaxLines());
  p.add("continuetextflow", getContinueTextflow());
  p.add("strokecolorname", getStrokeColorName());
  p.add("alignmentcharacter", getAlignmentCharacter());
  p.add("strokecolorvalue", getStrokeColorValue());
  p.add("fontname", getFontName());
  p.add("vertfitposition", enumValue(getVertFitPosition()));
  p.add("minimumtracking", getMinimumTracking());
  p.add("ury", getURY());
  p.add("shrinklimitpercentage", getShrinkLimitPercentage());
  p.add("width", getWidth());
  p.add("underlinewidth", getUnderlineWidth());
  p.add("fontsize", getFontSize());
  p.add("type", getType());
  p.add("size", getSize());
  p.add("scriptfile", getScriptFile());
  p.add("fillcolorname", getFillColorName());
  p.add("strikeout", getStrikeout());
  p.add("adjustmethod", enumValue(getAdjustMethod()));
  p.add("maxlinestype", enumValue(getMaxLinesType()));
  p.add("encoding", getEncoding());
  p.add("underline", getUnderline());
  p.add("rotation", getRotation());
  p.add("horizontalscalingpercentage", getHorizontalScalingPercentage());
  p.add("leadingvalue2", getLeadingValue2());
  p.add("field", getField());
  p.add("llx", getLLX());
  p.add("extraoptions2", getExtraOptions2());
  p.add("leadingvalue", getLeadingValue());
  p.add("characterspacingvalue", getCharacterSpacingValue());
  p.add("firstlinedistancevaluedescription", enumValue(getFirstLineDistanceValueDescription()));
  p.add("escapesequence", getEscapeSequence());
  p.add("wordspacingvalue", getWordSpacingValue());
  p.add("x", getX());
  p.add("tabalignmentcharacter", getTabAlignmentCharacter());
  p.add("height", getHeight());
  p.add("subtype", enumValue(getSubType()));
  p.add("position", getPosition());
  p.add("alignment", enumValue(getAlignment()));
  p.add("minimumwordspacingpercentage", getMinimumWordSpacingPercentage());
  p.add("textrendering", enumValue(getTextRendering()));
  p.add("nofitlimitpercentage", getNoFitLimitPercentage());
  p.add("leadingpercentage", getLeadingPercentage());
  p.add("lastalignment", enumValue(getLastAlignment()));
  p.add("urx", getURX());
  p.add("kerning", getKerning());
  p.add("strokecolorspace", enumValue(getStrokeColorSpace()));
  p.add("maximumwordspacingpercentage", getMaximumWordSpacingPercentage());
  p.add("minimumwordspacingvalue", getMinimumWordSpacingValue());
  p.add("shrinklimitvalue", getShrinkLimitValue());
  p.add("fitpositionvalues", getFitPositionValues());
  p.add("paragraphrightindentpercentage", getParagraphRightIndentPercentage());
  p.add("placement", getPlacement());
  p.add("fitorientationvalue", getFitOrientationValue());
  p.add("pdiusebox", enumValue(getPDIuseBox()));
  p.add("horizontaltabpositionsvalue", getHorizontalTabPositionsValue());
  p.add("fixedleading", getFixedLeading());
  p.add("lly", getLLY());
  p.add("horizfitpositionvalue", getHorizFitPositionValue());
  p.add("overline", getOverline());
  p.add("blockclass", getBlockClass());
  p.add("name", getName());
  p.add("tabalignment", enumValue(getTabAlignment()));
  p.add("horizontaltabsizepercentage", getHorizontalTabSizePercentage());
  p.add("horizontaltabsizevalue", getHorizontalTabSizeValue());
  // Needs the height of the page as well as the block's own entries, so an unreadable page height
  // also stops the record here, if not earlier at the position.
  p.add("y", getY());
  p.add("spreadlimitvalue", getSpreadLimitValue());
  p.add("index", std::int64_t{index_});
  p.add("textrisevalue", getTextRiseValue());
  p.add("blockcoordinates", getBlockCoordinates());
  p.add("textflow", getTextflow());
  p.add("paragraphfirstindentvalue", getParagraphFirstIndentValue());
  p.add("psextrafields", getPSExtraFields());
  p.add("fitorientation", enumValue(getFitOrientation()));
  p.add("horizontalscalingvalue", getHorizontalScalingValue());
  p.add("horizontaltabmethod", enumValue(getHorizontalTabMethod()));
  p.add("wordspacingpercentage", getWordSpacingPercentage());
  p.add("maximumwordspacingvalue", getMaximumWordSpacingValue());
  p.add("minhorizontalscalingvalue", getMinHorizontalScalingValue());
  p.add("fitmethod", enumValue(getFitMethod()));
  p.add("underlinepositiontype", enumValue(getUnderlinePositionType()));
  p.add("italicangle", getItalicAngle());
  p.add("defaultpdf", getDefaultPDF());
  p.add("vertfitpositionvalue", getVertFitPositionValue());
  p.add("textrisepercentage", getTextRisePercentage());
  p.add("macrofile", getMacroFile());
  p.add("paragraphleftindentvalue", getParagraphLeftIndentValue());
  p.add("stampdirection", enumValue(getStampDirection()));
  p.add("lastlinedistancevaluedescription", enumValue(getLastLineDistanceValueDescription()));
  // As in getBlockDim, the finished record is moved into place last, so properties_ is either
  // empty or complete.
  properties_ = std::move(p);
  return *properties_;
}
