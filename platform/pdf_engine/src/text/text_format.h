#pragma once

#include <optional>
#include <string>
#include <vector>

#include "colour.h"
#include "option_list.h"

namespace pdfengine {
class Engine;
}

namespace pdfengine::text {

enum class Alignment { Left, Center, Right, Justify };
enum class TabAlignment { Left, Center, Right, Decimal };
enum class TabMethod { Relative, Typewriter, Ruler };
enum class AdjustMethod { Auto, Clip, Nofit, Shrink, Split, Spread };

// The formatting in effect at one character of a text flow. Character
// options (font, size, colours, underline) act from where they stand;
// alignment is read at the start of each line, lastalignment at its end.
struct TextFormat {
  std::string fontname;
  std::string encoding = "unicode";
  int font = -1;  // handle, resolved from fontname/encoding when first needed
  double fontsize = 0;
  double leading = 100;  // points, or percent of fontsize when leadingPercent
  bool leadingPercent = true;
  Alignment alignment = Alignment::Left;
  std::optional<Alignment> lastalignment;  // unset: like alignment, justify → left
  std::optional<Colour> fillcolor;         // unset: black
  std::optional<Colour> strokecolor;
  bool underline = false;
  bool strikeout = false;
  double charspacing = 0;
  double wordspacing = 0;
  double horizscaling = 100;  // percent
  double textrise = 0;
  int textrendering = 0;
  bool kerning = false;
  std::vector<double> ruler;
  std::vector<TabAlignment> tabalignment;
  char32_t tabalignchar = U'.';
  TabMethod hortabmethod = TabMethod::Relative;
  double hortabsize = 7.5;
  AdjustMethod adjustmethod = AdjustMethod::Auto;
  double shrinklimit = 85;  // percent
  double minspacing = 50;   // percent of a space
  double maxspacing = 500;  // percent of a space
  double leftindent = 0;
  double rightindent = 0;
  double parindent = 0;
  bool charref = false;
  // Leader filling the gap a tab leaves: its text repeated, started at the
  // gap or on a grid of its own width; empty for none.
  std::u32string leader;
  bool leaderGrid = false;

  double leadingPoints() const { return leadingPercent ? fontsize * leading / 100.0 : leading; }
  Alignment lastLineAlignment() const {
    if (lastalignment) return *lastalignment;
    return alignment == Alignment::Justify ? Alignment::Left : alignment;
  }
};

// The keys of text format options (accepted by create_textflow and inline
// option lists).
bool isFormatKey(const std::string& key);

// Applies every format key of `options` to `format`; other keys are left to
// the caller. Fonts are resolved later, so an unknown font fails where it is
// first used with its name in the message. Colours are read as the engine
// reads them everywhere. Throws EngineError on bad values.
void applyFormatOptions(Engine& engine, TextFormat& format, const OptionList& options);

}  // namespace pdfengine::text
