/*
 * Turns text with inline option lists into a list of characters that each hold the index of a
 * format, shapes them into glyphs, then breaks and places lines in boxes of a given size. The
 * constructor runs the first half in a fixed order: start format and macros, parse(), then
 * shape(), which needs the fonts that addChar() has looked up. Each fit() call does the second
 * half from _position onward through place(), breakLine() and measure(), then moves _position so
 * that the next box continues the text. Glyph advances stay in font units, so a flow can be tried
 * at many scales without being shaped again. Baselines count downward from the top of the box, and
 * x counts from its left edge.
 */
#include "textflow.h"

#include <algorithm>
#include <cmath>

#include "char_refs.h"
#include "engine.h"
#include "engine_error.h"
#include "number_text.h"
#include "text/text_engine.h"
#include "utf.h"

namespace pdfengine::text {
namespace {

// Slack for comparing summed widths and heights with a limit. Without it, rounding could push out
// a line that fills its box exactly.
constexpr double kEpsilon = 1e-6;

// These characters offer a line break, take word spacing and stretch in justified lines. The
// no-break space U+00A0 is absent, so it stays glued to its neighbours and keeps its width.
bool isSpace(char32_t c) {
  return c == U' ' || c == U'\u3000';
}
// The line may end after these, and the character stays on the upper line. The soft hyphen is
// handled apart in breakLine(), since it has a width only at a line end.
bool isBreakAfter(char32_t c) {
  return c == U'-' || c == U'\u2010' || c == U'\u2013' || c == U'\u2014';
}
// Control characters have no glyph and no width of their own, need no font, and end a shaping run.
bool isControl(char32_t c) {
  return c == kParagraphBreak || c == kLineBreak || c == kNextPage || c == kTab;
}

// The casts matter: std::isspace is undefined for negative values, which bytes of multi-byte UTF-8
// characters have where char is signed.
std::string trim(std::string_view text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
  return std::string(text.substr(b, e - b));
}

// Answers 0 for "none", which parse() takes as "no inline lists". A single byte is tested before a
// number, so "5" means the digit itself (code 53), while "60" and "0x3C" both mean "<".
char32_t parseOptListChar(const std::string& key, const std::string& value) {
  if (lowerCase(value) == "none") return 0;
  if (value.size() == 1) return static_cast<unsigned char>(value[0]);
  std::string lower = lowerCase(value);
  long code = -1;
  if (lower.size() > 2 && lower[0] == '0' && lower[1] == 'x') {
    code = std::strtol(lower.c_str() + 2, nullptr, 16);
  } else if (auto n = parseNumber(value)) {
    code = static_cast<long>(*n);
  }
  // Zero is refused as a code because it already means "none". A value that is neither hexadecimal
  // nor a number arrives here as -1.
  if (code <= 0 || code > 0x10FFFF) {
    throw EngineError(kErrOptionValue, "Option '" + key + "' has the value '" + value +
                                           "', expected one character or its code");
  }
  return static_cast<char32_t>(code);
}

}  // namespace

// ---- fit options -------------------------------------------------------------

TextFitOptions TextFitOptions::parse(const std::string& text) {
  OptionList options = OptionList::parse(text,
                                         {"fitmethod", "verticalalign", "firstlinedist",
                                          "lastlinedist", "maxlines", "orientate", "blind"},
                                         {"showborder", "showtabs"});
  TextFitOptions out;
  // The default is passed as a keyword and runs through the same chain as a given value, so an
  // absent option and its spelled-out default end up the same.
  const std::string method = options.keyword("fitmethod", "nofit");
  if (method == "nofit") {
    out.fitmethod = Method::Nofit;
  } else if (method == "clip") {
    out.fitmethod = Method::Clip;
  } else if (method == "auto") {
    out.fitmethod = Method::Auto;
  } else {
    throw EngineError(kErrOptionValue, "Option 'fitmethod' has the value '" + method +
                                           "', expected nofit, clip or auto");
  }
  const std::string valign = options.keyword("verticalalign", "top");
  if (valign == "top") {
    out.verticalalign = VAlign::Top;
  } else if (valign == "center") {
    out.verticalalign = VAlign::Center;
  } else if (valign == "bottom") {
    out.verticalalign = VAlign::Bottom;
  } else if (valign == "justify") {
    out.verticalalign = VAlign::Justify;
  } else {
    throw EngineError(kErrOptionValue, "Option 'verticalalign' has the value '" + valign +
                                           "', expected top, center, bottom or justify");
  }
  const std::string first = options.keyword("firstlinedist", "leading");
  if (first == "leading") {
    out.firstlinedist = FirstLineDist::Leading;
  } else if (first == "ascender") {
    out.firstlinedist = FirstLineDist::Ascender;
  } else if (first == "capheight") {
    out.firstlinedist = FirstLineDist::Capheight;
  } else if (first == "xheight") {
    out.firstlinedist = FirstLineDist::Xheight;
  } else {
    // A value that is none of the keywords is read as a distance, which place() uses as it stands,
    // without scaling it along with the fonts.
    out.firstlinedist = FirstLineDist::Number;
    out.firstlinedistValue = parseNumberValue("firstlinedist", first);
  }
  const std::string last = options.keyword("lastlinedist", "0");
  if (last == "descender") {
    out.lastlinedistDescender = true;
  } else {
    out.lastlinedistValue = parseNumberValue("lastlinedist", last);
  }
  const std::string maxlines = options.keyword("maxlines", "0");
  // "auto" leaves the member as constructed. place() applies a limit only above 0, so "0" means no
  // limit; a fraction is cut off, so "2.7" allows two lines.
  if (maxlines != "auto") {
    out.maxlines = static_cast<int>(parseNumberValue("maxlines", maxlines));
    if (out.maxlines < 0) {
      throw EngineError(kErrOptionValue, "Option 'maxlines' must not be negative");
    }
  }
  const std::string orientate = options.keyword("orientate", "north");
  if (orientate == "north") {
    out.orientate = 0;
  } else if (orientate == "west") {
    out.orientate = 1;
  } else if (orientate == "south") {
    out.orientate = 2;
  } else if (orientate == "east") {
    out.orientate = 3;
  } else {
    throw EngineError(kErrOptionValue, "Option 'orientate' has the value '" + orientate +
                                           "', expected north, west, south or east");
  }
  out.blind = options.flag("blind", false);
  return out;
}

// ---- parsing -----------------------------------------------------------------

Textflow::Textflow(std::string_view utf8Text, const std::string& options, Engine& engine)
    : _engine(engine), _fonts(engine.text().fonts) {
  // One format must exist before anything else runs, because addChar(), editFormat() and parse()
  // read _formats.back() without a check.
  _formats.emplace_back();
  OptionList creation = OptionList::parseAny(options);
  // This pass picks out the keys that are no format options and refuses unknown ones; the format
  // itself is set afterwards from the whole list. Macros defined here are ready before the text
  // that calls them is parsed.
  for (const auto& [key, value] : creation.entries()) {
    if (key == "begoptlistchar") {
      _begOptListChar = parseOptListChar(key, value.text());
    } else if (key == "endoptlistchar") {
      _endOptListChar = parseOptListChar(key, value.text());
    } else if (key == "macro") {
      // Rewrapped as an inline list so that applyInline() does the pairing and checking of
      // definitions in one place.
      applyInline("macro={" + value.raw() + "}");
    } else if (!isFormatKey(key)) {
      throw EngineError(kErrUnknownOption, "Unknown option '" + key + "'");
    }
  }
  applyFormatOptions(_engine, _formats.back(), creation);
  parse(decodeUtf8(utf8Text));
  shape();
}

// Gives a format that may be changed without restyling text already added. Characters refer to
// formats by index, so a format in use is copied first. While _formatFresh is set no character
// uses the last format, and several lists in a row with no text between them share one entry.
TextFormat& Textflow::editFormat() {
  if (!_formatFresh) {
    TextFormat copy = _formats.back();
    _formats.push_back(std::move(copy));
    _formatFresh = true;
  }
  return _formats.back();
}

// Expands leading macro calls, then splits the rest into macro definitions, breaks and format
// options. Unknown keys throw before this list's own format options or breaks take effect.
void Textflow::applyInline(std::string_view list) {
  std::string text = trim(list);
  // A macro call: "&name", possibly followed by further options.
  while (!text.empty() && text[0] == '&') {
    // The name runs to the next blank: "&h1 fontsize=12" calls "h1" and leaves "fontsize=12" for
    // the next round, so "&a &b" makes two calls.
    size_t end = 1;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    const std::string name = text.substr(1, end - 1);
    auto macro = _macros.find(name);
    if (macro == _macros.end()) {
      throw EngineError(kErrOptionValue, "Macro '" + name + "' is not defined");
    }
    const std::string body = macro->second;
    // The body takes the same path as a typed list, so a macro can call others. It is applied
    // before the options after the name, which can therefore override it.
    applyInline(body);
    text = trim(std::string_view(text).substr(end));
  }
  if (text.empty()) return;
  // A macro block may separate its key from the braced definitions by blanks
  // ("macro {name {...}}"), the form style sheets are written in.
  if (lowerCase(text.substr(0, 5)) == "macro") {
    // Starts behind the five letters of "macro". At least one blank is required, so "macro={...}"
    // stays untouched, while "macro {h1 {fontsize=20}}" becomes "macro={h1 {fontsize=20}}".
    size_t brace = 5;
    while (brace < text.size() && std::isspace(static_cast<unsigned char>(text[brace]))) ++brace;
    if (brace > 5 && brace < text.size() && text[brace] == '{')
      text = "macro=" + text.substr(brace);
  }
  OptionList options = OptionList::parseAny(text);
  bool formatChange = false;
  // Breaks are collected and added after the format change, whatever the order in the list. With
  // "nextparagraph leading=20" the break character already has leading 20. This counts because
  // breakLine() takes the height of an empty line from its break character, and fit() takes the
  // last line's alignment from it.
  std::vector<char32_t> commands;
  for (const auto& [key, value] : options.entries()) {
    if (key == "macro") {
      std::vector<OptionValue> items = value.items();
      if (items.size() % 2 != 0) {
        throw EngineError(kErrOptionValue,
                          "Option 'macro' needs pairs of a name and an option list");
      }
      for (size_t i = 0; i < items.size(); i += 2) {
        OptionList::parseAny(items[i + 1].raw());  // reject a malformed body now
        // The body is kept as text and parsed again at each call. Defining a name twice replaces
        // the earlier body for later calls.
        _macros[items[i].text()] = items[i + 1].raw();
      }
    } else if (key == "nextline") {
      if (parseBoolean(key, value)) commands.push_back(kLineBreak);
    } else if (key == "nextparagraph") {
      if (parseBoolean(key, value)) commands.push_back(kParagraphBreak);
    } else if (key == "nextpage") {
      if (parseBoolean(key, value)) commands.push_back(kNextPage);
    } else if (isFormatKey(key)) {
      formatChange = true;
    } else {
      throw EngineError(kErrUnknownOption, "Unknown option '" + key + "' in text flow");
    }
  }
  // editFormat() is called only when a format key was seen, so a list of mere macros or breaks
  // adds no format.
  if (formatChange) applyFormatOptions(_engine, editFormat(), options);
  for (char32_t c : commands) addChar(c);
}

// Appends one character in the current format. The font is looked up here rather than when the
// option is read, so fontname and encoding may come from separate lists; the result is stored in
// the format and not looked up again.
void Textflow::addChar(char32_t cp) {
  TextFormat& format = _formats.back();
  // From here on the format is in use, and the next change must go to a copy.
  _formatFresh = false;
  if (format.font < 0 && !format.fontname.empty()) {
    format.font = _fonts.byName(format.fontname, format.encoding);
  }
  // Breaks and tabs pass without a font or size, so a flow may begin with them before a font is
  // chosen.
  if (!isControl(cp) && format.font < 0) {
    throw EngineError(kErrOptionValue, "Text flow has text but no font (option 'fontname')");
  }
  if (!isControl(cp) && format.fontsize <= 0) {
    throw EngineError(kErrOptionValue, "Text flow has text but no font size (option 'fontsize')");
  }
  FlowChar c;
  c.cp = cp;
  c.format = static_cast<uint32_t>(_formats.size() - 1);
  _chars.push_back(c);
}

// Walks the text once, with format changes applying to what follows. The order of tests matters:
// inline lists first, then character references, then line ends and plain characters.
void Textflow::parse(std::u32string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const char32_t c = text[i];
    if (_begOptListChar != 0 && c == _begOptListChar) {
      // The list runs to the closing character outside braces.
      size_t j = i + 1;
      // A closing character within braces belongs to a nested value, as in "<macro={a {x>y}}>",
      // where the list ends at the last ">". A backslash hides the next character from this scan.
      int depth = 0;
      for (; j < text.size(); ++j) {
        if (text[j] == U'\\' && j + 1 < text.size()) {
          ++j;
        } else if (text[j] == U'{') {
          ++depth;
        } else if (text[j] == U'}') {
          --depth;
        } else if (text[j] == _endOptListChar && depth <= 0) {
          break;
        }
      }
      if (j >= text.size()) {
        throw EngineError(kErrOption,
                          "Inline option list is not closed: " +
                              encodeUtf8(text.substr(i, std::min<size_t>(60, text.size() - i))));
      }
      applyInline(encodeUtf8(text.substr(i + 1, j - i - 1)));
      i = j + 1;
      continue;
    }
    // The flag is read from the current format, so an inline list can switch references on or off
    // midway. A decoded character goes straight to addChar(), so a reference to the opening
    // character does not start a list. An "&" that cannot be decoded is kept as text.
    if (c == U'&' && _formats.back().charref) {
      size_t length = 0;
      if (auto decoded = decodeCharRef(text.substr(i), length)) {
        addChar(*decoded);
        i += length;
        continue;
      }
    }
    if (c == U'\r') {
      addChar(kParagraphBreak);
      // CR LF counts as one paragraph break, not two.
      i += (i + 1 < text.size() && text[i + 1] == U'\n') ? 2 : 1;
      continue;
    }
    if (c == U'\n' || c == U'\u2029' || c == U'\u0085') {
      addChar(kParagraphBreak);
    } else if (c == U'\u000B' || c == U'\u2028' || c == U'\u0013') {
      addChar(kLineBreak);
    } else if (c == U'\u000C') {
      addChar(kNextPage);  // form feed
    } else if (c == U'\t') {
      addChar(kTab);
    } else if (c >= 0x20) {
      addChar(c);  // other control characters stand for nothing
    }
    ++i;
  }
}

