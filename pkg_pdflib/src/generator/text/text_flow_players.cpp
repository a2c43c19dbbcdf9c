/*
 * Turns the text children of a token into a PDFlib text flow and fits it into a rectangle.
 * prepareTextflowText builds the text and its creation options, and template text uses it too.
 * Both players save the graphics state, move the origin to the frame's corner, rotate, and fit in
 * those local coordinates; onEnd restores. A fitted flow with a name is recorded in the run's
 * dictionary data.
 */
#include "pkg_pdflib/generator/text_flow_players.h"

#include <charconv>
#include <stdexcept>

#include "pkg_core/double_extension.h"
#include "pkg_core/string_extension.h"
#include "pkg_core/utf16.h"
#include "pkg_pdflib/generator/scriptable_variable.h"
#include "pkg_pdflib/generator/xhtml_handler.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"

namespace {

const char* kBoxEmpty = "Textframe without dimensions (or frame too small?)";

std::string lowerHex(unsigned code) {
  // Eight digits hold any 32-bit value. to_chars writes no terminating zero, so the returned end
  // marks the length: 60 gives "3c".
  char digits[8];
  const auto end = std::to_chars(digits, digits + sizeof digits, code, 16).ptr;
  return std::string(digits, end);
}

double rounded(double value) {
  return DoubleExtension::toPrecision(value, 6);
}

int createTextflow(PdflibWrapper& engine, const PreparedTextflow& prepared) {
  const int handle = engine.create_textflow(prepared.text, prepared.createOptions);
  if (handle < 0) throw std::runtime_error("Could not create textflow from " + prepared.text);
  return handle;
}

void registerTextflow(ScriptController& controller, const std::string& name, int handle) {
  if (!name.empty()) controller.dictData().textflows[name] = handle;
}

}  // namespace

PreparedTextflow prepareTextflowText(ScriptController& controller, const TokenList& children,
                                     const std::string& flowtype, const std::string& textoptions,
                                     bool plainTextType) {
  // Only the exact lower-case "text" counts as plain, and only if the caller allows it; "xhtml"
  // matches in any case.
  const bool plain = plainTextType && flowtype == "text";
  const bool markup = StringExtension::equalsIgnoreCase(flowtype, "xhtml");
  std::string text;
  bool first = true;
  for (const TokenPtr& child : children) {
    const auto* cdata = dynamic_cast<const Cdata*>(child.get());
    // Other children, such as the border of a text frame, add no text and no separator. Pieces "a"
    // and "b" become "a b" in plain text and "a" and "b" on two lines otherwise.
    if (cdata == nullptr) continue;
    if (!first) text += plain ? ' ' : '\n';
    text += cdata->text;
    first = false;
  }

  // The handler is created outside the branch because its optionListChar is read after the
  // conversion.
  XhtmlHandler handler(controller);
  if (plain) {
    // Drops the blank after a line break or a soft hyphen.
    text = StringExtension::replaceAll(text, "\n ", "\n");
    text = StringExtension::replaceAll(text, "\u00AD ", "\u00AD");
  } else {
    text = handler.getPdflibText(text, flowtype);
  }

  // Markup declares the character its conversion settled on; any other text
  // opens with its own. An empty one keeps the engine's "<".
  char16_t code = '<';
  if (markup) {
    // The cast keeps a char above 127 from turning into a negative code.
    code = static_cast<unsigned char>(handler.optionListChar);
  } else if (const std::u16string units = toUtf16(text); !units.empty()) {
    // Taking the UTF-16 unit rather than the first UTF-8 byte gives the real character code: a
    // text that opens with the euro sign yields 0x20ac, one that opens with "<" yields 0x3c.
    code = units.front();
  }
  const std::string optionListChar = fromUtf16(std::u16string(1, code));

  if (text.ends_with('\n')) text.pop_back();

  PreparedTextflow prepared;
  prepared.createOptions = textoptions;
  // A caller that names its own character keeps its options untouched. Otherwise "fontsize=10"
  // with the code of "<" becomes "begoptlistchar=0x3c fontsize=10".
  if (textoptions.find("begoptlistchar") == std::string::npos) {
    prepared.createOptions = "begoptlistchar=0x" + lowerHex(code) + " " + textoptions;
  }
  const std::string& stylesheet = controller.dictData().stylesheet;
  // The style sheet goes in front only if the text has no macro list yet. A sheet that already
  // starts as one is put there as it is; any other is wrapped, so its styles become macros the
  // text can call.
  if (text.find(optionListChar + "macro") == std::string::npos && !stylesheet.empty()) {
    if (stylesheet.starts_with("<macro")) {
      text = stylesheet + text;
    } else {
      text = optionListChar + "macro {\n" + stylesheet + "\n}>" + text;
    }
  }
  prepared.text = std::move(text);
  return prepared;
}

