/*
 * Turns parsed option lists into changes of a TextFormat. Each entry is matched by key, converted
 * by a small helper that throws EngineError naming the key and the bad value, and stored in its
 * field. Fields whose keys are absent keep their values, so a later option list builds on the
 * format left by earlier ones. Font names are just recorded here; the handle is marked as
 * unresolved for later lookup.
 */
#include "text_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>

#include "colour_output.h"
#include "engine_error.h"
#include "number_text.h"
#include "text/utf.h"

namespace pdfengine::text {
namespace {

// This list and the branches of applyFormatOptions have to name the same keys, because isFormatKey
// answers from the list alone. The array size must match too: a larger one would add empty
// entries, and an empty key would then count as a format key.
constexpr std::array<std::string_view, 31> kFormatKeys = {
    "fontname",      "encoding",     "font",         "fontsize",      "leading",      "alignment",
    "lastalignment", "fillcolor",    "strokecolor",  "underline",     "strikeout",    "charspacing",
    "wordspacing",   "horizscaling", "textrise",     "textrendering", "kerning",      "ruler",
    "tabalignment",  "tabalignchar", "hortabmethod", "hortabsize",    "adjustmethod", "shrinklimit",
    "minspacing",    "maxspacing",   "leftindent",   "rightindent",   "parindent",    "charref",
    "leader"};

// Being noreturn lets the parsers below end with a call to it instead of a return value.
[[noreturn]] void badValue(std::string_view key, const std::string& value,
                           std::string_view expected) {
  throw EngineError(kErrOptionValue, "Option '" + std::string(key) + "' has the value '" + value +
                                         "', expected " + std::string(expected));
}

Alignment parseAlignment(std::string_view key, const OptionValue& value) {
  const std::string word = lowerCase(value.text());
  if (word == "left") return Alignment::Left;
  if (word == "center") return Alignment::Center;
  if (word == "right") return Alignment::Right;
  if (word == "justify") return Alignment::Justify;
  badValue(key, value.text(), "left, center, right or justify");
}

TabAlignment parseTabAlignment(std::string_view key, const OptionValue& value) {
  const std::string word = lowerCase(value.text());
  if (word == "left") return TabAlignment::Left;
  if (word == "center") return TabAlignment::Center;
  if (word == "right") return TabAlignment::Right;
  if (word == "decimal") return TabAlignment::Decimal;
  badValue(key, value.text(), "left, center, right or decimal");
}

// The percent sign is optional and changes nothing in the result: "85%" and "85" both give 85, not
// 0.85.
double percentOf(std::string_view key, const OptionValue& value) {
  std::string text = value.text();
  if (!text.empty() && text.back() == '%') text.pop_back();
  return parseNumberValue(key, text);
}

double numberOf(std::string_view key, const OptionValue& value) {
  return parseNumberValue(key, value.text());
}

// A whole number within the integer range, checked before the conversion,
// which is undefined beyond it.
int integerOf(std::string_view key, const OptionValue& value) {
  const double n = numberOf(key, value);
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // as well. The trunc test then turns away fractions such as 2.5.
  if (!(n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) ||
      n != std::trunc(n))
    badValue(key, value.text(), "an integer");
  return static_cast<int>(n);
}

}  // namespace

bool isFormatKey(const std::string& key) {
  return std::find(kFormatKeys.begin(), kFormatKeys.end(), key) != kFormatKeys.end();
}

void applyFormatOptions(Engine& engine, TextFormat& format, const OptionList& options) {
  // Entries take effect in list order, directly in `format`. When a value throws, the entries
  // before it have already been applied, so a caller that needs all or nothing has to work on a
  // copy.
  for (const auto& [key, value] : options.entries()) {
    if (key == "fontname") {
      format.fontname = value.text();
      // A handle found for the former name or encoding no longer fits; -1 makes the font be looked
      // up again when it is next needed.
      format.font = -1;
    } else if (key == "encoding") {
      format.encoding = value.text();
      format.font = -1;
    } else if (key == "font") {
      format.font = integerOf(key, value);
      // An explicit handle replaces the name. Of "font" and "fontname" in one list, the later
      // entry therefore decides.
      format.fontname.clear();
    } else if (key == "fontsize") {
      double size = numberOf(key, value);
      if (size <= 0) badValue(key, value.text(), "a font size above 0");
      format.fontsize = size;
    } else if (key == "leading") {
      std::string text = value.text();
      // The sign has to be noted before percentOf drops it, as it selects the unit. With fontsize
      // 10, "120%" leads to 12 points in leadingPoints(), while "14" means 14 points at any font
      // size.
      format.leadingPercent = !text.empty() && text.back() == '%';
      format.leading = percentOf(key, value);
    } else if (key == "alignment") {
      format.alignment = parseAlignment(key, value);
    } else if (key == "lastalignment") {
      format.lastalignment = parseAlignment(key, value);
    } else if (key == "fillcolor") {
      format.fillcolor = parseColourOption(engine, key, value);
    } else if (key == "strokecolor") {
      format.strokecolor = parseColourOption(engine, key, value);
    } else if (key == "underline") {
      format.underline = parseBoolean(key, value);
    } else if (key == "strikeout") {
      format.strikeout = parseBoolean(key, value);
    } else if (key == "charspacing") {
      format.charspacing = numberOf(key, value);
    } else if (key == "wordspacing") {
      format.wordspacing = numberOf(key, value);
    } else if (key == "horizscaling") {
      format.horizscaling = percentOf(key, value);
    } else if (key == "textrise") {
      format.textrise = numberOf(key, value);
    } else if (key == "textrendering") {
      const int mode = integerOf(key, value);
      // The number is later written unchanged as the operand of the PDF Tr operator, which defines
      // the modes 0 to 7.
      if (mode < 0 || mode > 7) badValue(key, value.text(), "a text rendering mode from 0 to 7");
      format.textrendering = mode;
    } else if (key == "kerning") {
      format.kerning = parseBoolean(key, value);
    } else if (key == "ruler") {
      // A new ruler replaces the old one as a whole; without the clear, its stops would be added
      // behind those already set. The same holds for tabalignment below.
      format.ruler.clear();
      for (const auto& item : value.items()) format.ruler.push_back(numberOf(key, item));
    } else if (key == "tabalignment") {
      format.tabalignment.clear();
      for (const auto& item : value.items())
        format.tabalignment.push_back(parseTabAlignment(key, item));
    } else if (key == "tabalignchar") {
      std::string text = value.text();
      if (text.empty()) badValue(key, text, "one character");
      // A number of two or more characters is a character code, so "46" means a full stop. A
      // single digit stands for itself: "5" aligns at the character 5, not at code 5.
      if (auto code = parseNumber(text); code && text.size() > 1) {
        format.tabalignchar = static_cast<char32_t>(*code);
      } else {
        format.tabalignchar = static_cast<unsigned char>(text[0]);
      }
    } else if (key == "hortabmethod") {
      const std::string word = lowerCase(value.text());
      if (word == "relative") {
        format.hortabmethod = TabMethod::Relative;
      } else if (word == "typewriter") {
        format.hortabmethod = TabMethod::Typewriter;
      } else if (word == "ruler") {
        format.hortabmethod = TabMethod::Ruler;
      } else {
        badValue(key, value.text(), "relative, typewriter or ruler");
      }
    } else if (key == "hortabsize") {
      format.hortabsize = numberOf(key, value);
    } else if (key == "adjustmethod") {
      const std::string word = lowerCase(value.text());
      if (word == "auto") {
        format.adjustmethod = AdjustMethod::Auto;
      } else if (word == "clip") {
        format.adjustmethod = AdjustMethod::Clip;
      } else if (word == "nofit") {
        format.adjustmethod = AdjustMethod::Nofit;
      } else if (word == "shrink") {
        format.adjustmethod = AdjustMethod::Shrink;
      } else if (word == "split") {
        format.adjustmethod = AdjustMethod::Split;
      } else if (word == "spread") {
        format.adjustmethod = AdjustMethod::Spread;
      } else {
        badValue(key, value.text(), "auto, clip, nofit, shrink, split or spread");
      }
    } else if (key == "shrinklimit") {
      // Kept as a percentage, like minspacing and maxspacing, so 85 stands for 85 percent and
      // users of these fields have to divide by 100.
      format.shrinklimit = percentOf(key, value);
    } else if (key == "minspacing") {
      format.minspacing = percentOf(key, value);
    } else if (key == "maxspacing") {
      format.maxspacing = percentOf(key, value);
    } else if (key == "leftindent") {
      format.leftindent = numberOf(key, value);
    } else if (key == "rightindent") {
      format.rightindent = numberOf(key, value);
    } else if (key == "parindent") {
      format.parindent = numberOf(key, value);
    } else if (key == "charref") {
      format.charref = parseBoolean(key, value);
    } else if (key == "leader") {
      // The value is itself an option list, so its raw form is parsed again with its own two keys.
      const OptionList leader = OptionList::parse(value.raw(), {"alignment", "text"});
      const std::string alignment = leader.keyword("alignment", "none");
      if (alignment != "none" && alignment != "grid")
        badValue("leader alignment", alignment, "none or grid");
      // Both leader fields are set together, so a leader option that leaves out a key returns that
      // part to its default, a full stop or no grid, rather than keeping the earlier setting.
      format.leader = decodeUtf8(leader.text("text", "."));
      format.leaderGrid = alignment == "grid";
    }
  }
}

}  // namespace pdfengine::text
