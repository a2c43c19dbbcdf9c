// Colours, spot colours, graphics states and layers.
#include "api_guard.h"
#include "colour_output.h"
#include "gstate_options.h"
#include "number_text.h"
#include "option_list.h"

using namespace pdfengine;

namespace {

// Sets fill and stroke colours and keeps the definitions of spot colours, graphics states and
// layers behind int handles. Definitions live on the engine, while the PDF objects made from them
// belong to one document: graphics states are turned into objects on first use in each document,
// and layers remember the document they were defined in. The current fill colour is shared state,
// since setting it decides the alternate of the next new spot colour. Drawing operators go to the
// open page, and the recorded graphics state is kept in step with them.
void checkRange(double v) {
  // Written as a negated range test so that NaN, for which every comparison is false, is refused
  // as well.
  if (!(v >= 0 && v <= 1))
    throw EngineError(kErrArgument, "Color value " + realText(v) + " is outside 0 to 1");
}

}  // namespace

extern "C" {

void PDF_setcolor(PDF* p, const char* fstype, const char* colorspace, double c1, double c2,
                  double c3, double c4) {
  guardedVoid(p, "PDF_setcolor", [&](Engine& e) {
    const std::string type = lowerCase(textArg(fstype));
    // "fillstroke" and "both" mean the same and set both flags.
    const bool fill = type == "fill" || type == "fillstroke" || type == "both";
    const bool stroke = type == "stroke" || type == "fillstroke" || type == "both";
    if (!fill && !stroke)
      throw EngineError(kErrArgument, "Unknown fill/stroke type '" + textArg(fstype) + "'");
    const std::string space = lowerCase(textArg(colorspace));
    Colour colour;
    if (space == "gray") {
      // Only the components that the colour space uses are checked; the others are ignored and
      // stored as 0.
      checkRange(c1);
      colour.space = ColourSpace::Gray;
      colour.values = {c1, 0, 0, 0};
    } else if (space == "rgb") {
      for (double v : {c1, c2, c3}) checkRange(v);
      colour.space = ColourSpace::Rgb;
      colour.values = {c1, c2, c3, 0};
    } else if (space == "cmyk") {
      for (double v : {c1, c2, c3, c4}) checkRange(v);
      colour.space = ColourSpace::Cmyk;
      colour.values = {c1, c2, c3, c4};
    } else if (space == "spot") {
      colour.space = ColourSpace::Spot;
      // For a spot colour c1 carries the handle and c2 the tint: c1 = 3 and c2 = 0.5 mean half
      // strength of spot colour 3.
      colour.spot = static_cast<int>(c1);
      // Looked up only to refuse an unknown handle before the colour is stored.
      e.spotColours.get(colour.spot);
      checkRange(c2);
      colour.tint = c2;
    } else {
      throw EngineError(kErrArgument, "Unknown color space '" + textArg(colorspace) + "'");
    }
    // Reached only when all arguments are valid, so a failed call leaves the current colours as
    // they were.
    GraphicsState& state = e.currentState();
    if (fill) state.fill = colour;
    if (stroke) state.stroke = colour;
    // Outside a page there is no content to write to, so the colour is only recorded.
    // PDF_makespotcolor can still read it from there.
    if (e.inPage()) {
      if (fill) emitColour(e, colour, false);
      if (stroke) emitColour(e, colour, true);
    }
  });
}

int PDF_makespotcolor(PDF* p, const char* spotname, int len) {
  return guarded(p, "PDF_makespotcolor", -1, [&](Engine& e) {
    const std::string name = textArg(spotname, len);
    if (name.empty()) throw EngineError(kErrArgument, "Spot color name must not be empty");
    // Names are unique on the engine. Asking again for a name returns the first handle and keeps
    // its first alternate, even if the fill colour has changed since.
    for (const auto& [handle, def] : e.spotColours.all())
      if (def->name == name) return handle;
    const Colour& fill = e.currentState().fill;
    auto def = std::make_unique<SpotColourDefinition>();
    def->name = name;
    def->alternate = fill;
    if (fill.space == ColourSpace::Spot) {
      // A spot colour made from a spot colour takes that one's alternate at
      // the current tint.
      const SpotColourDefinition& base = e.spotColours.get(fill.spot);
      def->alternate = base.alternate;
      // A tint mixes towards white. Gray and RGB count light, so the distance from 1 is scaled:
      // gray 0.2 at tint 0.5 gives 1 - 0.8 * 0.5 = 0.6. CMYK counts ink and is scaled directly:
      // 0.8 at tint 0.5 gives 0.4. Tint 0 is white either way.
      if (base.alternate.space == ColourSpace::Gray)
        def->alternate.values[0] = 1 - (1 - base.alternate.values[0]) * fill.tint;
      else if (base.alternate.space == ColourSpace::Rgb)
        for (int i = 0; i < 3; ++i)
          def->alternate.values[i] = 1 - (1 - base.alternate.values[i]) * fill.tint;
      else
        for (int i = 0; i < 4; ++i) def->alternate.values[i] = base.alternate.values[i] * fill.tint;
    }
    return e.spotColours.add(std::move(def));
  });
}

// Needs no open document: the entries are kept as PDF text and become an object only in
// PDF_set_gstate.
int PDF_create_gstate(PDF* p, const char* optlist) {
  return guarded(p, "PDF_create_gstate", -1, [&](Engine& e) {
    GStateEntries entries = readGStateOptions(textArg(optlist));
    auto def = std::make_unique<GStateDefinition>();
    def->entries = std::move(entries.pdf);
    def->lineWidth = entries.lineWidth;
    return e.gstates.add(std::move(def));
  });
}

void PDF_set_gstate(PDF* p, int gstate) {
  guardedVoid(p, "PDF_set_gstate", [&](Engine& e) {
    const GStateDefinition& def = e.gstates.get(gstate);
    OutputPage& page = e.page();
    OutputDocument& document = e.document();
    // The object belongs to one document's file, so it is cached on the document and not in the
    // definition. Using handle 2 on ten pages creates one object under "gstate:2".
    const std::string key = "gstate:" + intText(gstate);
    QPDFObjectHandle object;
    if (QPDFObjectHandle* cached = document.cached(key)) {
      object = *cached;
    } else {
      object = document.pdf().makeIndirectObject(
          QPDFObjectHandle::parse("<< /Type /ExtGState " + def.entries + ">>"));
      document.cache(key, object);
    }
    page.content().nameOp(page.resources().add(ResourceKind::ExtGState, object), "gs");
    // The `gs` operator changes the line width in the viewer, so the recorded width must follow.
    // Without a width in the definition the old one stays.
    if (def.lineWidth) page.state().lineWidth = *def.lineWidth;
  });
}

int PDF_define_layer(PDF* p, const char* name, int len, const char* optlist) {
  return guarded(p, "PDF_define_layer", -1, [&](Engine& e) {
    OutputDocument& document = e.document();
    const std::string layerName = textArg(name, len);
    if (layerName.empty()) throw EngineError(kErrArgument, "Layer name must not be empty");
    const OptionList options =
        OptionList::parse(textArg(optlist), {"initialviewstate", "initialprintstate"});
    // Both states default to on, so a layer is shown and printed unless an option says otherwise.
    const bool view = options.flag("initialviewstate", true);
    const bool print = options.flag("initialprintstate", true);
    QPDFObjectHandle ocg = QPDFObjectHandle::newDictionary();
    ocg.replaceKey("/Type", QPDFObjectHandle::newName("/OCG"));
    ocg.replaceKey("/Name", QPDFObjectHandle::newUnicodeString(layerName));
    QPDFObjectHandle usage = QPDFObjectHandle::newDictionary();
    QPDFObjectHandle printUsage = QPDFObjectHandle::newDictionary();
    printUsage.replaceKey("/PrintState", QPDFObjectHandle::newName(print ? "/ON" : "/OFF"));
    QPDFObjectHandle viewUsage = QPDFObjectHandle::newDictionary();
    viewUsage.replaceKey("/ViewState", QPDFObjectHandle::newName(view ? "/ON" : "/OFF"));
    usage.replaceKey("/Print", printUsage);
    usage.replaceKey("/View", viewUsage);
    ocg.replaceKey("/Usage", usage);
    // The handle is replaced by its indirect form before it is shared, so that the document's
    // layer list and the pages all refer to one object.
    ocg = document.pdf().makeIndirectObject(ocg);
    document.addLayer(ocg, view, print);
    auto def = std::make_unique<LayerDefinition>();
    // Layer handles outlive the document, but the object does not fit another file. The serial
    // lets PDF_begin_layer tell the documents apart.
    def->documentSerial = e.documentSerial();
    def->ocg = ocg;
    return e.layers.add(std::move(def));
  });
}

void PDF_begin_layer(PDF* p, int layer) {
  guardedVoid(p, "PDF_begin_layer", [&](Engine& e) {
    const LayerDefinition& def = e.layers.get(layer);
    OutputPage& page = e.page();
    if (def.documentSerial != e.documentSerial())
      throw EngineError(kErrHandle, "Layer " + intText(layer) + " belongs to another document");
    // Closes the previous layer's marked content first, which keeps at most one layer open and
    // lets a single flag track it.
    if (page.layerOpen) page.content().op("EMC");
    const std::string name = page.resources().add(ResourceKind::Properties, def.ocg);
    page.content().raw("/OC /" + name + " BDC\n");
    // PDF_end_page_ext reads this flag to close a layer that the caller left open.
    page.layerOpen = true;
  });
}

void PDF_end_layer(PDF* p) {
  guardedVoid(p, "PDF_end_layer", [&](Engine& e) {
    OutputPage& page = e.page();
    // With no layer open nothing is written, because an EMC without its BDC would unbalance the
    // page content.
    if (page.layerOpen) page.content().op("EMC");
    page.layerOpen = false;
  });
}

}  // extern "C"