void TextflowPlayer::onBegin() {
  PdflibWrapper& engine = controller().pdflibWrapper();
  engine.save();
  ScriptableVariable variable(controller());
  const PreparedTextflow prepared =
      prepareTextflowText(controller(), children, flowtype, variable.getOptions(textoptions), true);
  const double left = variable.getDouble(llx);
  const double bottom = variable.getDouble(lly);
  // The fit starts at (0, 0) after the translation, so it needs a size and not a corner: llx 50
  // and urx 200 give a width of 150.
  const double width = rounded(variable.getDouble(urx) - left);
  const double height = rounded(variable.getDouble(ury) - bottom);
  const double angle = variable.getDouble(rotate);
  const std::string fitOptions = variable.getOptions(options);

  // Translating first makes the frame turn about its own lower left corner; the other way round it
  // would swing about the page origin.
  engine.translate(left, bottom);
  engine.rotate(angle);
  const int handle = createTextflow(engine, prepared);
  const std::string result = engine.fit_textflow(handle, 0, 0, width, height, fitOptions);
  // Up to version 8 an empty box is tolerated and the flow is still recorded.
  if (result == "_boxempty" && engine.get_majorversion() > 8) throw std::runtime_error(kBoxEmpty);
  registerTextflow(controller(), name, handle);
}

void TextflowPlayer::onEnd() {
  controller().pdflibWrapper().restore();
}

void TextframePlayer::onBegin() {
  PdflibWrapper& engine = controller().pdflibWrapper();
  engine.save();
  ScriptableVariable variable(controller());
  const PreparedTextflow prepared = prepareTextflowText(controller(), children, flowtype,
                                                        variable.getOptions(textoptions), false);

  // The first border's top thickness serves for the top and bottom, its left
  // one for the left and right.
  const Border* border = nullptr;
  // If no child is a border, the last failed cast leaves `border` null, which the code below
  // relies on.
  for (const TokenPtr& child : children) {
    if ((border = dynamic_cast<const Border*>(child.get())) != nullptr) break;
  }
  double top = 0, side = 0;
  if (border != nullptr) {
    // The thickness of the side itself comes first, the general one stands in for it.
    top = variable.getDouble(border->borderThicknessTop ? border->borderThicknessTop
                                                        : border->borderThickness);
    side = variable.getDouble(border->borderThicknessLeft ? border->borderThicknessLeft
                                                          : border->borderThickness);
  }

  const double originX = variable.getDouble(x);
  const double originY = variable.getDouble(y);
  const double frameWidth = variable.getDouble(width);
  const double frameHeight = variable.getDouble(height);
  const double angle = variable.getDouble(rotate);
  const std::string fitOptions = variable.getOptions(options);
  engine.translate(originX, originY);
  engine.rotate(angle);
  const int handle = createTextflow(engine, prepared);

  double llx = indentLeft, lly = indentTop;
  double urx = rounded(frameWidth - indentRight), ury = rounded(frameHeight - indentBottom);
  // The border narrows the frame on top of the indents: width 200, left and right indents 5 and a
  // side of 2 give llx 7 and urx 200 - (5 + 2) = 193.
  if (border != nullptr) {
    llx = rounded(indentLeft + side);
    lly = rounded(indentTop + top);
    urx = rounded(frameWidth - (indentRight + side));
    ury = rounded(frameHeight - (indentBottom + top));
  }
  const std::string result = engine.fit_textflow(handle, llx, lly, urx, ury, fitOptions);
  // Unlike TextflowPlayer, this throws for an empty box whatever the engine's version.
  if (result == "_boxempty") throw std::runtime_error(kBoxEmpty);
  registerTextflow(controller(), name, handle);
}

void TextframePlayer::onEnd() {
  controller().pdflibWrapper().restore();
}
