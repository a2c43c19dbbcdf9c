/*
 * Draws the background and the four side lines of the token that holds the border. onBegin does
 * all the drawing: it evaluates the sides, moves the origin where needed, fills the inner area and
 * then strokes the sides. The graphics state it saves first is restored only in onEnd, so the
 * moved origin and the line settings hold until then, and the two calls must stay paired.
 */
#include "pkg_pdflib/generator/border_player.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "pkg_core/double_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_pdflib/generator/color_parser_mixin.h"
#include "pkg_pdflib/generator/scriptable_variable.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_interfaces/i_token_with_border.h"

namespace {

using DoubleExtension::toPrecision;

// Spot colours of a border and its background are used at full tint: the
// border has no tint of its own.
constexpr double kBorderTint = 1;

struct Side {
  double thickness;
  double alpha;
  std::unique_ptr<IColor> color;
};

// The size comes from the parent token, so a border without a parent, or below a token without a
// frame, fails here.
const ITokenWithBorder& holderOf(const IToken& border) {
  const auto* holder = dynamic_cast<const ITokenWithBorder*>(border.parent);
  if (holder == nullptr) {
    throw std::invalid_argument(
        border.parent == nullptr
            ? std::string("A Border must be held by a token with a width and a height")
            : "A Border can not be held by a " + std::string(enumName(border.parent->type())) +
                  " token: it has no width and height");
  }
  return *holder;
}

void strokeSide(PdflibWrapper& pdf, ScriptController& controller, const Side& side, double x1,
                double y1, double x2, double y2) {
  // Must be left out rather than stroked, since a PDF line of width 0 still shows as a hairline.
  if (side.thickness == 0) return;
  // The opacity is asked of the colour and not of the side: a text such as "#80FF0000" brings its
  // own alpha, 128/255, in place of the one handed to the parser.
  if (side.color->alpha() != 0) {
    pdf.set_gstate(pdf.create_gstate("opacitystroke=" + doubleToText(side.color->alpha())));
  }
  side.color->setColor(controller, "stroke");
  pdf.setlinewidth(side.thickness);
  pdf.moveto(toPrecision(x1), toPrecision(y1));
  pdf.lineto(toPrecision(x2), toPrecision(y2));
  pdf.stroke();
}

}  // namespace

void BorderPlayer::onBegin() {
  PdflibWrapper& pdf = controller().pdflibWrapper();
  pdf.save();
  pdf.setlinejoin(0);
  // Butt caps end a line exactly at its end point, so no side sticks out of the frame or into its
  // neighbour.
  pdf.setlinecap(0);

  const ITokenWithBorder& holder = holderOf(*this);
  ScriptableVariable variable(controller());
  const double width = variable.getDouble(holder.frameWidth());
  const double height = variable.getDouble(holder.frameHeight());
  const double fillOpacity = variable.getDouble(fillAlpha);
  const auto sideValue = [&](const std::optional<ScriptValue>& own,
                             const std::optional<ScriptValue>& common) {
    // A side's own value wins, and the common one fills in where the side has none.
    return variable.getDouble(own ? own : common);
  };
  // The three arrays below follow this same order, as they are matched by index.
  std::array<Side, 4> sides{};  // top, bottom, left, right
  const std::array thicknesses{&borderThicknessTop, &borderThicknessBottom, &borderThicknessLeft,
                               &borderThicknessRight};
  const std::array alphas{&borderAlphaTop, &borderAlphaBottom, &borderAlphaLeft, &borderAlphaRight};
  const std::array colors{&borderColorTop, &borderColorBottom, &borderColorLeft, &borderColorRight};
  for (std::size_t i = 0; i < sides.size(); ++i) {
    sides[i].thickness = sideValue(*thicknesses[i], borderThickness);
  }
  for (std::size_t i = 0; i < sides.size(); ++i)
    sides[i].alpha = sideValue(*alphas[i], borderAlpha);
  for (std::size_t i = 0; i < sides.size(); ++i) {
    // Here the common value goes first: a borderColor that is set counts for all four sides, and
    // the side colours are used only when it is empty.
    const std::string& text = borderColor.empty() ? *colors[i] : borderColor;
    sides[i].color = ColorParserMixin::parseColor(text, sides[i].alpha, kBorderTint);
  }
  const double top = sides[0].thickness;
  const double bottom = sides[1].thickness;
  const double left = sides[2].thickness;
  const double right = sides[3].thickness;

  const TokenType holderType = parent->type();
  // With y growing downwards, this moves the origin up by the frame's height, from its lower to
  // its upper edge, which the drawing below takes as y 0. The three text holders keep their
  // origin.
  if (controller().topdown && holderType != TokenType::Textframe &&
      holderType != TokenType::Textflow && holderType != TokenType::Templatetext) {
    pdf.translate(0, -height);
  }

  if (!fillColor.empty() && fillOpacity != 0) {
    const auto background = ColorParserMixin::parseColor(fillColor, fillOpacity, kBorderTint);
    pdf.set_gstate(pdf.create_gstate("opacityfill=" + doubleToText(fillOpacity)));
    background->setColor(controller(), "fill");
    // The background covers only the area within the sides and so does not show through
    // translucent ones. A frame of 100 by 50 with sides of 2 is filled from 2, 2 to 98, 48.
    const double innerRight = toPrecision(width - right);
    const double innerBottom = toPrecision(height - bottom);
    pdf.moveto(left, top);
    pdf.lineto(innerRight, top);
    pdf.lineto(innerRight, innerBottom);
    pdf.lineto(left, innerBottom);
    pdf.lineto(left, top);
    pdf.fill();
  }

  // A stroke spreads evenly to both sides of its path, so the path runs half a thickness inside
  // the frame: a top side of 4 is drawn at y 2 and covers 0 to 4.
  strokeSide(pdf, controller(), sides[0], 0, top / 2, width, top / 2);
  strokeSide(pdf, controller(), sides[1], 0, height - bottom / 2, width, height - bottom / 2);
  // The upright sides run only between the top and bottom ones, which own the corners; overlapping
  // strokes would darken the corners of a translucent border.
  strokeSide(pdf, controller(), sides[2], left / 2, top, left / 2, height - bottom);
  strokeSide(pdf, controller(), sides[3], width - right / 2, top, width - right / 2,
             height - bottom);
}

void BorderPlayer::onEnd() {
  controller().pdflibWrapper().restore();
}
