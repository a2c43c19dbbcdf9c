/*
 * Plays the tokens that change the engine's drawing state. Fill and Stroke set colour, opacity and
 * pen, then only raise a flag on the graphics token above them; a Strokefillcontext paints by
 * these flags at its end, so its Fill and Stroke must have been played by then. Save wraps what is
 * played between its begin and end in a save and restore, while the transformations and the named
 * graphics state undo nothing themselves and last until an enclosing restore.
 */
#include "pkg_pdflib/generator/drawing_state_players.h"

#include <iostream>
#include <stdexcept>

#include "drawing_context.h"
#include "pkg_core/double_extension.h"
#include "pkg_core/kiv_logger.h"
#include "pkg_core/number_text.h"
#include "pkg_pdflib/generator/color_parser_mixin.h"
#include "pkg_pdflib/generator/scriptable_variable.h"
#include "pkg_pdflib/pdflib_wrapper.h"

namespace {

// The graphics token that a Fill or Stroke marks: its parent, else its
// grandparent, when that is one.
ITokenGraphics* graphicsTokenAbove(const IToken& token) {
  IToken* parent = token.parent;
  if (parent == nullptr) return nullptr;
  if (auto* graphics = dynamic_cast<ITokenGraphics*>(parent)) return graphics;
  // The grandparent may be null; dynamic_cast then gives null as well, so no further test is
  // needed.
  return dynamic_cast<ITokenGraphics*>(parent->parent);
}

// Makes a new graphics state with one opacity option current.
void setOpacity(PdflibWrapper& pdf, const std::string& key, double alpha) {
  pdf.set_gstate(pdf.create_gstate(key + "=" + doubleToText(DoubleExtension::toPrecision(alpha))));
}

// The numbers are those of the PDF line cap styles; butt, the PDF default, is also the answer for
// a value outside the enum.
int lineCapIndex(LineCap cap) {
  switch (cap) {
    case LineCap::round:
      return 1;
    case LineCap::projecting:
      return 2;
    case LineCap::butt:
      break;
  }
  return 0;
}

int lineJoinIndex(LineJoin join) {
  switch (join) {
    case LineJoin::round:
      return 1;
    case LineJoin::bevel:
      return 2;
    case LineJoin::miter:
      break;
  }
  return 0;
}

// A dash pattern is exactly two numbers separated by one blank.
bool isDashPattern(const std::string& text) {
  // "3 2" passes, while "3" has no blank and "3 2 1" has a second one; for these StrokePlayer
  // leaves the dash setting as it was.
  const auto blank = text.find(' ');
  return !text.empty() && blank != std::string::npos &&
         text.find(' ', blank + 1) == std::string::npos;
}

}  // namespace

void FillPlayer::onBegin() {
  const auto color = ColorParserMixin::parseColor(this->color, alpha, tint);
  // The opacity is read back from the parsed colour, which was given alpha and tint, and not from
  // the field.
  setOpacity(controller().pdflibWrapper(), "opacityfill", color->alpha());
  color->setColor(controller(), "fill");
  // Without a graphics token above, the colour and opacity are still set and only the flag is left
  // out.
  if (ITokenGraphics* graphics = graphicsTokenAbove(*this)) graphics->setMustFill(true);
}

void StrokePlayer::onBegin() {
  PdflibWrapper& pdf = controller().pdflibWrapper();
  ScriptableVariable variable(controller());
  pdf.setlinewidth(variable.getDouble(weight));
  const auto color = ColorParserMixin::parseColor(this->color, alpha, tint);
  setOpacity(pdf, "opacitystroke", color->alpha());
  color->setColor(controller(), "stroke");
  // Cap and join replace the butt caps and miter joins that DrawingContext::open set for the
  // outermost context.
  pdf.setlinecap(lineCapIndex(linecap));
  pdf.setlinejoin(lineJoinIndex(linejoin));
  pdf.setmiterlimit(miterLimit);
  if (isDashPattern(dashArray)) pdf.set_graphics_option("dasharray={" + dashArray + "}");
  if (ITokenGraphics* graphics = graphicsTokenAbove(*this)) {
    graphics->setMustStroke(true);
  } else {
    std::cerr << "no stroke context" << std::endl;
  }
}

void StrokefillcontextPlayer::onBegin() {
  DrawingContext::open(controller());
}

void StrokefillcontextPlayer::onEnd() {
  // The depth is lowered whether or not something is painted, so that each open here keeps its
  // matching leave.
  const bool outermost = DrawingContext::leave(controller());
  DrawingContext::paint(controller(), *this);
  if (!mustFill() && !mustStroke()) {
    Logger::get("Strokefillcontext").severe("strokefill has nothing to do");
  }
  // Inner contexts made no save, so a restore for them would unbalance the engine's stack. It
  // follows the painting because it brings back the colours and pen from before the context.
  if (outermost) controller().pdflibWrapper().restore();
}

void SavePlayer::onBegin() {
  controller().pdflibWrapper().save();
}

void SavePlayer::onEnd() {
  controller().pdflibWrapper().restore();
}

void GraphicsstatePlayer::onBegin() {
  const auto& states = controller().dictData().graphicsStates;
  const auto found = states.find(name);
  // The name must have been entered in graphicsStates before this token is played; an unknown one
  // fails the play instead of drawing in the wrong state.
  if (found == states.end()) {
    throw std::runtime_error("Graphicsstate '" + name + "' not defined");
  }
  controller().pdflibWrapper().set_gstate(found->second);
}

void RotatePlayer::onBegin() {
  ScriptableVariable variable(controller());
  const double degrees = variable.getDouble(angle);
  // A turn by zero changes nothing, so the engine call is spared.
  if (degrees != 0) controller().pdflibWrapper().rotate(degrees);
}

void ScalePlayer::onBegin() {
  ScriptableVariable variable(controller());
  const double x = variable.getDouble(sx);
  const double y = variable.getDouble(sy);
  controller().pdflibWrapper().scale(x, y);
}

void SkewPlayer::onBegin() {
  ScriptableVariable variable(controller());
  const double x = variable.getDouble(sx);
  const double y = variable.getDouble(sy);
  // The engine's first angle skews the x axis: that is the token's sy.
  controller().pdflibWrapper().skew(y, x);
}

void TranslatePlayer::onBegin() {
  ScriptableVariable variable(controller());
  const double x = variable.getDouble(tx);
  const double y = variable.getDouble(ty);
  controller().pdflibWrapper().translate(x, y);
}
