#pragma once

#include "pkg_pdflib/generator/drawing_state_players.h"
#include "pkg_pdflib/script_controller.h"

// The drawing-context protocol of the graphics tokens, counted on the
// controller's graphicsDepth across the whole run.
namespace DrawingContext {

// The outermost context saves the graphics state and starts with butt caps
// and miter joins; every context raises the depth.
void open(ScriptController& controller);
// Raises the depth only (clipping shapes keep the clip after they end).
void enter(ScriptController& controller);
// Lowers the depth and answers whether the outermost context has ended.
bool leave(ScriptController& controller);
// Fills and strokes, fills, strokes or does nothing, as the flags say.
void paint(ScriptController& controller, const GraphicsFlags& flags);

}  // namespace DrawingContext
