/*
 * Answers keyword queries about a loaded font and about the last fit of a text flow. Both
 * functions return a double whatever the fact is: a number, a 0/1 flag, or the index of a string
 * or path handed to the engine. infoFont reads the font face and the font's loading options, while
 * infoTextflow reads the placement that the last fit left in the flow together with the matrix it
 * was drawn with. Keywords are tested one after another, so the cheap answers return before the
 * lines are measured.
 */
#include "text/text_info.h"

#include <algorithm>

#include "engine.h"
#include "engine_error.h"
#include "number_text.h"
#include "option_list.h"
#include "rectangle_path.h"
#include "text/text_engine.h"
#include "text/utf.h"

namespace pdfengine::text {

double infoFont(Engine& engine, const LoadedFont& font, const std::string& keywordText,
                const std::string& optionText) {
  const OptionList options =
      OptionList::parse(optionText, {"api", "actual", "full", "acrobat", "fontsize"});
  const std::string keyword = lowerCase(keywordText);
  const FontFace& face = *font.face;
  const double size = options.number("fontsize", 1.0);
  // Font units to result units. For a face with 1000 units per em and an ascender of 750, the
  // default size 1 gives 0.75 and fontsize 12 gives 9. Angle and weight are no lengths and stay
  // unscaled.
  const double unit = size / face.unitsPerEm();
  // Texts are stored in the engine and reported by index, because the return type has room for a
  // number only.
  auto text = [&](const std::string& value) -> double { return engine.addString(value); };

  if (keyword == "ascender") return face.ascender() * unit;
  if (keyword == "descender") return face.descender() * unit;
  if (keyword == "capheight") return face.capHeight() * unit;
  if (keyword == "xheight") return face.xHeight() * unit;
  if (keyword == "linegap") return face.lineGap() * unit;
  if (keyword == "italicangle") return face.italicAngle();
  if (keyword == "weight") return face.weight();
  // Every font is written as a CID font with Unicode (Identity-H) encoding.
  if (keyword == "cidfont" || keyword == "unicodefont") return 1;
  if (keyword == "cid") return -1;  // no character asked for
  if (keyword == "standardfont" || keyword == "fallbackfont") return 0;
  if (keyword == "replacementchar") return 0;
  if (keyword == "symbolfont") return face.isSymbolic() ? 1 : 0;
  if (keyword == "willembed") return font.embedding ? 1 : 0;
  if (keyword == "willsubset") return font.embedding && font.subsetting ? 1 : 0;
  if (keyword == "codepagelist") return -1;  // Unicode fonts have no code page
  if (keyword == "encoding") {
    return text(options.flag("actual", false) ? std::string("Identity-H") : font.encoding);
  }
  if (keyword == "familyname") return text(face.familyName());
  if (keyword == "fontfile") return text(face.path());
  if (keyword == "fontname") {
    // When both flags are set, "full" wins over "acrobat"; with neither, the answer is the name
    // held in the LoadedFont, not one from the face.
    if (options.flag("full", false)) return text(face.fullName());
    if (options.flag("acrobat", false)) return text(face.postscriptName());
    return text(font.name);
  }
  if (keyword == "fontstyle") {
    // The style is derived from the face's numbers: weight 700 with a slant of -12 gives
    // "bolditalic", weight 500 with no slant gives "normal".
    const bool bold = face.weight() >= 600;
    const bool italic = face.italicAngle() != 0;
    return text(bold && italic ? "bolditalic" : bold ? "bold" : italic ? "italic" : "normal");
  }
  if (keyword == "fonttype") return text(face.isCff() ? "OpenType" : "TrueType");
  if (keyword == "outlineformat") return text(face.isCff() ? "CFF" : "TrueType");
  throw EngineError(kErrOptionValue, "Unknown keyword '" + keywordText + "' for PDF_info_font");
}

double infoTextflow(Engine& engine, int handle, const std::string& keyword) {
  Textflow& flow = engine.text().textflows.get(handle);
  const Textflow::Placement* fit = flow.lastPlacement();
  // Every keyword answered below has to be listed here, or it is refused. A keyword listed without
  // a branch of its own would fall through to the last return and report lastparalinecount.
  static const char* const kKnown[] = {"boundingbox",
                                       "boxlinecount",
                                       "firstparalinecount",
                                       "firstlinedist",
                                       "fittext",
                                       "fontscale",
                                       "lastfont",
                                       "lastfontsize",
                                       "lastmark",
                                       "lastlinedist",
                                       "lastparalinecount",
                                       "leading",
                                       "leftlinex",
                                       "leftliney",
                                       "maxlinelength",
                                       "maxliney",
                                       "minlinelength",
                                       "minliney",
                                       "returnreason",
                                       "rightlinex",
                                       "rightliney",
                                       "split",
                                       "textendx",
                                       "textendy",
                                       "textheight",
                                       "textwidth",
                                       "used",
                                       "x1",
                                       "y1",
                                       "x2",
                                       "y2",
                                       "x3",
                                       "y3",
                                       "x4",
                                       "y4"};
  // Checked before the fit is looked at, so a misspelt keyword throws even when the flow has not
  // been placed yet. The comparison is exact, without the lowering of case that infoFont does.
  if (std::none_of(std::begin(kKnown), std::end(kKnown),
                   [&](const char* k) { return keyword == k; }))
    throw EngineError(kErrOptionValue, "Unknown keyword '" + keyword + "' for PDF_info_textflow");
  if (fit == nullptr) {
    // Before the first fit only the text itself is known: no string, no path.
    if (keyword == "returnreason" || keyword == "fittext" || keyword == "boundingbox") return -1;
    return 0;
  }
  const Matrix& toUser = flow.lastMatrix();
  const auto& lines = fit->lines;
  const auto& chars = flow.chars();
  // Baselines are measured down from the top of the box, while the matrix expects y upwards from
  // its bottom. In a box 200 high, a baseline at 12 lies at y = 188 before the matrix is applied.
  auto userPoint = [&](double x, double baseline) {
    return toUser.apply(Point{x, fit->height - baseline});
  };
  // A line without characters has no x positions, so its indent stands in for the first one. The
  // shift is kept apart from the x values and has to be added to both ends of a line.
  auto lineStartX = [&](const LaidLine& l) {
    return l.x.empty() ? l.indent + l.shift : l.x.front() + l.shift;
  };
  auto lineEndX = [&](const LaidLine& l) { return l.extent + l.shift; };

  if (keyword == "returnreason") return engine.addString(fit->result);
  if (keyword == "fittext") {
    std::u32string text;
    // The end position is bounded by the character count, and page break markers are left out of
    // the returned text.
    for (size_t i = fit->startPosition; i < fit->endPosition && i < chars.size(); ++i)
      if (chars[i].cp != kNextPage) text.push_back(chars[i].cp);
    return engine.addString(encodeUtf8(text));
  }
  if (keyword == "boxlinecount") return static_cast<double>(lines.size());
  if (keyword == "fontscale") return fit->scale;
  if (keyword == "textheight") return fit->textHeight;
  // The share of the box height taken by text, at most 1: 150 of 200 gives 0.75. A box without
  // height reports 0 instead of dividing by it.
  if (keyword == "used") return fit->height > 0 ? std::min(1.0, fit->textHeight / fit->height) : 0;
  if (keyword == "lastmark") return 0;
  // The corners of the fitbox, counter-clockwise from its lower left.
  const std::array<Point, 4> corners{toUser.apply(Point{0, 0}), toUser.apply(Point{fit->width, 0}),
                                     toUser.apply(Point{fit->width, fit->height}),
                                     toUser.apply(Point{0, fit->height})};
  if (keyword == "boundingbox") return rectanglePath(engine, corners);
  // Maps index 0 to x1 and y1, up to index 3 for x4 and y4.
  for (int i = 0; i < 4; ++i) {
    const std::string n = intText(i + 1);
    if (keyword == "x" + n) return corners[i].x;
    if (keyword == "y" + n) return corners[i].y;
  }
  // The answers below need a first and a last line; a fit that placed none reports 0 for them. The
  // box corners above do not depend on lines and have been answered already.
  if (lines.empty()) return 0;
  const LaidLine& first = lines.front();
  const LaidLine& last = lines.back();
  if (keyword == "firstlinedist") return first.baseline;
  // The distance from the last baseline down to the end of the text, not to the bottom of the box.
  if (keyword == "lastlinedist") return fit->textHeight - last.baseline;
  if (keyword == "leading") return last.leading;
  if (keyword == "split") return last.softHyphen || last.splitWord ? 1 : 0;
  if (keyword == "lastfont" || keyword == "lastfontsize") {
    // Steps back from the end of the fit over control characters and break markers, which show no
    // text, to the last character that counts. The walk stops at the start of this fit, so text
    // placed by an earlier fit is never reported.
    size_t i = std::min(fit->endPosition, chars.size());
    while (i > fit->startPosition && (chars[i - 1].cp < 0x20 || chars[i - 1].cp == kLineBreak ||
                                      chars[i - 1].cp == kNextPage))
      --i;
    if (i == fit->startPosition) return keyword == "lastfont" ? -1 : 0;
    const TextFormat& f = flow.formats()[chars[i - 1].format];
    // The size is the one drawn, after the fit's scaling: 12 at scale 0.5 gives 6.
    return keyword == "lastfont" ? f.font : f.fontsize * fit->scale;
  }
  double maxLength = 0, minLength = -1;
  double maxY = 0, minY = 0;
  bool firstY = true;
  for (const LaidLine& l : lines) {
    // The shift moves both ends of a line alike and so drops out of its length.
    const double length = l.extent - (l.x.empty() ? l.indent : l.x.front());
    maxLength = std::max(maxLength, length);
    // A negative minLength means that no line has been measured yet.
    minLength = minLength < 0 ? length : std::min(minLength, length);
    // Taken at the left edge of the box, x = 0, which matters when the matrix rotates the box.
    // Since y may have either sign, a flag rather than a start value marks the first line.
    const double y = userPoint(0, l.baseline).y;
    maxY = firstY ? y : std::max(maxY, y);
    minY = firstY ? y : std::min(minY, y);
    firstY = false;
  }
  if (keyword == "maxlinelength" || keyword == "textwidth") return maxLength;
  if (keyword == "minlinelength") return minLength;
  if (keyword == "maxliney") return maxY;
  if (keyword == "minliney") return minY;
  if (keyword == "leftlinex") return userPoint(lineStartX(last), last.baseline).x;
  if (keyword == "leftliney") return userPoint(lineStartX(last), last.baseline).y;
  if (keyword == "rightlinex" || keyword == "textendx")
    return userPoint(lineEndX(last), last.baseline).x;
  if (keyword == "rightliney" || keyword == "textendy")
    return userPoint(lineEndX(last), last.baseline).y;
  // Lines of the first and last paragraph in this box.
  size_t firstPara = 0;
  for (const LaidLine& l : lines) {
    ++firstPara;
    if (l.paragraphEnd) break;
  }
  size_t lastPara = 0;
  // Counts back from the last line until the line above ends a paragraph. The last line's own mark
  // is passed over, as it closes the paragraph being counted. With five lines and ends after the
  // second and fifth, the first paragraph has 2 lines and the last has 3.
  for (size_t i = lines.size(); i > 0; --i) {
    if (i < lines.size() && lines[i - 1].paragraphEnd) break;
    ++lastPara;
  }
  if (keyword == "firstparalinecount") return static_cast<double>(firstPara);
  return static_cast<double>(lastPara);  // lastparalinecount
}

}  // namespace pdfengine::text
