/*
 * Writes laid-out text as PDF content stream operators. writePlacement goes through the lines of a
 * fit, cuts them into runs of one format and writes a text object for each, with tab leaders in
 * between and underline and strikeout bars gathered for the end. writeShowText does the same for a
 * single string at a given matrix. Both send glyphs through GlyphRun, which keeps track of the
 * pen, and report them to noteGlyph, which records in the font the glyphs used and the text they
 * stand for.
 */
#include "text_writer.h"

#include <cmath>

#include "number_text.h"

namespace pdfengine::text {
namespace {

// Glyph codes are two bytes wide, so just the low 16 bits are written, with leading zeros: glyph
// 300 becomes "012C".
void appendHexGlyph(std::string& out, uint32_t gid) {
  static const char* digits = "0123456789ABCDEF";
  out += digits[(gid >> 12) & 0xF];
  out += digits[(gid >> 8) & 0xF];
  out += digits[(gid >> 4) & 0xF];
  out += digits[gid & 0xF];
}

// The blank after each number, the last included, lets callers append the operator name directly.
void appendNumbers(std::string& out, std::initializer_list<double> values) {
  for (double v : values) {
    appendReal(out, v);
    out += ' ';
  }
}

void appendMatrix(std::string& out, const Matrix& m) {
  appendNumbers(out, {m.a, m.b, m.c, m.d, m.e, m.f});
}

// Writes a TJ array: glyphs with the adjustments that put each at its place.
class GlyphRun {
 public:
  // Opens the array at once, so nothing else may be appended to the same string until finish()
  // closes it. startX has to be the x set by the Tm before it.
  GlyphRun(std::string& out, double size, double hscale, double startX)
      : _out(out), _size(size), _hscale(hscale), _pen(startX) {
    _out += '[';
  }
  void moveTo(double x) {
    const double delta = x - _pen;
    // Differences too small to see are skipped without moving _pen, so they add up and are
    // corrected once they pass the limit.
    if (std::fabs(delta) > 0.0005) {
      if (_open) _out += '>';
      _open = false;
      // TJ numbers are thousandths of the font size and are subtracted from the position, hence
      // the minus sign. Moving 2 to the right at size 10 and hscale 1 writes -200. Horizontal
      // scaling acts on the adjustment too and is divided out.
      appendReal(_out, -delta * 1000.0 / (_size * _hscale));
      _out += ' ';
      _pen = x;
    }
  }
  void glyph(uint32_t gid, int advance, int unitsPerEm) {
    if (!_open) {
      _out += '<';
      _open = true;
    }
    appendHexGlyph(_out, gid);
    // Follows the viewer's own advance: 500 of 1000 units at size 10 moves the pen by 5.
    _pen += advance * _size / unitsPerEm * _hscale;
  }
  double pen() const { return _pen; }
  void finish() {
    if (_open) _out += '>';
    _out += "] TJ\n";
  }

