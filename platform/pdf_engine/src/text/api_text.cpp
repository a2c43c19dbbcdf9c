// Fonts, text output and text flows.
#include <cmath>

#include "api_guard.h"
#include "colour_output.h"
#include "engine.h"
#include "number_text.h"
#include "option_list.h"
#include "pdf_engine/pdflib.h"
#include "text/flow_placement.h"
#include "text/text_engine.h"
#include "text/text_info.h"
#include "text/utf.h"

using namespace pdfengine;
using namespace pdfengine::text;

extern "C" {

// Settings are synced before the font is loaded, the same order in which PDF_create_textflow syncs
// before it builds a flow.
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
    // The result is not used: the lookup comes first so that a handle it rejects never gets into
    // the graphics state.
    e.text().fonts.get(font);
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes;
    // isfinite then catches infinity.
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
    // A negative handle means that no font is set. This check precedes the one for empty text, so
    // a missing font is reported even when there is nothing to show.
    if (state.font < 0)
      throw EngineError(kErrScope, "No font set for text output (call PDF_setfont first)");
    const std::u32string chars = decodeUtf8(textArg(text));
    if (chars.empty()) return;
    TextCanvas canvas = pageCanvas(e);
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
    // The table takes over ownership of the flow, and the caller refers to it by the returned
    // handle.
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
    // Normalizing lets the caller give any two opposite corners, in either order.
    const Rect box = Rect{llx, lly, urx, ury}.normalized();
    // The frame starts at the box's visually lower left corner. With topdown coordinates y grows
    // downwards, so that corner has the larger y: for y from 100 to 300 it is 300, otherwise 100.
    const std::string outcome =
        fitTextflowInto(e, flow, box.width(), box.height(), options,
                        page.uprightAt(box.llx, page.topdown() ? box.ury : box.lly));
    // The text is copied into a buffer held by the engine, because outcome ends with this lambda
    // while the returned pointer must outlive it. The pointer holds only until that buffer is next
    // changed.
    std::string& result = e.resultBuffer(kResultText);
    result = outcome;
    return result.c_str();
  });
}

double PDF_info_textflow(PDF* p, int textflow, const char* keyword) {
  return guarded(p, "PDF_info_textflow", -1.0, [&](Engine& e) -> double {
    // Lower-casing makes the keyword case-insensitive here, whereas PDF_info_font passes its
    // keyword on as given.
    return infoTextflow(e, textflow, lowerCase(textArg(keyword)));
  });
}

}  // extern "C"