// Shapes the text in runs of equal font and kerning. A change of size or spacing does not end a
// run, since advances are in font units; kerning thus works across a change of size within a word.
void Textflow::shape() {
  size_t i = 0;
  while (i < _chars.size()) {
    if (isControl(_chars[i].cp)) {
      ++i;
      continue;
    }
    const TextFormat& f = _formats[_chars[i].format];
    size_t j = i + 1;
    while (j < _chars.size() && !isControl(_chars[j].cp)) {
      const TextFormat& g = _formats[_chars[j].format];
      if (g.font != f.font || g.kerning != f.kerning) break;
      ++j;
    }
    std::u32string run;
    // A soft hyphen is swapped for a zero width space one for one, which keeps run indices in step
    // with _chars; the cluster lookup below relies on that.
    for (size_t k = i; k < j; ++k)
      run.push_back(_chars[k].cp == kSoftHyphen ? U'\u200B' : _chars[k].cp);
    const LoadedFont& font = _fonts.get(f.font);
    std::vector<ShapedGlyph> shaped = shapeRun(*font.face, run, f.kerning || font.kerning);
    for (const ShapedGlyph& g : shaped) {
      FlowChar& owner = _chars[i + g.cluster];
      if (owner.cp == kSoftHyphen) continue;  // shown only at a line end
      // glyphStart has a meaning only while glyphCount is above 0. When an "fi" ligature is
      // formed, "f" owns the glyph and its whole advance, and "i" keeps no glyph and no advance.
      if (owner.glyphCount == 0) owner.glyphStart = static_cast<uint32_t>(_glyphs.size());
      _glyphs.push_back(g);
      owner.glyphCount++;
      owner.advance += g.advance;
    }
    i = j;
  }
}

