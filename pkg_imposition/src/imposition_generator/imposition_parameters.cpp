/*
 * Keeps the imposition settings as a JSON map and turns entries into typed values when a getter
 * asks for them. fromMap copies the entries in, fills in an empty file spec and name and then
 * reports missing required keys together. Numbers and flags go through a text form, so 3 and "3"
 * read alike, while names, enum settings and interspaces must be stored as text. Content is thus
 * mostly judged at the getter and not at loading. Only the slug line locations are kept after
 * parsing.
 */
#include "pkg_imposition/imposition_parameters.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "pkg_core/bool_util.h"
#include "pkg_core/double_extension.h"
#include "pkg_core/file_extension.h"
#include "pkg_core/int_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/pdf_rect.h"
#include "pkg_core/string_extension.h"
#include "pkg_imposition/array_mixin.h"
#include "pkg_imposition_enums/position.h"

namespace {

using Map = ImpositionParameters::Map;

// n separators give n + 1 pieces, empty ones included: "a--b" gives "a", "" and "b", and an empty
// text gives one empty piece. Callers drop the blanks themselves.
std::vector<std::string> splitAt(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    pieces.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return pieces;
    start = end + 1;
  }
}

// How a stored value reads as text: texts as they are, numbers in the
// system's number form (integers without, reals always with a decimal point),
// flags as true/false, lists and maps written out, a null as "null".
std::string textForm(const Map& value) {
  switch (value.type()) {
    case Map::value_t::string:
      return value.get<std::string>();
    case Map::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case Map::value_t::number_integer:
      return intToText(value.get<std::int64_t>());
    case Map::value_t::number_unsigned: {
      // The JSON library keeps non-negative parsed integers as unsigned. Those that fit are
      // written like signed ones; above the signed maximum a cast would change the value, so they
      // are written as reals, perhaps rounded.
      const auto number = value.get<std::uint64_t>();
      if (number <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return intToText(static_cast<std::int64_t>(number));
      }
      return doubleToText(static_cast<double>(number));
    }
    case Map::value_t::number_float:
      return doubleToText(value.get<double>());
    case Map::value_t::array: {
      std::string text = "[";
      for (const Map& item : value) {
        if (text.size() > 1) text += ", ";
        text += textForm(item);
      }
      return text + "]";
    }
    case Map::value_t::object: {
      std::string text = "{";
      for (const auto& [key, item] : value.items()) {
        if (text.size() > 1) text += ", ";
        text += key + ": " + textForm(item);
      }
      return text + "}";
    }
    default:
      return "null";
  }
}

// "[3.0, 5.0]" and "3;5" both give 3 and 5; blank pieces are skipped.
std::vector<double> toDoubleArray(std::string_view text) {
  // Brackets are dropped wherever they stand, and comma and semicolon both separate. A decimal
  // comma is therefore not possible: "3,5" is 3 and 5.
  std::string cleaned = StringExtension::trim(text);
  std::erase(cleaned, '[');
  std::erase(cleaned, ']');
  std::replace(cleaned.begin(), cleaned.end(), ',', ';');
  std::vector<double> numbers;
  for (const std::string& piece : splitAt(cleaned, ';')) {
    const std::string trimmed = StringExtension::trim(piece);
    if (trimmed.empty()) continue;
    const auto number = DoubleExtension::tryParse(trimmed);
    // One unreadable piece rejects the whole list instead of shortening it, which would shift
    // later values to other positions.
    if (!number) throw std::invalid_argument("Invalid double: " + trimmed);
    numbers.push_back(*number);
  }
  return numbers;
}

// A portrait rectangle is never wider than high, a landscape one never higher
// than wide; a square stays as it is.
MmRect repositionBounds(Position position, MmRect rect) {
  // A width of 297 and a height of 210 become 210 by 297 in portrait. The strict comparisons leave
  // squares alone.
  const bool turn =
      position == Position::portrait ? rect.width > rect.height : rect.width < rect.height;
  if (turn) std::swap(rect.width, rect.height);
  return rect;
}

}  // namespace

// The entries must be in before validation, because the default name and file spec are made from
// the page settings.
ImpositionParameters ImpositionParameters::fromMap(const Map& map) {
  ImpositionParameters parameters;
  parameters.addAll(map);
  parameters.validateKeys();
  return parameters;
}

// Goes through the entries again rather than copying the object, so the result is validated afresh
// and starts without parsed slug line locations.
ImpositionParameters ImpositionParameters::fromMap(const ImpositionParameters& parameters) {
  return fromMap(parameters.entries_);
}

