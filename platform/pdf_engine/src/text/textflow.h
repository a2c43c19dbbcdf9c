#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "font_table.h"
#include "geometry.h"
#include "shaper.h"
#include "text_format.h"

namespace pdfengine {
class Engine;
}

namespace pdfengine::text {

// Characters with a meaning of their own in a flow.
constexpr char32_t kParagraphBreak = U'\n';
constexpr char32_t kLineBreak = U'\u2028';
constexpr char32_t kNextPage = U'\uFFFF';
constexpr char32_t kTab = U'\t';
constexpr char32_t kSoftHyphen = U'\u00AD';

// One character of a flow with the glyphs shaped for it.
struct FlowChar {
  char32_t cp = 0;
  uint32_t format = 0;      // index into Textflow::formats()
  uint32_t glyphStart = 0;  // into Textflow::glyphs()
  uint32_t glyphCount = 0;
  int advance = 0;  // sum of the glyph advances, font units
};

enum class FirstLineDist { Leading, Ascender, Capheight, Xheight, Number };

struct TextFitOptions {
  enum class Method { Nofit, Clip, Auto } fitmethod = Method::Nofit;
  enum class VAlign { Top, Center, Bottom, Justify } verticalalign = VAlign::Top;
  FirstLineDist firstlinedist = FirstLineDist::Leading;
  double firstlinedistValue = 0;
  bool lastlinedistDescender = false;
  double lastlinedistValue = 0;
  int maxlines = 0;   // 0: no limit
  int orientate = 0;  // quarter turns counter-clockwise: 0 north, 1 west, 2 south, 3 east
  bool blind = false;

  // Parses fit_textflow's option list (showborder and showtabs are accepted
  // and ignored, as they only concern display).
  static TextFitOptions parse(const std::string& options);
};

// One laid-out line: the characters [start, end) with their x positions from
// the box's left edge, before alignment.
struct LaidLine {
  size_t start = 0;
  size_t end = 0;
  size_t next = 0;  // where the following line starts
  bool paragraphEnd = false;
  bool forcedBreak = false;
  bool softHyphen = false;  // ends at a soft hyphen, which is shown
  bool nextPage = false;
  bool splitWord = false;  // a word longer than the line was broken
  bool clipped = false;    // an overlong word kept whole under adjustmethod=clip
  std::vector<double> x;   // per character in [start, end)
  double extent = 0;       // right edge of the last visible character
  double hscale = 1;       // compression of an adjustmethod=shrink line
  double available = 0;    // width between the indents
  double indent = 0;       // left indent of the line
  double ascender = 0, descender = 0, capheight = 0, xheight = 0, leading = 0;
  double baseline = 0;    // distance of the baseline below the box top
  double shift = 0;       // alignment offset
  double spaceExtra = 0;  // extra width per space of a justified line
};

// A text flow: text with inline option lists, laid out into boxes one after
// the other.
class Textflow {
 public:
  // Parses the text and its creation options; fonts named in either are
  // loaded through `fonts`. Throws EngineError on bad options, unclosed
  // inline option lists, unknown macros and missing fonts.
  Textflow(std::string_view utf8Text, const std::string& options, Engine& engine);

  const std::vector<FlowChar>& chars() const { return _chars; }
  const std::vector<TextFormat>& formats() const { return _formats; }
  const std::vector<ShapedGlyph>& glyphs() const { return _glyphs; }

  struct Placement {
    std::vector<LaidLine> lines;
    double scale = 1;  // font scale chosen by fitmethod=auto
    double width = 0;  // box size in the text's own orientation
    double height = 0;
    std::string result;  // "_stop", "_boxfull", "_nextpage", "_boxempty"
    size_t startPosition = 0;
    size_t endPosition = 0;
    double textHeight = 0;  // top of the box to the last line's lastlinedist
  };

  // Lays out the next part of the flow into a box of the given size (in the
  // text's own orientation) and moves on; the placement says what went where.
  Placement fit(double width, double height, const TextFitOptions& options);
  const Placement* lastPlacement() const { return _hasPlacement ? &_last : nullptr; }
  // Where the last placement went: its box frame in user coordinates.
  void setLastMatrix(const Matrix& boxToUser) { _lastMatrix = boxToUser; }
  const Matrix& lastMatrix() const { return _lastMatrix; }

  // Metric helpers shared with the writer.
  const LoadedFont& fontOf(const FlowChar& c) const;
  double fontSizeOf(const FlowChar& c, double scale) const;
  // Width of one character in a line of the given scale (without justify).
  double widthOf(size_t index, double scale) const;
  double hyphenWidth(const FlowChar& c, double scale) const;
  double spaceWidth(const TextFormat& format, double scale) const;
  // The glyph and advance of "-" in a character's font (for soft hyphens).
  ShapedGlyph hyphenGlyph(const FlowChar& c) const;

 private:
  void parse(std::u32string_view text);
  void applyInline(std::string_view list);
  void addChar(char32_t cp);
  TextFormat& editFormat();
  void shape();

  LaidLine breakLine(size_t start, double width, double scale) const;
  void measure(LaidLine& line, size_t end, double scale, double hscale = 1) const;
  bool place(Placement& out, size_t start, double width, double height, double scale,
             const TextFitOptions& options) const;

  Engine& _engine;
  FontTable& _fonts;
  std::vector<TextFormat> _formats;
  std::vector<FlowChar> _chars;
  std::vector<ShapedGlyph> _glyphs;
  std::map<std::string, std::string> _macros;
  char32_t _begOptListChar = U'<';
  char32_t _endOptListChar = U'>';
  bool _formatFresh = false;  // the last format has no characters yet
  size_t _position = 0;
  Placement _last;
  Matrix _lastMatrix;
  bool _hasPlacement = false;
};

}  // namespace pdfengine::text
