/*
 * Places images, SVG graphics and PDF pages at a position, turned and fitted into a box. Each
 * onBegin saves the graphics state before its first early return, because onEnd restores without
 * any check. In between, the file is located, the attribute values are evaluated through
 * ScriptableVariable, the coordinate system is moved and the content is fitted at the new origin.
 * Named images and graphics share their handles by name in the controller's dictData, while PDF
 * documents are shared by path through documentPdi.
 */
#include "pkg_pdflib/generator/placed_content_players.h"

#include "pkg_core/double_extension.h"
#include "pkg_core/kiv_logger.h"
#include "pkg_core/kiv_tracer_mixin.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_pdflib/generator/placement_options.h"
#include "pkg_pdflib/generator/scriptable_variable.h"
#include "pkg_pdflib/generator/token_file_name.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"
#include "place_player_support.h"

namespace {

// The thicknesses of the first Border child, each side its own or the
// common one; none without a Border child.
struct Insets {
  double left = 0;
  double right = 0;
  double top = 0;
  double bottom = 0;
};

std::optional<Insets> borderInsets(const TokenList& children, ScriptableVariable& variable) {
  for (const TokenPtr& child : children) {
    const auto* border = dynamic_cast<const Border*>(child.get());
    if (border == nullptr) continue;
    // A side's own value wins over the common one: with borderThickness 5 and borderThicknessLeft
    // 2, the left inset is 2 and the other three are 5.
    auto side = [&](const std::optional<ScriptValue>& own) {
      return variable.getDouble(own ? own : border->borderThickness);
    };
    return Insets{side(border->borderThicknessLeft), side(border->borderThicknessRight),
                  side(border->borderThicknessTop), side(border->borderThicknessBottom)};
  }
  return std::nullopt;
}

// Moves the origin into the frame of the border, so that the content fits
// inside it: by the left inset and the bottom inset (downwards on a top-down
// page).
void moveIntoBorder(PdflibWrapper& wrapper, bool topdown, double x, double y,
                    const Insets& insets) {
  // With y 100 and a bottom inset of 5 the new origin lies at y 95 on a top-down page and at 105
  // otherwise.
  wrapper.translate(x + insets.left, topdown ? y - insets.bottom : y + insets.bottom);
}

// Shifts by the insets with their signs reversed; the x and y part of the earlier move stays in
// force until onEnd restores. Pass the same topdown and insets as to moveIntoBorder.
void moveOutOfBorder(PdflibWrapper& wrapper, bool topdown, const Insets& insets) {
  wrapper.translate(-insets.left, topdown ? insets.bottom : -insets.bottom);
}

}  // namespace

// --- Image -----------------------------------------------------------------------------

void ImagePlayer::onBegin() {
  ScriptController& run = controller();
  PdflibWrapper& wrapper = run.pdflibWrapper();
  wrapper.save();
  const std::string lookup = _getImageFilename();
  if (place_support::reportedMissing(run, lookup)) return;
  const std::string path = run.locateFileResource(lookup);
  int image;
  // A named image is loaded once per table entry: a later token with the same name gets the stored
  // handle, whatever file it points to. A name of blanks alone counts as no name, so such an image
  // is loaded afresh each time.
  if (StringExtension::isNotBlank(name)) {
    auto& images = run.dictData().images;
    auto known = images.find(name);
    image = known != images.end() ? known->second : (images[name] = wrapper.load_image(path));
  } else {
    image = wrapper.load_image(path);
  }
  ScriptableVariable variable(run);
  // Left unset when the token has no options, which lets imageFitOptions tell "no options" from
  // "options that came out empty" and use its default only for the first.
  std::optional<std::string> optionList;
  if (options) optionList = variable.getOptions(options);
  const double opacity = alpha ? variable.getDouble(alpha) : 1.0;
  const double turn = variable.getDouble(rotate);
  const double factor = variable.getDouble(scale);
  const double left = variable.getDouble(x);
  const double bottom = variable.getDouble(y);
  const double boxWidth = variable.getDouble(width);
  const double boxHeight = variable.getDouble(height);
  place_support::applyOpacity(wrapper, opacity);
  const std::optional<Insets> insets = borderInsets(children, variable);
  if (!insets) {
    // The order matters, as each call works in the system left by the one before: the box turns
    // about (left, bottom), and the scale also applies to the box size. A box 100 wide with factor
    // 0.5 takes up 50 on the page.
    wrapper.translate(left, bottom);
    wrapper.rotate(turn);
    wrapper.scale(factor, factor);
    wrapper.fit_image(image, imageFitOptions(optionList, name, boxWidth, boxHeight));
    return;
  }
  // The rounding removes what binary subtraction leaves behind: 0.3 - 0.1 - 0.1 gives
  // 0.09999999999999998, which would otherwise end up in the option text.
  const double innerWidth = DoubleExtension::toPrecision(boxWidth - insets->left - insets->right);
  const double innerHeight = DoubleExtension::toPrecision(boxHeight - insets->top - insets->bottom);
  // The insets are applied before the scale and so keep their full size: with an inset of 5 and
  // factor 0.5 the content still starts 5 in, while the inner box is halved.
  moveIntoBorder(wrapper, run.topdown, left, bottom, *insets);
  wrapper.rotate(turn);
  wrapper.scale(factor, factor);
  wrapper.fit_image(image, imageFitOptions(optionList, name, innerWidth, innerHeight));
  moveOutOfBorder(wrapper, run.topdown, *insets);
}