void ImpositionParameters::validateKeys() {
  // Runs before the search for gaps, so a missing file spec is replaced and not reported. Missing,
  // null and empty all read as empty here.
  if (getFileSpec().empty()) {
    set(asString(ParameterKey::file_spec), "template_" + getPageDimensions() + ".pdf");
  }
  if (getName().empty()) set(asString(ParameterKey::name), getPageDimensions());
  // All gaps are collected before throwing, so that one attempt shows everything there is to add.
  std::string message;
  for (ParameterKey key : enumValues<ParameterKey>()) {
    if (!isRequired(key) || contains(asString(key))) continue;
    if (message.empty()) message = "Missing keys:\n  ";
    message += "\"" + asString(key) + "\"\n  ";
  }
  if (!message.empty()) throw std::runtime_error(message);
}

void ImpositionParameters::set(std::string_view key, Map value) {
  entries_[std::string(key)] = std::move(value);
}

// Merges key by key: an entry under the same key is replaced, others stay. Keys outside
// ParameterKey are stored as well.
void ImpositionParameters::addAll(const Map& map) {
  if (!map.is_object()) throw std::invalid_argument("Imposition settings must be a map");
  for (const auto& [key, value] : map.items()) set(key, value);
}

// A missing entry reads as "null", like a stored null. That is no number, so numberOf and
// integerOf then use their fallback.
std::string ImpositionParameters::textFormOf(ParameterKey key) const {
  const auto entry = entries_.find(asString(key));
  return entry == entries_.end() ? "null" : textForm(*entry);
}

// Despite the strict type check, a missing or null entry gives an empty text and no error. A
// number or flag stored where text belongs throws and names the key.
std::string ImpositionParameters::requiredText(ParameterKey key) const {
  const auto entry = entries_.find(asString(key));
  if (entry == entries_.end() || entry->is_null()) return "";
  if (!entry->is_string()) {
    throw std::invalid_argument("The imposition setting \"" + asString(key) +
                                "\" must be a text, not " + textForm(*entry));
  }
  return entry->get<std::string>();
}

// The fallback also covers text that cannot be read as a number, so a mistyped value raises no
// error.
double ImpositionParameters::numberOf(ParameterKey key, double fallback) const {
  return DoubleExtension::tryParse(textFormOf(key)).value_or(fallback);
}

std::int64_t ImpositionParameters::integerOf(ParameterKey key) const {
  return IntExtension::tryParse(textFormOf(key)).value_or(0);
}

// The lenient partner of requiredText: values of other types are written out as text instead of
// being refused.
std::string ImpositionParameters::textOrEmpty(ParameterKey key) const {
  const auto entry = entries_.find(asString(key));
  return entry == entries_.end() || entry->is_null() ? "" : textForm(*entry);
}

// A stored true and the text "true" reach the parser as the same text.
bool ImpositionParameters::flagOf(ParameterKey key) const {
  return BoolUtil::parse(textOrEmpty(key));
}

// The position setting decides which side is the longer one, whatever order the two sizes were
// stored in. Negative sizes count as 0, and the rectangle starts at the origin.
MmRect ImpositionParameters::rectangleEntry(ParameterKey position, ParameterKey width,
                                            ParameterKey height) const {
  const Position side = positionFromString(requiredText(position));
  const MmRect rect{0, 0, std::max(numberOf(width, 0), 0.0), std::max(numberOf(height, 0), 0.0)};
  return repositionBounds(side, rect);
}

// There is one gap fewer than there are rows or columns. With "[3.0, 5.0]", four columns get 3, 5,
// 3 and three columns get 3, 5; a single column gets one 0. A list longer than needed keeps its
// surplus values.
std::vector<double> ImpositionParameters::interspaceOf(ParameterKey key, std::int64_t count) const {
  return ArrayMixin::completeArray(toDoubleArray(requiredText(key)), count - 1);
}

// These keys may be left out, hence the lenient read: no entry gives an empty list. A JSON array
// works too, since its text form is the bracketed list.
std::vector<double> ImpositionParameters::linesOf(ParameterKey key) const {
  const std::string text = textOrEmpty(key);
  const auto pieces = static_cast<std::int64_t>(std::count(text.begin(), text.end(), ',')) + 1;
  return ArrayMixin::completeArray(toDoubleArray(text), pieces);
}

std::string ImpositionParameters::getName() const {
  return requiredText(ParameterKey::name);
}

std::string ImpositionParameters::getFileSpec() const {
  return requiredText(ParameterKey::file_spec);
}

// The name wins over the file spec as soon as its key exists. After validation it does, so the
// file spec serves only settings that were not validated.
std::string ImpositionParameters::getFileName() const {
  if (contains(asString(ParameterKey::name))) return getName();
  return FileExtension::getName(File(getFileSpec()));
}

MmRect ImpositionParameters::getSheet() const {
  return rectangleEntry(ParameterKey::sheet_position, ParameterKey::sheet_width,
                        ParameterKey::sheet_height);
}

