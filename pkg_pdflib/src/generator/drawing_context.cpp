/*
 * Counts nested drawing contexts and turns the flags into one paint call; a caller of open must
 * restore the graphics state itself once leave answers true.
 */
#include "drawing_context.h"

#include "pkg_pdflib/pdflib_wrapper.h"

namespace DrawingContext {

void open(ScriptController& controller) {
  if (controller.graphicsDepth == 0) {
    PdflibWrapper& pdf = controller.pdflibWrapper();
    pdf.save();
    pdf.setlinecap(0);
    pdf.setlinejoin(0);
  }
  enter(controller);
}

void enter(ScriptController& controller) {
  ++controller.graphicsDepth;
}

bool leave(ScriptController& controller) {
  return --controller.graphicsDepth == 0;
}

void paint(ScriptController& controller, const GraphicsFlags& flags) {
  PdflibWrapper& pdf = controller.pdflibWrapper();
  // Painting uses up the current path, so a fill followed by a separate stroke would find nothing
  // to stroke.
  if (flags.mustFill() && flags.mustStroke()) {
    pdf.fill_stroke();
  } else if (flags.mustFill()) {
    pdf.fill();
  } else if (flags.mustStroke()) {
    pdf.stroke();
  }
}

}  // namespace DrawingContext
