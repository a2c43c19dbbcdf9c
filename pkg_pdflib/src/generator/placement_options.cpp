/*
 * Builds the option text that the players hand to the engine, and keeps nothing between calls. The
 * two fit builders treat the box differently: imageFitOptions appends it in every case, while
 * pdfPlacementOptions respects one already given. Only setFontOutline calls the engine itself.
 */
#include "pkg_pdflib/generator/placement_options.h"

#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_pdflib/engine_text.h"
#include "pkg_pdflib/pdflib_wrapper.h"

void setFontOutline(PdflibWrapper& wrapper, const std::string& fontName, const std::string& path) {
  // From major version 10 the outline is set as an option with both values passed through
  // optionValue; older engines take it as a parameter with braces around each part.
  if (wrapper.get_majorversion() < 10) {
    wrapper.set_parameter("fontoutline", "{" + fontName + "}={" + path + "}");
  } else {
    wrapper.set_option("fontoutline={" + EngineText::optionValue(fontName) + "=" +
                       EngineText::optionValue(path) + "}");
  }
}

std::optional<std::string> normalisedStylesheet(const std::vector<std::string>& texts) {
  std::string joined;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) joined += ' ';
    joined += texts[i];
  }
  if (joined.empty()) return std::nullopt;
  for (char& c : joined) {
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  }
  std::string normalised = StringExtension::trimAll(joined);
  // Only empty texts (joined by blanks) leave an earlier style sheet in place.
  if (normalised.empty()) return std::nullopt;
  return normalised;
}

std::string boxSizeOption(double width, double height) {
  return "boxsize={" + doubleToText(width) + " " + doubleToText(height) + "}";
}

std::string imageFitOptions(const std::optional<std::string>& options, const std::string& name,
                            double width, double height) {
  // Without options and with the name logo, the list becomes "fitmethod=auto
  // matchbox={name={logo}}" before the box is added. Options that are present but empty get no
  // default.
  std::string list = options.value_or("fitmethod=auto");
  if (!name.empty()) list = StringExtension::trim(list + " matchbox={name={" + name + "}}");
  return StringExtension::trim(list + " " + boxSizeOption(width, height));
}

std::string pdfPlacementOptions(const std::string& options, double width, double height) {
  // This is a plain text search, so the word counts wherever it occurs in the options.
  if (options.find("boxsize") != std::string::npos) return options;
  return boxSizeOption(width, height) + " " + options;
}