MmRect ImpositionParameters::getPage() const {
  return rectangleEntry(ParameterKey::page_position, ParameterKey::page_width,
                        ParameterKey::page_height);
}

// Uses the page after it has been turned to its position, so the text shows the final width and
// height. It also supplies the default name and file spec.
std::string ImpositionParameters::getPageDimensions() const {
  const MmRect page = getPage();
  return formatDimensions(page.width, page.height);
}

// As in the other enum getters, a missing entry reaches the parser as an empty text, and the
// parser decides what comes of it.
ImpositionType ImpositionParameters::getImpositionType() const {
  return impositionTypeFromString(requiredText(ParameterKey::imposition_type));
}

Anchor ImpositionParameters::getHorizontalAnchor() const {
  return anchorFromString(requiredText(ParameterKey::horizontal_anchor));
}

Anchor ImpositionParameters::getVerticalAnchor() const {
  return anchorFromString(requiredText(ParameterKey::vertical_anchor));
}

Orientate ImpositionParameters::getFitBoxOrientation() const {
  return orientateFromString(requiredText(ParameterKey::fitbox_orientation));
}

double ImpositionParameters::getFitBoxRotation() const {
  return numberOf(ParameterKey::fitbox_rotation, 0);
}

Facing ImpositionParameters::getFitBoxFacing() const {
  return facingFromString(requiredText(ParameterKey::fitbox_facing));
}

FlowStart ImpositionParameters::getPageflowStart() const {
  return flowStartFromString(requiredText(ParameterKey::flow_start));
}

FlowDirection ImpositionParameters::getPageflowDirection() const {
  return flowDirectionFromString(requiredText(ParameterKey::flow_direction));
}

// The setting is held in millimetres; only Unit::pt converts it.
double ImpositionParameters::getBleed(Unit unit) const {
  const double millimetres = numberOf(ParameterKey::bleed, 0);
  return unit == Unit::pt ? millimetres * DoubleExtension::kPointsPerMillimetre : millimetres;
}

std::int64_t ImpositionParameters::getRowCount() const {
  return integerOf(ParameterKey::rows);
}

std::int64_t ImpositionParameters::getColumnCount() const {
  return integerOf(ParameterKey::columns);
}

// Horizontal gaps lie between columns, so the column count sets their number; vertical gaps go by
// the rows.
std::vector<double> ImpositionParameters::getHorizontalInterspace() const {
  return interspaceOf(ParameterKey::horizontal_interspace, getColumnCount());
}

std::vector<double> ImpositionParameters::getVerticalInterspace() const {
  return interspaceOf(ParameterKey::vertical_interspace, getRowCount());
}

bool ImpositionParameters::getUseCropmarks() const {
  return flagOf(ParameterKey::cropmarks_add);
}

// The 5 applies only when the entry is missing or unreadable; a stored 0 stays 0. The mark width
// falls back to 0.2 in the same way.
double ImpositionParameters::getCropmarkLength() const {
  return numberOf(ParameterKey::cropmarks_length, 5);
}

double ImpositionParameters::getCropmarkWidth() const {
  return numberOf(ParameterKey::cropmarks_width, 0.2);
}

bool ImpositionParameters::getUseSlugLines() const {
  return flagOf(ParameterKey::sluglines_add);
}

std::vector<Anchor> ImpositionParameters::getSlugLinesLocations() const {
  // An empty list means "not read yet", so a setting without locations is parsed again on each
  // call, while a list with entries is reused.
  if (slugLineLocations_.empty()) {
    // Kept only once every piece has been read, so a failing read fails again.
    std::vector<Anchor> locations;
    const std::string text = StringExtension::trim(textOrEmpty(ParameterKey::sluglines_location));
    for (const std::string& piece : splitAt(text, '-')) {
      // Blank pieces from a leading, trailing or doubled hyphen are skipped, so "left-right-"
      // gives left and right.
      if (StringExtension::isNotBlank(piece)) locations.push_back(anchorFromString(piece));
    }
    slugLineLocations_ = std::move(locations);
  }
  return slugLineLocations_;
}

bool ImpositionParameters::getUseProperPageBoxes() const {
  return flagOf(ParameterKey::proper_pageboxes);
}

std::vector<double> ImpositionParameters::getHorizontalLines() const {
  return linesOf(ParameterKey::horizontal_lines);
}

std::vector<double> ImpositionParameters::getVerticalLines() const {
  return linesOf(ParameterKey::vertical_lines);
}

double ImpositionParameters::getOffsetX() const {
  return numberOf(ParameterKey::offset_x, 0);
}

double ImpositionParameters::getOffsetY() const {
  return numberOf(ParameterKey::offset_y, 0);
}

// Reads through the getters, so it throws when the name is stored as something other than text.
std::string ImpositionParameters::toString() const {
  return "ImpositionParameters(name=" + getName() + ", page=" + getPageDimensions() + ")";
}
