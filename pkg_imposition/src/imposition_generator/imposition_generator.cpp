/*
 * Checks that the builder's fields are set, writes them into a settings map under their hyphenated
 * keys and lets ImpositionParameters::fromMap take it from there. Enum members, number lists and
 * anchors are turned into text, because the getters of the parameters parse them from text.
 * Settings made in code thus pass the same validation as settings that arrive as a map.
 */
#include "pkg_imposition/imposition_generator.h"

#include <stdexcept>
#include <string_view>

#include "pkg_core/number_text.h"

namespace {

// Tests presence only; an empty text or list passes. The first unset field ends the check, so an
// unset rows gives "Must supply rows" and nothing about later fields.
template <typename T>
void require(const std::optional<T>& field, std::string_view name) {
  if (!field) throw std::runtime_error("Must supply " + std::string(name));
}

// "[3.0, 5.0]", "[]" when empty.
std::string listText(const std::vector<double>& numbers) {
  std::string text = "[";
  for (double number : numbers) {
    // A size above 1 means that a number already follows the bracket, so a comma is due.
    if (text.size() > 1) text += ", ";
    text += doubleToText(number);
  }
  return text + "]";
}

// Joins in list order, as in "left-right". The order must survive, since the placing of the file
// name label depends on which anchor comes first.
std::string anchorsText(const std::vector<Anchor>& anchors) {
  std::string text;
  for (Anchor anchor : anchors) {
    if (!text.empty()) text += "-";
    text += enumName(anchor);
  }
  return text;
}

template <NamedEnum E>
std::string nameOf(E member) {
  return std::string(enumName(member));
}

}  // namespace

// Stricter than isRequired: the name, the extra lines and the offsets must be set here too. It
// returns the builder itself so that build() can pass it straight on.
const ImpositionGeneratorBuilder& ImpositionGeneratorBuilder::validate() const {
  require(horizontalAnchor, "horizontalAnchor");
  require(verticalAnchor, "verticalAnchor");
  require(sluglinesLocation, "sluglinesLocation");
  require(fitboxFacing, "fitboxFacing");
  require(flowDirection, "flowDirection");
  require(flowStart, "flowStart");
  require(impositionType, "impositionType");
  require(fitboxOrientation, "fitboxOrientation");
  require(outputDevice, "outputDevice");
  require(pagePosition, "pagePosition");
  require(sheetPosition, "sheetPosition");
  require(fileSpec, "fileSpec");
  require(name, "name");
  require(cropmarksAdd, "cropmarksAdd");
  require(properPageboxes, "properPageboxes");
  require(sluglinesAdd, "sluglinesAdd");
  require(bleed, "bleed");
  require(cropmarksLength, "cropmarksLength");
  require(cropmarksWidth, "cropmarksWidth");
  require(fitboxRotation, "fitboxRotation");
  require(pageHeight, "pageHeight");
  require(pageWidth, "pageWidth");
  require(sheetHeight, "sheetHeight");
  require(sheetWidth, "sheetWidth");
  require(horizontalInterspace, "horizontalInterspace");
  require(horizontalLines, "horizontalLines");
  require(verticalInterspace, "verticalInterspace");
  require(verticalLines, "verticalLines");
  require(columns, "columns");
  require(rows, "rows");
  require(offsetX, "offsetX");
  require(offsetY, "offsetY");
  return *this;
}

ImpositionGenerator ImpositionGeneratorBuilder::build() const {
  return ImpositionGenerator(validate());
}

ImpositionGenerator::ImpositionGenerator(const ImpositionGeneratorBuilder& b) {
  // Repeated for callers that construct without build(), because the map below dereferences every
  // optional.
  b.validate();
  // Each item is a pair led by a text, so the braces make a JSON object, which addAll insists on.
  // The interspaces must be text, as their getter refuses a JSON array. The offsets are stored as
  // text and the other numbers as numbers; numberOf reads both.
  const ImpositionParameters::Map map = {
      {"bleed", *b.bleed},
      {"columns", *b.columns},
      {"cropmarks-add", *b.cropmarksAdd},
      {"cropmarks-length", *b.cropmarksLength},
      {"cropmarks-width", *b.cropmarksWidth},
      {"file-spec", *b.fileSpec},
      {"fitbox-facing", nameOf(*b.fitboxFacing)},
      {"fitbox-orientation", nameOf(*b.fitboxOrientation)},
      {"fitbox-rotation", *b.fitboxRotation},
      {"flow-direction", nameOf(*b.flowDirection)},
      {"flow-start", nameOf(*b.flowStart)},
      {"horizontal-anchor", nameOf(*b.horizontalAnchor)},
      {"horizontal-interspace", listText(*b.horizontalInterspace)},
      {"imposition-type", nameOf(*b.impositionType)},
      {"name", *b.name},
      {"output-device", nameOf(*b.outputDevice)},
      {"page-height", *b.pageHeight},
      {"page-position", nameOf(*b.pagePosition)},
      {"page-width", *b.pageWidth},
      {"proper-pageboxes", *b.properPageboxes},
      {"rows", *b.rows},
      {"sheet-height", *b.sheetHeight},
      {"sheet-position", nameOf(*b.sheetPosition)},
      {"sheet-width", *b.sheetWidth},
      {"sluglines-add", *b.sluglinesAdd},
      {"sluglines-location", anchorsText(*b.sluglinesLocation)},
      {"vertical-anchor", nameOf(*b.verticalAnchor)},
      {"vertical-interspace", listText(*b.verticalInterspace)},
      {"horizontal-lines", listText(*b.horizontalLines)},
      {"vertical-lines", listText(*b.verticalLines)},
      {"offset-x", doubleToText(*b.offsetX)},
      {"offset-y", doubleToText(*b.offsetY)},
  };
  // A name or file spec that was set but left empty gets its default here.
  parameters_ = ImpositionParameters::fromMap(map);
}
