// Raster images, vector graphics and image blocks.
#include "api_guard.h"
#include "block_target.h"
#include "error_policy.h"
#include "number_text.h"
#include "option_list.h"
#include "placement.h"
#include "text/matchbox.h"

using namespace pdfengine;

namespace {

// fit_image and fit_graphics take the options of fit_pdi_page but cloneboxes.
const OptionList::Keys kFitKeys = {"adjustpage", "orientate", "boxsize", "fitmethod",
                                   "position",   "scale",     "matchbox"};

// Options that are absent keep the defaults of FitOptions: "nofit", position 0 0, scale 1 and no
// box. The page size is adjusted only on request.
PlaceRequest readFitRequest(const OptionList& options, double x, double y) {
  PlaceRequest request;
  request.x = x;
  request.y = y;
  request.fit.read(options);
  request.adjustPage = options.flag("adjustpage", false);
  return request;
}

// Shared by fit_image and fill_imageblock. The handle is passed on to imageXObject along with the
// image, and the drawing itself happens in the callback given to placeObject, which receives the
// natural size for fitting.
Placement placeImage(Engine& e, RasterImage& image, int handle, const PlaceRequest& request) {
  const QPDFObjectHandle xobject = imageXObject(e.document(), image, handle);
  OutputPage& out = e.page();
  Placement placement = placeObject(
      e, image.naturalWidth(), image.naturalHeight(), request, [&](ContentStream& content) {
        // PDF paints an image into the unit square, so the matrix that stretches it to its natural
        // size must come before Do. The q and Q pair keeps that matrix from reaching the content
        // that follows.
        content.op("q");
        content.matrix(image.unitToNatural());
        content.nameOp(out.resources().add(ResourceKind::XObject, xobject), "Do");
        content.op("Q");
      });
  // Only the latest placement is kept; info_image answers from it, so placing the image again
  // changes those answers.
  image.lastPlacement = placement;
  return placement;
}

// Must run after placing, since the matchbox is recorded from the corners of the placed object.
// The text:: prefix selects the engine's function instead of this one.
void recordMatchbox(Engine& e, const OptionList& options, const Placement& placement) {
  if (const OptionValue* matchbox = options.find("matchbox"))
    text::recordMatchbox(e.page(), *matchbox, placement.corners);
}

// An empty type counts as "auto". Aliases such as "jpg" and "tif" are returned as they are, not
// mapped to the longer word. The list serves both loaders, so each caller still has to refuse the
// types it cannot load.
std::string loadingType(const char* type, const char* function) {
  std::string word = lowerCase(textArg(type));
  if (word.empty()) word = "auto";
  static const char* known[] = {"auto", "jpeg", "jpg", "png", "tiff", "tif", "gif", "svg"};
  for (const char* k : known)
    if (word == k) return word;
  throw EngineError(kErrArgument,
                    "Unknown type '" + textArg(type) + "' for " + std::string(function));
}

}  // namespace

