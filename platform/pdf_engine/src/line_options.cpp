/*
 * Turns line settings from an option list into a checked LineOptions and renders its dash part as
 * PDF text. readLineOptions looks each option up, converts its word or number and throws an
 * EngineError on a bad value, so a returned struct holds values in range. Options that were not
 * given stay unset, which keeps them apart from a given zero.
 */
#include "line_options.h"

#include "engine_error.h"
#include "number_text.h"

namespace pdfengine {

namespace {

int lineCapValue(const OptionValue& v) {
  // Matching ignores letter case, so 'Round' gives 1, while the error shows the word as it was
  // written.
  const std::string w = lowerCase(v.text());
  if (w == "0" || w == "butt") return 0;
  if (w == "1" || w == "round") return 1;
  if (w == "2" || w == "projecting" || w == "square") return 2;
  throw EngineError(kErrOptionValue, "Option 'linecap' has the bad value '" + v.text() + "'");
}

int lineJoinValue(const OptionValue& v) {
  const std::string w = lowerCase(v.text());
  if (w == "0" || w == "miter") return 0;
  if (w == "1" || w == "round") return 1;
  if (w == "2" || w == "bevel") return 2;
  throw EngineError(kErrOptionValue, "Option 'linejoin' has the bad value '" + v.text() + "'");
}

}  // namespace

std::string LineOptions::dashText() const {
  bool allZero = true;
  // An empty array also counts as all zero: dashes 0 0 with phase 5 give "[] 5", while 3 0 with
  // phase 0 gives "[3 0] 0".
  for (double d : dashes) allZero = allZero && d == 0;
  std::string text = "[";
  if (!allZero) {
    for (size_t i = 0; i < dashes.size(); ++i) {
      if (i) text += ' ';
      appendReal(text, dashes[i]);
    }
  }
  text += "] ";
  appendReal(text, dashPhase);
  return text;
}

LineOptions readLineOptions(const OptionList& options) {
  LineOptions line;
  if (const OptionValue* v = options.find("linewidth")) {
    line.width = parseNumberValue("linewidth", v->text());
    if (*line.width < 0)
      throw EngineError(kErrOptionValue, "Option 'linewidth' must not be negative");
  }
  if (const OptionValue* v = options.find("linecap")) line.cap = lineCapValue(*v);
  if (const OptionValue* v = options.find("linejoin")) line.join = lineJoinValue(*v);
  line.miterLimit = options.number("miterlimit");
  if (line.miterLimit && *line.miterLimit < 1)
    throw EngineError(kErrOptionValue, "Option 'miterlimit' must be at least 1");
  if (options.has("dasharray") || options.has("dashphase")) {
    line.dashed = true;
    // With dashphase alone the array stays empty, which dashText writes as a solid line.
    line.dashes = options.numbers("dasharray").value_or(std::vector<double>{});
    for (double d : line.dashes)
      if (d < 0) throw EngineError(kErrOptionValue, "Option 'dasharray' must not be negative");
    line.dashPhase = options.number("dashphase", 0);
  }
  return line;
}

}  // namespace pdfengine