// ---- metrics -----------------------------------------------------------------

const LoadedFont& Textflow::fontOf(const FlowChar& c) const {
  return _fonts.get(_formats[c.format].font);
}

double Textflow::fontSizeOf(const FlowChar& c, double scale) const {
  return _formats[c.format].fontsize * scale;
}

// The hyphen drawn for a soft hyphen at a line end is the glyph of the plain "-" in that
// character's font.
ShapedGlyph Textflow::hyphenGlyph(const FlowChar& c) const {
  const FontFace& face = *fontOf(c).face;
  ShapedGlyph g;
  g.gid = face.glyphOf(U'-');
  g.advance = face.advanceOf(g.gid);
  return g;
}

double Textflow::spaceWidth(const TextFormat& format, double scale) const {
  // Before a font is chosen a blank counts as a quarter of the font size, 3 at size 12. A tab can
  // need this width without a font.
  if (format.font < 0) return format.fontsize * scale * 0.25;
  const FontFace& face = *_fonts.get(format.font).face;
  return face.advanceOf(face.glyphOf(U' ')) * format.fontsize * scale / face.unitsPerEm();
}

double Textflow::hyphenWidth(const FlowChar& c, double scale) const {
  return hyphenGlyph(c).advance * fontSizeOf(c, scale) / fontOf(c).face->unitsPerEm();
}

