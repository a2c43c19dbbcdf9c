// Fonts, text output and text flows.
#include <cmath>

#include "api_guard.h"
#include "colour_output.h"
#include "engine.h"
#include "number_text.h"
#include "option_list.h"
#include "pdf_engine/pdflib.h"
#include "text/text_engine.h"
#include "text/text_info.h"
#include "text/text_writer.h"
#include "text/utf.h"

using namespace pdfengine;
using namespace pdfengine::text;

namespace {

TextCanvas canvasOf(Engine& e) {
  OutputPage& page = e.page();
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

// Maps the layout frame of a text flow (in its own orientation) into the
// box: quarter turns counter-clockwise about the box.
Matrix orientation(int quarterTurns, double width, double height) {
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

extern "C" {

int PDF_load_font(PDF* p, const char* fontname, int len, const char* encoding,
                  const char* optlist) {
  return guarded(p, "PDF_load_font", -1, [&](Engine& e) {
    TextEngine& text = e.text();
    text.syncSettings(e);
    return text.fonts.load(textArg(fontname, len), textArg(encoding), textArg(optlist));
  });
}

void PDF_setfont(PDF* p, int font, double fontsize) {
  guardedVoid(p, "PDF_setfont", [&](Engine& e) {
    e.text().fonts.get(font);
    if (!(fontsize > 0) || !std::isfinite(fontsize))
      throw EngineError(kErrArgument, "Font size " + realText(fontsize) + " is not valid");
    GraphicsState& state = e.page().state();
    state.font = font;
    state.fontSize = fontsize;
  });
}

void PDF_show_xy(PDF* p, const char* text, double x, double y) {
  guardedVoid(p, "PDF_show_xy", [&](Engine& e) {
    OutputPage& page = e.page();
    const GraphicsState& state = page.state();
    if (state.font < 0)
      throw EngineError(kErrScope, "No font set for text output (call PDF_setfont first)");
    const std::u32string chars = decodeUtf8(textArg(text));
    if (chars.empty()) return;
    TextCanvas canvas = canvasOf(e);
    std::string out;
    writeShowText(out, chars, state.font, state.fontSize, e.text().fonts, canvas,
                  page.uprightAt(x, y));
    page.content().raw(out);
  });
}

double PDF_info_font(PDF* p, int font, const char* keyword, const char* optlist) {
  return guarded(p, "PDF_info_font", -1.0, [&](Engine& e) -> double {
    return infoFont(e, e.text().fonts.get(font), textArg(keyword), textArg(optlist));
  });
}

int PDF_create_textflow(PDF* p, const char* text, int len, const char* optlist) {
  return guarded(p, "PDF_create_textflow", -1, [&](Engine& e) {
    TextEngine& engine = e.text();
    engine.syncSettings(e);
    auto flow = std::make_unique<Textflow>(textArg(text, len), textArg(optlist), e);
    return engine.textflows.add(std::move(flow));
  });
}

const char* PDF_fit_textflow(PDF* p, int textflow, double llx, double lly, double urx, double ury,
                             const char* optlist) {
  return guarded(p, "PDF_fit_textflow", "", [&](Engine& e) -> const char* {
    Textflow& flow = e.text().textflows.get(textflow);
    OutputPage& page = e.page();
    const TextFitOptions options = TextFitOptions::parse(textArg(optlist));
    const Rect box = Rect{llx, lly, urx, ury}.normalized();
    const bool turned = options.orientate % 2 == 1;
    const double width = turned ? box.height() : box.width();
    const double height = turned ? box.width() : box.height();
    const Textflow::Placement placement = flow.fit(width, height, options);
    const Matrix boxToUser = orientation(options.orientate, box.width(), box.height())
                                 .then(page.uprightAt(box.llx, page.topdown() ? box.ury : box.lly));
    flow.setLastMatrix(boxToUser);
    if (!options.blind) {
      TextCanvas canvas = canvasOf(e);
      std::string out;
      bool clip = options.fitmethod == TextFitOptions::Method::Clip;
      for (const LaidLine& line : placement.lines) clip = clip || line.clipped;
      writePlacement(out, flow, placement, e.text().fonts, canvas, boxToUser, clip);
      page.content().raw(out);
    }
    std::string& result = e.resultBuffer(kResultText);
    result = placement.result;
    return result.c_str();
  });
}

double PDF_info_textflow(PDF* p, int textflow, const char* keyword) {
  return guarded(p, "PDF_info_textflow", -1.0, [&](Engine& e) -> double {
    return infoTextflow(e, textflow, lowerCase(textArg(keyword)));
  });
}

}  // extern "C"
