// Path objects: built with add_path_point, drawn with draw_path.
#include "api_guard.h"
#include "colour_output.h"
#include "number_text.h"
#include "option_list.h"
#include "path_geometry.h"
#include "svg_path.h"

using namespace pdfengine;

namespace pdfengine {
// Builds path objects point by point under integer handles and replays them on the current page.
// Points are stored as given, and PDF_draw_path adds its x and y while writing, so one path can be
// drawn in several places. Drawing writes operators straight to the stream and leaves the page's
// own open path and current point alone. The declaration below repeats the signature defined in
// api_drawing.cpp and has to be kept equal to it.
void applyLineOptions(Engine& e, const OptionList& options);
}

extern "C" {

int PDF_add_path_point(PDF* p, int path, double x, double y, const char* type,
                       const char* optlist) {
  return guarded(p, "PDF_add_path_point", -1, [&](Engine& e) {
    const std::string kind = lowerCase(textArg(type));
    const OptionList options = OptionList::parse(textArg(optlist), {"radius", "svgpath", "close"});
    int handle = path;
    // -1 asks for a new path; its handle is returned, and later calls pass it to add more points.
    if (path == -1) handle = e.paths.add(std::make_unique<PathDefinition>());
    PathDefinition& def = e.paths.get(handle);
    if (kind == "move") {
      def.segments.push_back({PathSegment::Move, {x, y}, {}, {}});
      def.current = def.start = {x, y};
      def.hasCurrent = true;
    } else if (kind == "line") {
      // A PDF path has to begin with a move, so a first "line" is stored as one and also sets the
      // point that closing returns to.
      def.segments.push_back(
          {def.hasCurrent ? PathSegment::Line : PathSegment::Move, {x, y}, {}, {}});
      if (!def.hasCurrent) def.start = {x, y};
      def.current = {x, y};
      def.hasCurrent = true;
    } else if (kind == "ellipse" || kind == "circle") {
      // A full ellipse whose leftmost point is (x, y).
      const auto radius = options.numbers("radius");
      if (!radius || radius->empty()) throw EngineError(kErrOption, "Option 'radius' is missing");
      // One number gives a circle, a second one sets the vertical radius.
      const double rx = (*radius)[0], ry = radius->size() > 1 ? (*radius)[1] : rx;
      if (rx <= 0 || ry <= 0)
        throw EngineError(kErrOptionValue, "Option 'radius' must be positive");
      const double cx = x + rx, cy = y;
      def.segments.push_back({PathSegment::Move, {x, y}, {}, {}});
      // Angle 180 is the leftmost point and 540 is one full turn later. For x = 10, y = 50 and rx
      // = 30 the centre is (40, 50), and the curve starts and ends at (10, 50).
      for (const Bezier& b : arcBeziers(cx, cy, rx, ry, 180, 540, true))
        def.segments.push_back({PathSegment::Curve, b.c1, b.c2, b.end});
      def.segments.push_back({PathSegment::Close, {x, y}, {}, {}});
      def.current = def.start = {x, y};
      def.hasCurrent = true;
    } else if (kind == "addpath") {
      if (!options.has("svgpath")) throw EngineError(kErrOption, "Option 'svgpath' is missing");
      appendSvgPath(def, options.text("svgpath"), {x, y});
    } else {
      throw EngineError(kErrArgument, "Unknown path point type '" + textArg(type) + "'");
    }
    // Applies after whichever point type was added. The current point returns to the start, so a
    // following line leaves from there.
    if (options.flag("close", false) && def.hasCurrent) {
      def.segments.push_back({PathSegment::Close, def.start, {}, {}});
      def.current = def.start;
    }
    return handle;
  });
}

void PDF_draw_path(PDF* p, int path, double x, double y, const char* optlist) {
  guardedVoid(p, "PDF_draw_path", [&](Engine& e) {
    const PathDefinition& def = e.paths.get(path);
    OutputPage& page = e.page();
    const OptionList options =
        OptionList::parse(textArg(optlist), {"fill", "stroke", "clip", "close", "fillcolor",
                                             "strokecolor", "linewidth", "linecap", "linejoin",
                                             "miterlimit", "dasharray", "dashphase"});
    const bool clip = options.flag("clip", false);
    const bool fill = options.flag("fill", false);
    // Stroking is the default only when neither fill nor clip is requested; fill alone gives no
    // outline unless stroke is set as well.
    const bool stroke = options.flag("stroke", !fill && !clip);
    ContentStream& content = page.content();
    // Clipping stays in force after the call; painting is bracketed.
    if (!clip) {
      // Saved before the colours and line options so that Q and page.restore() undo them at the
      // end. It also has to come before the first segment, because PDF allows no state operators
      // between building a path and painting it.
      content.op("q");
      page.save();
      // The last argument of emitColour separates the fill colour (false) from the stroke colour
      // (true).
      if (const OptionValue* c = options.find("fillcolor"))
        emitColour(e, parseColourOption(e, "fillcolor", *c), false);
      if (const OptionValue* c = options.find("strokecolor"))
        emitColour(e, parseColourOption(e, "strokecolor", *c), true);
      applyLineOptions(e, options);
    }
    for (const PathSegment& s : def.segments) {
      switch (s.kind) {
        case PathSegment::Move:
          content.op({s.p1.x + x, s.p1.y + y}, "m");
          break;
        case PathSegment::Line:
          content.op({s.p1.x + x, s.p1.y + y}, "l");
          break;
        case PathSegment::Curve:
          // Control points are shifted along with the end point, which moves the curve without
          // bending it.
          content.op({s.p1.x + x, s.p1.y + y, s.p2.x + x, s.p2.y + y, s.p3.x + x, s.p3.y + y}, "c");
          break;
        case PathSegment::Close:
          content.op("h");
          break;
      }
    }
    // Closes only the last subpath; earlier ones stay as they were stored.
    if (options.flag("close", false)) content.op("h");
    // W must stand directly before the operator that ends the path and takes effect after it, so
    // the fill or stroke itself is not cut by the new clip. Without painting, n ends the path.
    if (clip)
      content.op(fill || stroke ? (fill ? (stroke ? "W B" : "W f") : "W S") : "W n");
    else
      content.op(fill ? (stroke ? "B" : "f") : "S");
    if (!clip) {
      content.op("Q");
      page.restore();
    }
  });
}

void PDF_delete_path(PDF* p, int path) {
  guardedVoid(p, "PDF_delete_path", [&](Engine& e) { e.paths.remove(path); });
}

}  // extern "C"