// The advance goes from font units to the scaled size and is stretched by horizscaling; spacing is
// then added unscaled. An advance of 500 in 1000 units at size 12, horizscaling 50 and charspacing
// 0.2 gives 6 * 0.5 + 0.2 = 3.2. Tabs count as 0, because their place depends on the line.
double Textflow::widthOf(size_t index, double scale) const {
  const FlowChar& c = _chars[index];
  if (isControl(c.cp) || c.cp == kSoftHyphen) return 0;
  const TextFormat& f = _formats[c.format];
  const double upem = fontOf(c).face->unitsPerEm();
  double w = c.advance * f.fontsize * scale / upem * f.horizscaling / 100.0 + f.charspacing;
  if (isSpace(c.cp)) w += f.wordspacing;
  return w;
}

// Lays out [line.start, end) and sets x and extent; tabs are placed by the
// format of the tab character. `hscale` compresses the glyphs and blanks of
// a shrunk line; tab stops stay where the ruler puts them.
void Textflow::measure(LaidLine& line, size_t end, double scale, double hscale) const {
  line.x.assign(end - line.start, 0);
  double x = line.indent;
  // The text between a ruler tab and the next tab or the line's end. It is first laid out straight
  // from tabX and moved as a block once its width is known.
  struct Segment {
    size_t first = 0;
    double tabX = 0;
    double stop = 0;
    TabAlignment align = TabAlignment::Left;
    bool active = false;
  } seg;
  // For a tab at 40, a right-aligned stop at 200 and text 50 wide, the text starts at 150, so its
  // positions and the pen move by 110.
  auto closeSegment = [&](size_t upTo) {
    if (!seg.active) return;
    double segWidth = x - seg.tabX;
    double before = segWidth;  // width up to the decimal character
    if (seg.align == TabAlignment::Decimal) {
      // The decimal character comes from the format of the tab itself, which stands just before
      // the segment. If the text lacks it, the whole width counts and the text ends at the stop,
      // as with right alignment.
      char32_t mark = _formats[_chars[seg.first > 0 ? seg.first - 1 : 0].format].tabalignchar;
      for (size_t k = seg.first; k < upTo; ++k) {
        if (_chars[k].cp == mark) {
          before = line.x[k - line.start] - seg.tabX;
          break;
        }
      }
    }
    double start = seg.tabX;
    switch (seg.align) {
      case TabAlignment::Left:
        start = seg.stop;
        break;
      case TabAlignment::Right:
        start = seg.stop - segWidth;
        break;
      case TabAlignment::Center:
        start = seg.stop - segWidth / 2;
        break;
      case TabAlignment::Decimal:
        start = seg.stop - before;
        break;
    }
    // Text too wide for its stop starts at the tab's own place instead of running back over what
    // precedes it.
    start = std::max(start, seg.tabX);
    const double shift = start - seg.tabX;
    for (size_t k = seg.first; k < upTo; ++k) line.x[k - line.start] += shift;
    x += shift;
    seg.active = false;
  };
  for (size_t i = line.start; i < end; ++i) {
    const FlowChar& c = _chars[i];
    if (c.cp == kTab) {
      closeSegment(i);
      line.x[i - line.start] = x;
      const TextFormat& f = _formats[c.format];
      if (f.hortabmethod == TabMethod::Ruler) {
        size_t k = 0;
        while (k < f.ruler.size() && f.ruler[k] <= x + kEpsilon) ++k;
        if (k < f.ruler.size()) {
          seg.active = true;
          seg.first = i + 1;
          seg.tabX = x;
          seg.stop = f.ruler[k];
          seg.align = f.tabalignment.empty()
                          ? TabAlignment::Left
                          : f.tabalignment[std::min(k, f.tabalignment.size() - 1)];
        } else {
          // Past the last ruler position a tab stands for a blank.
          x += spaceWidth(f, scale) * hscale;
        }
      } else if (f.hortabmethod == TabMethod::Typewriter) {
        // Moves to the next multiple of hortabsize: with 36, a tab at 50 goes to 72 and one at 72
        // goes to 108. The epsilon treats a pen a rounding error short of 72 as being on it.
        x = (std::floor((x + kEpsilon) / f.hortabsize) + 1) * f.hortabsize;
      } else {
        x += f.hortabsize;
      }
      continue;
    }
    line.x[i - line.start] = x;
    x += widthOf(i, scale) * hscale;
  }
  closeSegment(end);
  // The extent ignores trailing blanks.
  double extent = line.indent;
  for (size_t i = line.start; i < end; ++i) {
    if (isSpace(_chars[i].cp) || isControl(_chars[i].cp)) continue;
    extent = std::max(extent, line.x[i - line.start] + widthOf(i, scale) * hscale);
  }
  line.extent = extent;
}

