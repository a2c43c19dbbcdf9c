/*
 * Turns a graphics state option list into the text of PDF dictionary entries, built up in one
 * string in a fixed order whatever the order of the options. The small helpers look up keywords,
 * check ranges and append a name, a value and a trailing space, so that entries can follow one
 * another without separators. A bad value throws EngineError in the middle of the work, so the
 * caller gets either the complete entries or none.
 */
#include "gstate_options.h"

#include <array>
#include <utility>

#include "engine_error.h"
#include "line_options.h"
#include "number_text.h"
#include "option_list.h"

namespace pdfengine {

namespace {

// Keyword (lower case) and PDF name of every blend mode.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kBlendModes{{
    {"normal", "Normal"},
    {"multiply", "Multiply"},
    {"screen", "Screen"},
    {"overlay", "Overlay"},
    {"darken", "Darken"},
    {"lighten", "Lighten"},
    {"colordodge", "ColorDodge"},
    {"colorburn", "ColorBurn"},
    {"hardlight", "HardLight"},
    {"softlight", "SoftLight"},
    {"difference", "Difference"},
    {"exclusion", "Exclusion"},
    {"hue", "Hue"},
    {"saturation", "Saturation"},
    {"color", "Color"},
    {"luminosity", "Luminosity"},
}};

// The word "saturation" is both a rendering intent and a blend mode, so a lookup must be given the
// table that belongs to its option.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kRenderingIntents{{
    {"absolutecolorimetric", "AbsoluteColorimetric"},
    {"relativecolorimetric", "RelativeColorimetric"},
    {"saturation", "Saturation"},
    {"perceptual", "Perceptual"},
}};

// The value is compared in lower case: "ColorBurn" matches "colorburn" and gives "/ColorBurn".
// When no keyword matches, the error quotes the value as the caller wrote it.
template <size_t N>
std::string pdfNameOf(const std::array<std::pair<std::string_view, std::string_view>, N>& table,
                      std::string_view key, const OptionValue& value) {
  const std::string word = lowerCase(value.text());
  for (const auto& [keyword, name] : table)
    if (word == keyword) return "/" + std::string(name);
  throw EngineError(kErrOptionValue,
                    "Option '" + std::string(key) + "' has the bad value '" + value.text() + "'");
}

void addNumber(std::string& pdf, std::string_view name, double value) {
  pdf += name;
  pdf += ' ';
  appendReal(pdf, value);
  pdf += ' ';
}

void addFlag(std::string& pdf, std::string_view name, bool value) {
  pdf += name;
  pdf += value ? " true " : " false ";
}

// The option must be present, because the result of number() is dereferenced without a test;
// callers check has() first. Both limits are themselves allowed.
double numberIn(const OptionList& options, std::string_view key, double low, double high) {
  const double value = *options.number(key);
  // The negated form also rejects NaN, for which every comparison is false.
  if (!(value >= low && value <= high))
    throw EngineError(kErrOptionValue, "Option '" + std::string(key) + "' must lie between " +
                                           realText(low) + " and " + realText(high));
  return value;
}

}  // namespace

GStateEntries readGStateOptions(std::string_view optlist) {
  const OptionList options = OptionList::parse(
      optlist, {"opacityfill", "opacitystroke", "overprintfill", "overprintstroke", "overprintmode",
                "blendmode", "alphaisshape", "textknockout", "renderingintent", "linewidth",
                "linecap", "linejoin", "miterlimit", "dasharray", "dashphase", "flatness",
                "smoothness", "strokeadjust"});
  GStateEntries entries;
  std::string& pdf = entries.pdf;
  // PDF names are case-sensitive: lower case /ca and /op apply to filling, upper case /CA and /OP
  // to stroking.
  for (const auto& [key, name] : {std::pair{"opacityfill", "/ca"}, {"opacitystroke", "/CA"}}) {
    const std::optional<double> opacity = options.number(key);
    if (!opacity) continue;
    if (!(*opacity >= 0 && *opacity <= 1))
      throw EngineError(kErrOptionValue, "Opacity " + realText(*opacity) + " is outside 0 to 1");
    addNumber(pdf, name, *opacity);
  }
  if (const OptionValue* v = options.find("overprintfill"))
    addFlag(pdf, "/op", parseBoolean("overprintfill", *v));
  if (const OptionValue* v = options.find("overprintstroke"))
    addFlag(pdf, "/OP", parseBoolean("overprintstroke", *v));
  if (options.has("overprintmode")) {
    // has() was tested above, so the default 0 has no effect here and a missing option writes no
    // /OPM.
    const int mode = options.integer("overprintmode", 0);
    if (mode != 0 && mode != 1)
      throw EngineError(kErrOptionValue, "Option 'overprintmode' must be 0 or 1");
    addNumber(pdf, "/OPM", mode);
  }
  if (const OptionValue* v = options.find("blendmode")) {
    const std::vector<OptionValue> modes = v->items();
    if (modes.empty()) throw EngineError(kErrOptionValue, "Option 'blendmode' is empty");
    pdf += "/BM ";
    // One mode is written as a plain name, several as an array: "multiply" gives "/BM /Multiply ",
    // while multiply and normal together give "/BM [/Multiply /Normal ] ".
    if (modes.size() > 1) pdf += '[';
    for (const OptionValue& mode : modes) pdf += pdfNameOf(kBlendModes, "blendmode", mode) + ' ';
    if (modes.size() > 1) pdf += "] ";
  }
  if (const OptionValue* v = options.find("alphaisshape"))
    addFlag(pdf, "/AIS", parseBoolean("alphaisshape", *v));
  if (const OptionValue* v = options.find("textknockout"))
    addFlag(pdf, "/TK", parseBoolean("textknockout", *v));
  if (const OptionValue* v = options.find("renderingintent")) {
    // "auto" leaves the intent to the output device: no entry.
    if (lowerCase(v->text()) != "auto")
      pdf += "/RI " + pdfNameOf(kRenderingIntents, "renderingintent", *v) + ' ';
  }
  // The line options come from the list already parsed above, and only the values that are set are
  // written. The width leaves twice, as /LW in the text and as a number in lineWidth, so the
  // caller need not search the text for it.
  const LineOptions line = readLineOptions(options);
  if (line.width) addNumber(pdf, "/LW", *line.width);
  entries.lineWidth = line.width;
  if (line.cap) addNumber(pdf, "/LC", *line.cap);
  if (line.join) addNumber(pdf, "/LJ", *line.join);
  if (line.miterLimit) addNumber(pdf, "/ML", *line.miterLimit);
  // The /D entry takes a single array that holds the dash array and the phase; its outer brackets
  // are added here.
  if (line.dashed) pdf += "/D [" + line.dashText() + "] ";
  if (options.has("flatness")) addNumber(pdf, "/FL", numberIn(options, "flatness", 0, 100));
  if (options.has("smoothness")) addNumber(pdf, "/SM", numberIn(options, "smoothness", 0, 1));
  if (const OptionValue* v = options.find("strokeadjust"))
    addFlag(pdf, "/SA", parseBoolean("strokeadjust", *v));
  return entries;
}

}  // namespace pdfengine
