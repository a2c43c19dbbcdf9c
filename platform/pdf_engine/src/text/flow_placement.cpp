/*
 * Connects text layout and writing to the current page. A flow is fitted in its own unturned
 * frame, the frame's turn is combined with the caller's matrix, and the result is written through
 * a canvas whose callbacks register fonts and spot colours with the page as they are needed.
 */
#include "text/flow_placement.h"

#include "colour_output.h"
#include "text/text_engine.h"

namespace pdfengine::text {

TextCanvas pageCanvas(Engine& e) {
  OutputPage& page = e.page();
  // The callbacks hold references to the engine and this page, so the canvas must not outlive
  // either.
  return TextCanvas{
      e.document().pdf(), e.documentSerial(),
      [&page](QPDFObjectHandle font) { return page.resources().add(ResourceKind::Font, font); },
      [&e, &page](const Colour& colour, bool stroke) {
        const std::string name =
            page.resources().add(ResourceKind::ColorSpace, spotColourSpace(e, colour.spot));
        std::string op = "/" + name + (stroke ? " CS " : " cs ");
        appendReal(op, colour.tint);
        return op + (stroke ? " SCN\n" : " scn\n");
      }};
}

namespace {

// Maps the layout frame of a text flow (in its own orientation) into the
// box: quarter turns counter-clockwise about the box.
Matrix orientation(int quarterTurns, double width, double height) {
  // For a box 200 wide and 100 high, one quarter turn sends the layout origin to (200, 0), the
  // lower right corner, and the layout's far corner (100, 200) to (0, 100).
  switch (quarterTurns) {
    case 1:
      return {0, 1, -1, 0, width, 0};
    case 2:
      return {-1, 0, 0, -1, width, height};
    case 3:
      return {0, -1, 1, 0, 0, height};
    default:
      return {};
  }
}

}  // namespace

std::string fitTextflowInto(Engine& e, Textflow& flow, double width, double height,
                            const TextFitOptions& options, const Matrix& frameToUser) {
  // After an odd number of quarter turns the lines run along the box's height, so width and height
  // change places for the layout.
  const bool turned = options.orientate % 2 == 1;
  const Textflow::Placement placement =
      flow.fit(turned ? height : width, turned ? width : height, options);
  const Matrix boxToUser = orientation(options.orientate, width, height).then(frameToUser);
  // Stored for blind fits too, although those write nothing to the page.
  flow.setLastMatrix(boxToUser);
  if (!options.blind) {
    TextCanvas canvas = pageCanvas(e);
    std::string out;
    bool clip = options.fitmethod == TextFitOptions::Method::Clip;
    // One clipped line is enough to turn on clipping for the whole placement, whatever the fit
    // method.
    for (const LaidLine& line : placement.lines) clip = clip || line.clipped;
    writePlacement(out, flow, placement, e.text().fonts, canvas, boxToUser, clip);
    e.page().content().raw(out);
  }
  return placement.result;
}

}  // namespace pdfengine::text