// Walks forward with a running measure until a forced break or until visible text passes the
// limit, goes back to the last permitted break, then lays the chosen range out with measure(). The
// start must be a valid index. The result's next is beyond start in each case, which lets the loop
// in place() end.
LaidLine Textflow::breakLine(size_t start, double width, double scale) const {
  LaidLine line;
  line.start = start;
  // The paragraph indent applies at the start of the flow and after a paragraph break, not after a
  // line or page break.
  const bool paragraphStart = start == 0 || _chars[start - 1].cp == kParagraphBreak;
  const TextFormat& f0 = _formats[_chars[start].format];
  line.indent = f0.leftindent + (paragraphStart ? f0.parindent : 0);
  line.available = width - f0.leftindent - f0.rightindent;
  // The limit is a right edge counted from the box's left side, as x is, whereas available is a
  // width. For a box of 300 with indents 20 and 10, the limit is 290 and available is 270.
  const double limit = width - f0.rightindent;
  const bool shrink = f0.adjustmethod == AdjustMethod::Shrink;
  // A shrinking line may take as much text as fits when its glyphs are
  // compressed down to the shrink limit; tab stops do not move.
  const double minHscale = shrink ? std::clamp(f0.shrinklimit, 1.0, 100.0) / 100.0 : 1.0;

  // Running measure of the line so far, as measure() would lay it out: the
  // characters after a ruler tab move when the segment is closed.
  struct Probe {
    double x = 0;            // pen, before the shift of the open segment
    double fixedExtent = 0;  // right edge of visible text before the segment
    bool segment = false;
    double tabX = 0, stop = 0;
    TabAlignment align = TabAlignment::Left;
    char32_t mark = U'.';
    bool markFound = false;
    double markX = 0;
    bool visibleInSegment = false;
    double segmentEnd = 0;  // end of its last visible character, unshifted

    // Repeats the alignment rules of closeSegment in measure(), but for a segment still growing.
    // The two must agree, or a line chosen here would not fit once it is laid out.
    double shift() const {
      if (!segment) return 0;
      const double segWidth = x - tabX;
      const double before = markFound ? markX - tabX : segWidth;
      double begin = stop;
      switch (align) {
        case TabAlignment::Left:
          begin = stop;
          break;
        case TabAlignment::Right:
          begin = stop - segWidth;
          break;
        case TabAlignment::Center:
          begin = stop - segWidth / 2;
          break;
        case TabAlignment::Decimal:
          begin = stop - before;
          break;
      }
      return std::max(begin, tabX) - tabX;
    }
    double extent() const {
      return visibleInSegment ? std::max(fixedExtent, segmentEnd + shift()) : fixedExtent;
    }
    // Makes the pending shift permanent, so that the next tab looks for its stop from the moved
    // pen.
    void closeSegment() {
      const double s = shift();
      if (visibleInSegment) fixedExtent = std::max(fixedExtent, segmentEnd + s);
      x += s;
      segment = false;
      visibleInSegment = false;
      markFound = false;
    }
  } probe;
  probe.x = line.indent;
  probe.fixedExtent = line.indent;
  // Must treat tabs and widths as the loop in measure() does, with minHscale as the compression.
  auto advance = [&](size_t index) {
    const FlowChar& c = _chars[index];
    if (c.cp == kTab) {
      probe.closeSegment();
      const TextFormat& f = _formats[c.format];
      if (f.hortabmethod == TabMethod::Ruler) {
        size_t k = 0;
        while (k < f.ruler.size() && f.ruler[k] <= probe.x + kEpsilon) ++k;
        if (k < f.ruler.size()) {
          probe.segment = true;
          probe.tabX = probe.x;
          probe.stop = f.ruler[k];
          probe.align = f.tabalignment.empty()
                            ? TabAlignment::Left
                            : f.tabalignment[std::min(k, f.tabalignment.size() - 1)];
          probe.mark = f.tabalignchar;
        } else {
          probe.x += spaceWidth(f, scale) * minHscale;
        }
      } else if (f.hortabmethod == TabMethod::Typewriter) {
        probe.x = (std::floor((probe.x + kEpsilon) / f.hortabsize) + 1) * f.hortabsize;
      } else {
        probe.x += f.hortabsize;
      }
      return;
    }
    if (probe.segment && probe.align == TabAlignment::Decimal && !probe.markFound &&
        c.cp == probe.mark) {
      probe.markFound = true;
      probe.markX = probe.x;
    }
    probe.x += widthOf(index, scale) * minHscale;
    // Blanks move the pen but not the visible edge, so blanks at the end of a line may hang over
    // the limit without causing a break.
    if (isSpace(c.cp) || isControl(c.cp)) return;
    if (probe.segment) {
      probe.visibleInSegment = true;
      probe.segmentEnd = probe.x;
    } else {
      probe.fixedExtent = std::max(probe.fixedExtent, probe.x);
    }
  };

  // Find the end of the line: the furthest break that fits.
  size_t i = start;
  // A recorded break lies beyond start, so a value up to start means none was found.
  size_t lastBreak = 0;  // index of the character after which the line may end (+1)
  bool lastBreakSoft = false;
  size_t end = start;
  bool ended = false;
  while (i < _chars.size()) {
    const char32_t cp = _chars[i].cp;
    // The break character belongs to no line: the line ends before it and the next one starts
    // after it.
    if (cp == kParagraphBreak || cp == kLineBreak || cp == kNextPage) {
      end = i;
      line.next = i + 1;
      line.paragraphEnd = cp == kParagraphBreak;
      line.forcedBreak = cp == kLineBreak;
      line.nextPage = cp == kNextPage;
      ended = true;
      break;
    }
    // Taken before the character is added, as this is where a visible hyphen would begin if the
    // line ended at a soft hyphen.
    const double position = probe.x + probe.shift();
    advance(i);
    if (!isSpace(cp)) {
      double needed = probe.extent();
      if (cp == kSoftHyphen) {
        const FlowChar& c = _chars[i];
        needed = std::max(needed, position + hyphenWidth(c, scale) * minHscale);
      }
      // The first character is accepted even if it is wider than the box; otherwise a narrow box
      // would give an empty line and no progress.
      if (needed > limit + kEpsilon && i > start) {
        if (lastBreak > start) {
          end = lastBreak;
          line.softHyphen = lastBreakSoft;
          line.next = lastBreak;
          // Blanks after the break belong to no line.
          while (line.next < _chars.size() && isSpace(_chars[line.next].cp)) ++line.next;
        } else if (f0.adjustmethod == AdjustMethod::Nofit ||
                   f0.adjustmethod == AdjustMethod::Clip) {
          // The word stays whole and runs past the line's end.
          size_t j = i + 1;
          while (j < _chars.size() && !isSpace(_chars[j].cp) && !isControl(_chars[j].cp) &&
                 !isBreakAfter(_chars[j - 1].cp) && _chars[j - 1].cp != kSoftHyphen)
            ++j;
          end = j;
          line.next = j;
          line.clipped = f0.adjustmethod == AdjustMethod::Clip;
          while (line.next < _chars.size() && isSpace(_chars[line.next].cp)) ++line.next;
        } else {
          // A word longer than the line breaks between characters.
          end = i;
          line.next = i;
          line.splitWord = true;
        }
        ended = true;
        break;
      }
      // Breaks are recorded after the overflow test, so a soft hyphen counts only if the line has
      // room for the hyphen itself.
      if (cp == kSoftHyphen) {
        lastBreak = i + 1;
        lastBreakSoft = true;
      } else if (isBreakAfter(cp)) {
        lastBreak = i + 1;
        lastBreakSoft = false;
      }
    } else {
      lastBreak = i + 1;
      lastBreakSoft = false;
    }
    ++i;
  }
  // Text that runs out ends its paragraph too, so fit() gives it the last line's alignment.
  if (!ended) {
    end = _chars.size();
    line.next = end;
    line.paragraphEnd = true;
  }
  line.end = end;
  // measure() gives a soft hyphen no width, so the width of the hyphen that will be drawn is added
  // to the extent here.
  auto layOut = [&](double hscale) {
    measure(line, end, scale, hscale);
    if (line.softHyphen)
      line.extent = line.x[end - 1 - start] + hyphenWidth(_chars[end - 1], scale) * hscale;
    line.hscale = hscale;
  };
  layOut(1);
  if (shrink && line.extent > limit + kEpsilon && line.extent > line.indent) {
    // The extent grows with the compression but not in proportion (a tab
    // stop keeps its place), so find the widest compression that fits.
    double fits = minHscale;
    double tooWide = 1;
    // Halves the interval until it is below a millionth, at most 20 rounds. The last trial may
    // have been too wide, so the line is laid out once more with the value that fits.
    while (tooWide - fits > 1e-6) {
      const double middle = (fits + tooWide) / 2;
      layOut(middle);
      (line.extent <= limit + kEpsilon ? fits : tooWide) = middle;
    }
    layOut(fits);
  }

  // Vertical metrics: the largest of the line's characters (or of the break
  // character for an empty line).
  const size_t to = end > start ? end : std::min(start + 1, _chars.size());
  for (size_t k = start; k < to; ++k) {
    const TextFormat& f = _formats[_chars[k].format];
    // Leading counts even for a character without a font, which gives an empty line at the start
    // of a flow its height.
    line.leading = std::max(line.leading, f.leadingPoints() * scale);
    if (f.font < 0) continue;
    const FontFace& face = *_fonts.get(f.font).face;
    const double unit = f.fontsize * scale / face.unitsPerEm();
    line.ascender = std::max(line.ascender, face.ascender() * unit);
    // Font descenders are negative below the baseline; the sign is turned to give a depth. For
    // -200 in 1000 units at size 12 the depth is 2.4.
    line.descender = std::max(line.descender, -face.descender() * unit);
    line.capheight = std::max(line.capheight, face.capHeight() * unit);
    line.xheight = std::max(line.xheight, face.xHeight() * unit);
  }
  return line;
}