extern "C" {

// Options, type and name are checked before the file is resolved and read, so a bad argument is
// reported without touching the file.
int PDF_load_image(PDF* p, const char* imagetype, const char* filename, int len,
                   const char* optlist) {
  return guarded(p, "PDF_load_image", -1, [&](Engine& e) {
    checkErrorPolicy(OptionList::parse(textArg(optlist), {"errorpolicy"}));
    const std::string type = loadingType(imagetype, "load_image");
    if (type == "svg")
      throw EngineError(kErrArgument, "SVG files are loaded with load_graphics, not load_image");
    const std::string name = textArg(filename, len);
    if (name.empty()) throw EngineError(kErrArgument, "Image file name must not be empty");
    return e.images.add(loadRasterImage(e.resolveFile(name), name, type));
  });
}

// The handle and the options are checked before anything is drawn, so an unknown option leaves no
// content on the page.
void PDF_fit_image(PDF* p, int image, double x, double y, const char* optlist) {
  guardedVoid(p, "PDF_fit_image", [&](Engine& e) {
    RasterImage& loaded = e.images.get(image);
    const OptionList options = OptionList::parse(textArg(optlist), kFitKeys);
    const Placement placement = placeImage(e, loaded, image, readFitRequest(options, x, y));
    recordMatchbox(e, options, placement);
  });
}

// Sizes, scales and corners describe the last placement. Before the first one, width and height
// fall back to the natural size, the scales to 1 and the corners to 0. String answers go through
// addString, because the function can only return a number.
double PDF_info_image(PDF* p, int image, const char* keyword, const char* optlist) {
  return guarded(p, "PDF_info_image", -1.0, [&](Engine& e) -> double {
    const RasterImage& loaded = e.images.get(image);
    // Parsed only for the check: the set of allowed keys is empty, and the result is dropped.
    OptionList::parse(textArg(optlist), {});
    const std::string key = lowerCase(textArg(keyword));
    const auto& placed = loaded.lastPlacement;
    if (key == "imagewidth") return loaded.width;
    if (key == "imageheight") return loaded.height;
    if (key == "width") return placed ? placed->width : loaded.naturalWidth();
    if (key == "height") return placed ? placed->height : loaded.naturalHeight();
    if (key == "resx") return loaded.resx;
    if (key == "resy") return loaded.resy;
    if (key == "orientation") return loaded.orientation;
    if (key == "filename") return e.addString(loaded.filename);
    if (key == "imagetype") return e.addString(loaded.type);
    if (key == "iccprofile") return loaded.iccProfile.empty() ? -1 : 1;
    if (key == "transparent") return loaded.alpha || !loaded.colourKey.empty() ? 1 : 0;
    if (key == "imagemask" || key == "clippingpath" || key == "checkcolorspace" ||
        key == "infomode")
      return 0;
    if (key == "strips") return loaded.strips;
    if (key == "mirroringx") return placed && placed->scaleX < 0 ? -1 : 1;
    if (key == "mirroringy") return placed && placed->scaleY < 0 ? -1 : 1;
    if (key == "fitscalex") return placed ? placed->scaleX : 1;
    if (key == "fitscaley") return placed ? placed->scaleY : 1;
    if (key == "xid") {
      // Gives -1 outside a document, and also while the document has nothing cached under this
      // handle's key.
      const QPDFObjectHandle* xobject =
          e.inDocument() ? e.document().cached("image:" + intText(image)) : nullptr;
      return xobject ? xobject->getObjectID() : -1;
    }
    // Accepts x1 to x4 and y1 to y4. The digit becomes a zero-based index: "y3" reads
    // corners[2].y.
    if (key.size() == 2 && (key[0] == 'x' || key[0] == 'y') && key[1] >= '1' && key[1] <= '4') {
      if (!placed) return 0;
      const Point& corner = placed->corners[key[1] - '1'];
      return key[0] == 'x' ? corner.x : corner.y;
    }
    throw EngineError(kErrArgument, "Unknown keyword '" + textArg(keyword) + "' for info_image");
  });
}

// A raster type such as "png" passes loadingType but is refused here with its own message; "auto"
// is treated as SVG.
int PDF_load_graphics(PDF* p, const char* type, const char* filename, int len,
                      const char* optlist) {
  return guarded(p, "PDF_load_graphics", -1, [&](Engine& e) {
    checkErrorPolicy(OptionList::parse(textArg(optlist), {"errorpolicy"}));
    const std::string kind = loadingType(type, "load_graphics");
    if (kind != "auto" && kind != "svg")
      throw EngineError(kErrArgument, "Graphics of type '" + kind + "' are not supported (SVG is)");
    const std::string name = textArg(filename, len);
    if (name.empty()) throw EngineError(kErrArgument, "Graphics file name must not be empty");
    return e.graphics.add(loadSvg(e.resolveFile(name), name));
  });
}

// The graphics are held as a page and take the route of imported pages, not that of placeImage.
void PDF_fit_graphics(PDF* p, int graphics, double x, double y, const char* optlist) {
  guardedVoid(p, "PDF_fit_graphics", [&](Engine& e) {
    VectorGraphics& loaded = e.graphics.get(graphics);
    const OptionList options = OptionList::parse(textArg(optlist), kFitKeys);
    const Placement placement = placeImportedPage(e, loaded.page, readFitRequest(options, x, y));
    recordMatchbox(e, options, placement);
  });
}

// The position and fitting come from the block together with the option list, so there are no x
// and y arguments. Placing goes through placeImage, which means info_image reports this placement
// too. Success is reported as 1.
int PDF_fill_imageblock(PDF* p, int page, const char* blockname, int image, const char* optlist) {
  return guarded(p, "PDF_fill_imageblock", -1, [&](Engine& e) {
    ImportedPage& templatePage = e.pdiPages.get(page);
    RasterImage& loaded = e.images.get(image);
    const BlockTarget target = findBlock(e, templatePage, textArg(blockname), "Image", "an image");
    const PlaceRequest request = blockPlaceRequest(target, textArg(optlist));
    placeImage(e, loaded, image, request);
    return 1;
  });
}

}  // extern "C"