void ImagePlayer::onEnd() {
  controller().pdflibWrapper().restore();
}

std::string ImagePlayer::_getImageFilename() {
  return tokenLookupName(controller(), filename, false);
}

// --- Svg -------------------------------------------------------------------------------

void SvgPlayer::onBegin() {
  ScriptController& run = controller();
  PdflibWrapper& wrapper = run.pdflibWrapper();
  wrapper.save();
  const std::string lookup = _getSvgFilename();
  if (place_support::reportedMissing(run, lookup)) return;
  const std::string path = run.locateFileResource(lookup);
  int graphic;
  // Unlike for images, a name of blanks alone is a valid key here; only an empty name skips the
  // table.
  if (!name.empty()) {
    auto& graphics = run.dictData().graphics;
    auto known = graphics.find(name);
    graphic =
        known != graphics.end() ? known->second : (graphics[name] = wrapper.load_graphics(path));
  } else {
    graphic = wrapper.load_graphics(path);
  }
  ScriptableVariable variable(run);
  const std::string optionList = variable.getOptions(options);
  const double opacity = variable.getDouble(alpha);
  const double turn = variable.getDouble(rotate);
  const double left = variable.getDouble(x);
  const double bottom = variable.getDouble(y);
  double boxWidth = variable.getDouble(width);
  double boxHeight = variable.getDouble(height);
  place_support::applyOpacity(wrapper, opacity);
  const std::optional<Insets> insets = borderInsets(children, variable);
  // A border changes just the box and the origin, so turning and fitting below are the same for
  // both cases. There is no scale step for graphics.
  if (insets) {
    boxWidth = DoubleExtension::toPrecision(boxWidth - insets->left - insets->right);
    boxHeight = DoubleExtension::toPrecision(boxHeight - insets->top - insets->bottom);
    moveIntoBorder(wrapper, run.topdown, left, bottom, *insets);
  } else {
    wrapper.translate(left, bottom);
  }
  wrapper.rotate(turn);
  wrapper.fit_graphics(graphic, optionList + " " + boxSizeOption(boxWidth, boxHeight));
  if (insets) moveOutOfBorder(wrapper, run.topdown, *insets);
}

void SvgPlayer::onEnd() {
  controller().pdflibWrapper().restore();
}

std::string SvgPlayer::_getSvgFilename() {
  return tokenLookupName(controller(), filename, false);
}

// --- Pdf -------------------------------------------------------------------------------

void PdfPlayer::onBegin() {
  ScriptController& run = controller();
  PdflibWrapper& wrapper = run.pdflibWrapper();
  wrapper.save();
  const std::string lookup = _getPdfFilename();
  if (place_support::reportedMissing(run, lookup)) return;
  const std::string path = run.locateFileResource(lookup);
  ScriptableVariable variable(run);
  const double left = variable.getDouble(x);
  const double bottom = variable.getDouble(y);
  const double boxWidth = variable.getDouble(width);
  const double boxHeight = variable.getDouble(height);
  // An empty box is reported but does not end the placing; the steps below still run with these
  // sizes.
  if (DoubleExtension::equals(boxWidth, 0) || DoubleExtension::equals(boxHeight, 0)) {
    run.dispatchError("Boxsize " + doubleToText(boxWidth) + " x " + doubleToText(boxHeight) +
                      " results in empty box: " + path);
  }
  // A callback's options are asked for first, so that the box size can be
  // put in front of their text.
  const std::string given = options ? variable.getOptions(options) : std::string();
  // If the given options already hold a boxsize, they pass unchanged and width and height have no
  // effect on the fit.
  const std::string fitOptions =
      variable.getOptions(ScriptValue(pdfPlacementOptions(given, boxWidth, boxHeight)));
  const double turn = variable.getDouble(rotate);
  const double opacity = variable.getDouble(alpha);
  const double factor = variable.getDouble(scale);
  place_support::applyOpacity(wrapper, opacity);
  wrapper.translate(left, bottom);
  wrapper.rotate(turn);
  wrapper.scale(factor, factor);

  const int document = place_support::documentPdi(run, path);
  // documentPdi has already reported the failure. The moves and the opacity set above are undone
  // by onEnd.
  if (document == -1) return;
  KivTracerMixin::info(Logger::get("Pdf"),
                       "open_pdi_page(" + filename + ", " + intToText(page) + ")");
  // The page is opened for this placing alone and closed after the fit, while the document handle
  // stays open for later placings of the same path.
  const int pageHandle =
      wrapper.open_pdi_page(document, page, pdiusebox.empty() ? "" : "pdiusebox=" + pdiusebox);
  if (pageHandle == -1) return;
  wrapper.fit_pdi_page(pageHandle, fitOptions);
  wrapper.close_pdi_page(pageHandle);
}

void PdfPlayer::onEnd() {
  controller().pdflibWrapper().restore();
}

std::string PdfPlayer::_getPdfFilename() {
  return tokenLookupName(controller(), filename, true);
}