// ---- fitting -----------------------------------------------------------------

bool Textflow::place(Placement& out, size_t start, double width, double height, double scale,
                     const TextFitOptions& options) const {
  // Clears what an earlier trial left behind, since fit() passes the same object again and again.
  // The flow's own position is not touched, so trials have no lasting effect.
  out = Placement();
  out.scale = scale;
  out.width = width;
  out.height = height;
  out.startPosition = start;
  size_t pos = start;
  double y = 0;
  bool clean = true;
  bool nextPage = false;
  auto lastDist = [&](const LaidLine& l) {
    return options.lastlinedistDescender ? l.descender : options.lastlinedistValue;
  };
  while (pos < _chars.size()) {
    if (options.maxlines > 0 && static_cast<int>(out.lines.size()) >= options.maxlines) break;
    LaidLine line = breakLine(pos, width, scale);
    // Distance from the previous baseline, replaced by the firstlinedist choice for the first
    // line. With ascender 9 and leading 14, the baselines are 9, 23 and 37.
    double dist = line.leading;
    if (out.lines.empty()) {
      switch (options.firstlinedist) {
        case FirstLineDist::Leading:
          dist = line.leading;
          break;
        case FirstLineDist::Ascender:
          dist = line.ascender;
          break;
        case FirstLineDist::Capheight:
          dist = line.capheight;
          break;
        case FirstLineDist::Xheight:
          dist = line.xheight;
          break;
        case FirstLineDist::Number:
          dist = options.firstlinedistValue;
          break;
      }
    }
    const double baseline = y + dist;
    // Each line is tested as if it were the last, with lastlinedist below it. A line that does not
    // fit leaves pos alone and so opens the next box.
    if (baseline + lastDist(line) > height + kEpsilon) break;
    // A split word or an overlong line is still placed. It just makes the answer false, which
    // sends fit() on to a smaller scale in auto mode.
    if (line.splitWord || line.extent > width + kEpsilon) clean = false;
    line.baseline = baseline;
    y = baseline;
    pos = line.next;
    nextPage = line.nextPage;
    out.lines.push_back(std::move(line));
    if (nextPage) break;
  }
  out.endPosition = pos;
  if (!out.lines.empty()) out.textHeight = y + lastDist(out.lines.back());
  // The page break is tested first, so a flow whose last character is a page break answers
  // "_nextpage", not "_stop". "_boxempty" means that not one line fitted; the position is
  // unchanged, and the same box would give the same answer again.
  if (nextPage) {
    out.result = "_nextpage";
  } else if (pos >= _chars.size()) {
    out.result = "_stop";
  } else if (out.lines.empty()) {
    out.result = "_boxempty";
  } else {
    out.result = "_boxfull";
  }
  return clean && (out.result == "_stop" || out.result == "_nextpage");
}