 private:
  std::string& _out;
  double _size;
  double _hscale;
  double _pen;
  bool _open = false;
};

void noteGlyph(LoadedFont& font, uint32_t gid, std::u32string text) {
  // Characters the font lacks all become glyph 0; it stands for no text.
  if (gid == 0) text.clear();
  auto it = font.used.find(gid);
  // A glyph is recorded even without text, because it is still drawn. The first text that is not
  // empty stays; later ones do not replace it.
  if (it == font.used.end()) {
    font.used.emplace(gid, std::move(text));
  } else if (it->second.empty() && !text.empty()) {
    it->second = std::move(text);
  }
}

// Repeats a tab's leader text over the gap from `from` to `to`.
void writeLeader(std::string& out, const TextFormat& f, double scale, double from, double to,
                 double y, FontTable& fonts, TextCanvas& canvas) {
  if (f.leader.empty() || f.font < 0 || to <= from) return;
  LoadedFont& font = fonts.get(f.font);
  const std::vector<ShapedGlyph> shaped = shapeRun(*font.face, f.leader, false);
  const int upem = font.face->unitsPerEm();
  const double size = f.fontsize * scale;
  double width = 0;
  for (const ShapedGlyph& g : shaped) width += g.advance * size / upem;
  if (width <= 0) return;
  // A small gap is kept on either side so the leader does not touch the text.
  const double margin = width / 2;
  double x = from + margin;
  // Grid positions are multiples of the leader's width counted from the box's left edge, not from
  // the gap, so leaders on different lines stand below one another.
  if (f.leaderGrid) x = std::ceil(x / width) * width;
  // Leaves before anything is written when not even one copy fits, which avoids an empty text
  // object.
  if (x + width > to - margin) return;
  const std::string name = canvas.fontResource(fonts.use(f.font, canvas.pdf, canvas.document));
  out += "BT\n/" + name + " ";
  appendReal(out, size);
  out += " Tf\n";
  out += colourOperator(f.fillcolor.value_or(Colour{}), false, canvas);
  out += "1 0 0 1 ";
  appendNumbers(out, {x, y});
  out += "Tm\n";
  GlyphRun run(out, size, 1.0, x);
  // With width 4 and a gap from 100 to 120 the margin is 2, and copies start at 102, 106, 110 and
  // 114. On the grid they start at 104, 108 and 112. The tiny allowance keeps rounding in the
  // repeated sum from losing the last copy.
  for (; x + width <= to - margin + 1e-9; x += width) {
    run.moveTo(x);
    for (const ShapedGlyph& g : shaped) {
      run.glyph(g.gid, g.advance, upem);
      noteGlyph(font, g.gid,
                std::u32string(1, f.leader[std::min<size_t>(g.cluster, f.leader.size() - 1)]));
    }
  }
  run.finish();
  out += "ET\n";
}

}  // namespace

std::string colourOperator(const Colour& colour, bool stroke, const TextCanvas& canvas) {
  std::string out;
  switch (colour.space) {
    case ColourSpace::Gray:
      appendNumbers(out, {colour.values[0]});
      out += stroke ? "G" : "g";
      break;
    case ColourSpace::Rgb:
      appendNumbers(out, {colour.values[0], colour.values[1], colour.values[2]});
      out += stroke ? "RG" : "rg";
      break;
    case ColourSpace::Cmyk:
      appendNumbers(out, {colour.values[0], colour.values[1], colour.values[2], colour.values[3]});
      out += stroke ? "K" : "k";
      break;
    case ColourSpace::Spot:
      // A spot colour needs more than plain numbers, so the canvas supplies the whole operator
      // text, and no line end is added here.
      return canvas.spotColour(colour, stroke);
  }
  return out + "\n";
}

void writePlacement(std::string& out, const Textflow& flow, const Textflow::Placement& placement,
                    FontTable& fonts, TextCanvas& canvas, const Matrix& boxToUser, bool clip) {
  if (placement.lines.empty()) return;
  const auto& chars = flow.chars();
  const auto& formats = flow.formats();
  const auto& glyphs = flow.glyphs();
  // The q here and the Q at the end confine the box matrix and the clip to this placement.
  out += "q\n";
  appendMatrix(out, boxToUser);
  out += "cm\n";
  // The rectangle is given in box coordinates, so it has to follow the cm above.
  if (clip) {
    appendNumbers(out, {0, 0, placement.width, placement.height});
    out += "re W n\n";
  }
  std::string decorations;  // underlines, drawn after the text
  for (const LaidLine& line : placement.lines) {
    const double y = placement.height - line.baseline;
    size_t k = line.start;
    while (k < line.end) {
      const FlowChar& first = chars[k];
      if (first.cp == kTab) {
        const double from = line.x[k - line.start] + line.shift;
        // The gap ends where the next character starts. A tab at the end of a line has no such
        // neighbour; its gap is empty and writeLeader draws nothing.
        const double to = k + 1 < line.end ? line.x[k + 1 - line.start] + line.shift : from;
        writeLeader(out, formats[first.format], placement.scale, from, to, y, fonts, canvas);
        ++k;
        continue;
      }
      if (first.cp == kParagraphBreak || first.cp == kLineBreak || first.cp == kNextPage) {
        ++k;
        continue;
      }
      // A run: consecutive characters of one format.
      size_t runEnd = k + 1;
      // A tab ends the run even within one format, since its leader needs a text object of its
      // own.
      while (runEnd < line.end && chars[runEnd].format == first.format && chars[runEnd].cp != kTab)
        ++runEnd;
      const TextFormat& f = formats[first.format];
      LoadedFont& font = fonts.get(f.font);
      const std::string name = canvas.fontResource(fonts.use(f.font, canvas.pdf, canvas.document));
      const double size = f.fontsize * placement.scale;
      const double hscale = f.horizscaling / 100.0 * line.hscale;
      const int upem = font.face->unitsPerEm();
      // Positions in line.x count from the line's first character, while k counts through the
      // whole flow.
      const double x0 = line.x[k - line.start] + line.shift;

      out += "BT\n/" + name + " ";
      appendReal(out, size);
      out += " Tf\n";
      if (std::fabs(hscale - 1) > 1e-9) {
        appendReal(out, hscale * 100);
        out += " Tz\n";
      }
      if (f.textrise != 0) {
        appendReal(out, f.textrise * placement.scale);
        out += " Ts\n";
      }
      if (f.textrendering != 0) out += intText(f.textrendering) + " Tr\n";
      out += colourOperator(f.fillcolor.value_or(Colour{}), false, canvas);
      if (f.strokecolor) out += colourOperator(*f.strokecolor, true, canvas);
      out += "1 0 0 1 ";
      appendNumbers(out, {x0, y});
      out += "Tm\n";
      GlyphRun run(out, size, hscale, x0);
      for (size_t i = k; i < runEnd; ++i) {
        const FlowChar& c = chars[i];
        const double x = line.x[i - line.start] + line.shift;
        if (c.cp == kSoftHyphen) {
          // A soft hyphen shows only where the line was broken at it; elsewhere it leaves no mark.
          if (line.softHyphen && i + 1 == line.end) {
            ShapedGlyph h = flow.hyphenGlyph(c);
            run.moveTo(x);
            run.glyph(h.gid, h.advance, upem);
            noteGlyph(font, h.gid, U"-");
          }
          continue;
        }
        if (c.glyphCount == 0) continue;
        run.moveTo(x);
        // The text of a glyph: its character and the glyph-less ones after it
        // (combining marks shaped into it).
        std::u32string text(1, c.cp);
        for (size_t j = i + 1; j < runEnd && chars[j].glyphCount == 0 && chars[j].cp != kSoftHyphen;
             ++j)
          text.push_back(chars[j].cp);
        for (uint32_t g = 0; g < c.glyphCount; ++g) {
          const ShapedGlyph& glyph = glyphs[c.glyphStart + g];
          run.glyph(glyph.gid, glyph.advance, upem);
          // Where one character yields several glyphs, the first carries the text and the rest
          // carry none, so the character is not repeated when text is extracted.
          noteGlyph(font, glyph.gid, g == 0 ? text : std::u32string());
          // Character spacing is written as an adjustment in the TJ array, not with a Tc operator,
          // so the pen stays exact.
          if (f.charspacing != 0) run.moveTo(run.pen() + f.charspacing);
        }
      }
      const double penEnd = run.pen();
      run.finish();
      out += "ET\n";
      if (f.underline || f.strikeout) {
        // Trailing blanks are not underlined.
        double endX = penEnd;
        size_t last = runEnd;
        while (last > k && chars[last - 1].cp == U' ') --last;
        // The bar ends where the first trailing blank begins.
        if (last < runEnd) endX = line.x[last - line.start] + line.shift;
        const double thickness = font.face->underlineThickness() * size / upem;
        decorations += colourOperator(f.fillcolor.value_or(Colour{}), false, canvas);
        if (f.underline) {
          // The font gives the middle of the bar and the rectangle needs its lower edge. With 1000
          // units per em, size 10, position -100 and thickness 50, the bar is 0.5 thick and starts
          // 1.25 below the baseline.
          const double uy = y + font.face->underlinePosition() * size / upem - thickness / 2;
          appendNumbers(decorations, {x0, uy, endX - x0, thickness});
          decorations += "re f\n";
        }
        if (f.strikeout) {
          // Centres the bar at half the x-height.
          const double sy = y + font.face->xHeight() * size / upem / 2 - thickness / 2;
          appendNumbers(decorations, {x0, sy, endX - x0, thickness});
          decorations += "re f\n";
        }
      }
      k = runEnd;
    }
  }
  // Paths may not be drawn inside a text object, so the bars wait until here, still before the Q
  // because they use box coordinates.
  out += decorations;
  out += "Q\n";
}

void writeShowText(std::string& out, std::u32string_view text, int fontHandle, double size,
                   FontTable& fonts, TextCanvas& canvas, const Matrix& textMatrix) {
  LoadedFont& font = fonts.get(fontHandle);
  const std::string name = canvas.fontResource(fonts.use(fontHandle, canvas.pdf, canvas.document));
  std::vector<ShapedGlyph> shaped = shapeRun(*font.face, std::u32string(text), font.kerning);
  out += "BT\n/" + name + " ";
  appendReal(out, size);
  out += " Tf\n";
  appendMatrix(out, textMatrix);
  out += "Tm\n";
  const int upem = font.face->unitsPerEm();
  // The pen starts at 0 because the text matrix alone places the string.
  GlyphRun run(out, size, 1.0, 0);
  for (size_t i = 0; i < shaped.size(); ++i) {
    const ShapedGlyph& g = shaped[i];
    std::u32string glyphText;
    const size_t clusterEnd = i + 1 < shaped.size() ? shaped[i + 1].cluster : text.size();
    // Only the first glyph of a cluster gets text, which reaches up to the next glyph's cluster.
    // If "office" is shaped with an ffi ligature, the clusters are 0, 1, 4 and 5, and the ligature
    // gets "ffi". When the next glyph shares the cluster, the difference is 0 and one character is
    // taken.
    if (i == 0 || shaped[i - 1].cluster != g.cluster)
      glyphText = std::u32string(
          text.substr(g.cluster, clusterEnd > g.cluster ? clusterEnd - g.cluster : 1));
    run.glyph(g.gid, g.advance, upem);
    noteGlyph(font, g.gid, glyphText);
  }
  run.finish();
  out += "ET\n";
}

}  // namespace pdfengine::text
