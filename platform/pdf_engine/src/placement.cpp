/*
 * Draws an object through two matrices, object to reference space and reference to user space, and
 * reports where it landed. placeImportedPage wraps placeObject with a form XObject, then extends
 * the returned matrix back to the imported page's own coordinates and may copy its boxes.
 */
#include "placement.h"

#include "number_text.h"

namespace pdfengine {

Placement placeObject(Engine& e, double w, double h, const PlaceRequest& request,
                      const std::function<void(ContentStream&)>& draw) {
  OutputPage& out = e.page();
  const FitResult fit = fitObject(w, h, request.fit);
  const Matrix referenceToUser =
      request.referenceToUser ? *request.referenceToUser : out.uprightAt(request.x, request.y);

  ContentStream& content = out.content();
  // Without a clip or a real matrix there is no state to restore, so q and Q are left out.
  const bool bracket =
      fit.clip || !referenceToUser.isIdentity() || !fit.objectToReference.isIdentity();
  if (bracket) content.op("q");
  // The clip sits between the two matrices because clipRect is in reference space.
  if (!referenceToUser.isIdentity()) content.matrix(referenceToUser);
  if (fit.clip)
    content.op({fit.clipRect.llx, fit.clipRect.lly, fit.clipRect.width(), fit.clipRect.height()},
               "re W n");
  if (!fit.objectToReference.isIdentity()) content.matrix(fit.objectToReference);
  draw(content);
  if (bracket) content.op("Q");

  Placement placement;
  const Matrix objectToUser = fit.objectToReference.then(referenceToUser);
  placement.pageToDefault = objectToUser.then(out.state().ctm);
  placement.scaleX = fit.scaleX;
  placement.scaleY = fit.scaleY;
  placement.width = fit.width;
  placement.height = fit.height;
  const Point corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  for (int i = 0; i < 4; ++i) placement.corners[i] = objectToUser.apply(corners[i]);

  if (request.adjustPage) {
    if (out.topdown())
      throw EngineError(kErrOptionValue,
                        "Option 'adjustpage' is not supported on a page with topdown=true");
    // Mirrors the origin's margin on the far side: a 200 by 100 fit at (50, 50) gives a 300 by 200
    // page.
    const Point origin = out.state().ctm.apply(Point{request.x, request.y});
    const Rect media{0, 0, fit.width + 2 * origin.x, fit.height + 2 * origin.y};
    // The negated test also rejects NaN.
    if (!(media.urx > 0 && media.ury > 0))
      throw EngineError(kErrOptionValue, "Option 'adjustpage' would make an empty page");
    for (PageBox box : kAllBoxes) out.removeBox(box);
    out.setBox(PageBox::Media, media);
  }
  return placement;
}

Placement placeImportedPage(Engine& e, ImportedPage& page, const PlaceRequest& request) {
  OutputPage& out = e.page();
  const QPDFObjectHandle form = formForPage(e.document(), page);
  Placement placement = placeObject(
      e, page.visibleWidth(), page.visibleHeight(), request,
      [&](ContentStream& c) { c.nameOp(out.resources().add(ResourceKind::XObject, form), "Do"); });
  // Must precede the box copying, whose rectangles are in the imported page's coordinates.
  placement.pageToDefault = page.normalization().then(placement.pageToDefault);
  if (request.cloneBoxes) {
    // Runs after placeObject, so a cloned media box replaces one set by adjustPage.
    for (const auto& [box, rect] : page.geometry.present)
      out.setBox(box, placement.pageToDefault.apply(rect));
    if (!page.geometry.present.count(PageBox::Media))
      out.setBox(PageBox::Media,
                 placement.pageToDefault.apply(page.geometry.effective.at(PageBox::Media)));
  }
  page.lastPlacement = placement;
  return placement;
}

}  // namespace pdfengine