// Places the text from _position on, aligns the lines, and stores and returns the result.
// Alignment comes after the scale is settled, so place() can be repeated freely before it.
Textflow::Placement Textflow::fit(double width, double height, const TextFitOptions& options) {
  Placement placement;
  const size_t start = _position;
  bool fits = place(placement, start, width, height, 1.0, options);
  if (!fits && options.fitmethod == TextFitOptions::Method::Auto) {
    // Shrink all font sizes uniformly to the largest scale at which the rest
    // of the flow fits.
    double lo = 0.01, hi = 1.0;
    Placement trial;
    if (place(trial, start, width, height, lo, options)) {
      // Throughout the search lo is a scale that fits. Sixteen halvings of 0.99 leave a gap of
      // about 0.000015.
      for (int k = 0; k < 16; ++k) {
        const double mid = (lo + hi) / 2;
        if (place(trial, start, width, height, mid, options)) {
          lo = mid;
        } else {
          hi = mid;
        }
      }
    }
    // Needed because the last trial may have failed. If even 0.01 was too large, the text is
    // placed at that scale as far as it goes.
    place(placement, start, width, height, lo, options);
  }

  // Horizontal alignment of each line.
  for (LaidLine& line : placement.lines) {
    if (line.end <= line.start) continue;
    const TextFormat& first = _formats[_chars[line.start].format];
    const TextFormat& last = _formats[_chars[std::min(line.end, _chars.size()) - 1].format];
    // A forced line or page break counts like a paragraph end, so justified text before it is not
    // stretched unless the last-line alignment asks for it.
    const bool lastOfParagraph =
        line.paragraphEnd || line.forcedBreak || line.nextPage || line.next >= _chars.size();
    Alignment align = first.alignment;
    if (lastOfParagraph) {
      // The break character's format decides where there is one, so an option set just before the
      // break still reaches this line.
      const TextFormat& atEnd = line.end < _chars.size() ? _formats[_chars[line.end].format] : last;
      align = atEnd.lastLineAlignment();
    }
    // The extent includes the indent, so this is the gap up to the right indent. It is negative
    // for a line that overruns, which Justify leaves alone.
    const double free = width - first.rightindent - line.extent;
    if (align == Alignment::Right) {
      line.shift = free;
    } else if (align == Alignment::Center) {
      line.shift = free / 2;
    } else if (align == Alignment::Justify && free > 0) {
      // Spread the free width over the blanks between the words, after the
      // last tab of the line.
      size_t from = line.start;
      // Widening blanks before a tab would move the text off its stop.
      for (size_t k = line.start; k < line.end; ++k)
        if (_chars[k].cp == kTab) from = k + 1;
      size_t lastVisible = line.end;
      while (lastVisible > from && isSpace(_chars[lastVisible - 1].cp)) --lastVisible;
      int blanks = 0;
      // Trailing blanks are not counted; a share given to them would leave the last word short of
      // the right edge.
      for (size_t k = from; k < lastVisible; ++k)
        if (isSpace(_chars[k].cp)) ++blanks;
      if (blanks > 0) {
        const double extra = free / blanks;
        // Beyond this limit the line keeps its normal blanks and stays at the left. With 12 free
        // over 4 blanks each gains 3, and a blank of 3 with maxspacing 500 would allow up to 15.
        if (extra <= spaceWidth(first, placement.scale) * first.maxspacing / 100.0) {
          line.spaceExtra = extra;
          double added = 0;
          // A blank moves what follows it, not itself: with 3 extra per blank, the words shift by
          // 0, 3, 6 and so on. Trailing blanks move along but are not widened.
          for (size_t k = from; k < line.end; ++k) {
            line.x[k - line.start] += added;
            if (isSpace(_chars[k].cp) && k < lastVisible) added += extra;
          }
          line.extent = width - first.rightindent;
        }
      }
    }
  }

  // Vertical alignment.
  if (!placement.lines.empty() && placement.textHeight < height) {
    const double free = height - placement.textHeight;
    if (options.verticalalign == TextFitOptions::VAlign::Center) {
      for (LaidLine& line : placement.lines) line.baseline += free / 2;
    } else if (options.verticalalign == TextFitOptions::VAlign::Bottom) {
      for (LaidLine& line : placement.lines) line.baseline += free;
    } else if (options.verticalalign == TextFitOptions::VAlign::Justify &&
               placement.lines.size() > 1) {
      // There is one gap fewer than lines, so the first line stays and the last moves by the full
      // free height: 20 free over three lines adds 0, 10 and 20. A single line stays at the top.
      const double step = free / static_cast<double>(placement.lines.size() - 1);
      for (size_t k = 0; k < placement.lines.size(); ++k)
        placement.lines[k].baseline += step * static_cast<double>(k);
    }
  }

  _position = placement.endPosition;
  // Stored after alignment, so the kept copy has the final shifts and baselines.
  _last = placement;
  _hasPlacement = true;
  return placement;
}

}  // namespace pdfengine::text
