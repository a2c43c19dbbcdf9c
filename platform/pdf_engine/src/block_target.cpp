/*
 * Finds a named block on an imported template page and works out how content is to be placed in it
 * on the output page. findBlock checks the block and returns its dictionary, rectangle and a
 * matrix into current user space; blockPlaceRequest combines that with the fitting options. The
 * block's own properties are rewritten as option-list text by blockValueText, so they pass through
 * the same parser as the caller's options.
 */
#include "block_target.h"

#include "number_text.h"
#include "poca.h"

namespace pdfengine {
namespace {

// Gives no value unless /Rect is an array of exactly four numbers. The corners may come in any
// order: [100 200 50 20] becomes 50, 20, 100, 200.
std::optional<Rect> blockRect(QPDFObjectHandle block) {
  QPDFObjectHandle rect = block.getKey("/Rect");
  if (!rect.isArray() || rect.getArrayNItems() != 4) return std::nullopt;
  double v[4];
  for (int i = 0; i < 4; ++i) {
    QPDFObjectHandle item = rect.getArrayItem(i);
    if (!item.isNumber()) return std::nullopt;
    v[i] = item.getNumericValue();
  }
  return Rect{v[0], v[1], v[2], v[3]}.normalized();
}

}  // namespace

BlockTarget findBlock(Engine& e, const ImportedPage& templatePage, const std::string& name,
                      const std::string& subtype, const std::string& kind) {
  QPDFObjectHandle blocks = pageBlocks(templatePage.page);
  // A page without blocks gives a null object here, so the check below covers both that case and
  // an unknown name.
  QPDFObjectHandle block =
      blocks.isDictionary() ? blocks.getKey("/" + name) : QPDFObjectHandle::newNull();
  if (!block.isDictionary())
    throw EngineError(kErrBlock, "Block '" + name + "' not found on page " +
                                     intText(templatePage.pageNumber) + " of '" +
                                     templatePage.filename + "'");
  QPDFObjectHandle type = block.getKey("/Subtype");
  // getName() includes the slash, while `subtype` is passed without it. `kind` goes only into the
  // message and has to bring its own article, as in "an image".
  if (!type.isName() || type.getName() != "/" + subtype)
    throw EngineError(kErrBlock, "Block '" + name + "' is not " + kind + " block");
  const auto rect = blockRect(block);
  if (!rect) throw EngineError(kErrBlock, "Block '" + name + "' has no valid /Rect");

  // The block rectangle is in the template page's space; where the template
  // page was placed on this page, follow that placement, else take the
  // template as lying at the origin of the default space.
  OutputPage& out = e.page();
  const Matrix templateToDefault = templatePage.lastPlacement
                                       ? templatePage.lastPlacement->pageToDefault
                                       : templatePage.normalization();
  // Puts the origin at the block's lower left corner: for a corner at (50, 700), the point (0, 0)
  // maps to (50, 700) in the template and from there to the output page.
  const Matrix referenceToDefault =
      Matrix::translation(rect->llx, rect->lly).then(templateToDefault);
  // The inverse cancels the transformation in force, which will act on whatever is drawn. The
  // result holds only while that transformation is unchanged.
  return BlockTarget{block, *rect, referenceToDefault.then(inverse(out.state().ctm))};
}

std::string blockValueText(QPDFObjectHandle value) {
  if (value.isName()) return value.getName().substr(1);
  if (value.isNumber()) return realText(value.getNumericValue());
  if (value.isBool()) return value.getBoolValue() ? "true" : "false";
  if (value.isString()) {
    std::string text = "{";
    for (char c : value.getUTF8Value()) {
      // Braces and backslashes are escaped so that they cannot end the braced value early: a}b
      // becomes {a\}b}.
      if (c == '{' || c == '}' || c == '\\') text += '\\';
      text += c;
    }
    return text + "}";
  }
  if (value.isArray()) {
    std::string text = "{";
    for (const auto& item : value.getArrayAsVector()) {
      const std::string inner = blockValueText(item);
      // Elements without a text form, such as null, are dropped. An empty string is kept, because
      // it yields "{}".
      if (inner.empty()) continue;
      if (text.size() > 1) text += ' ';
      text += inner;
    }
    return text + "}";
  }
  return {};
}

namespace {

// Names lose their slash and each option ends in a space, giving text such as "fitmethod=meet
// orientate=west ".
std::string blockFitDefaults(QPDFObjectHandle block) {
  std::string text;
  for (const char* key : {"/fitmethod", "/orientate"}) {
    QPDFObjectHandle v = block.getKey(key);
    // "undefined" is how a block says it has no orientation of its own.
    if (v.isName() && v.getName() != "/undefined")
      text += std::string(key + 1) + "=" + v.getName().substr(1) + " ";
  }
  QPDFObjectHandle position = block.getKey("/position");
  if (position.isArray()) text += "position=" + blockValueText(position) + " ";
  return text;
}

}  // namespace

PlaceRequest blockPlaceRequest(const BlockTarget& target, const std::string& optlist) {
  const OptionList::Keys keys = {"fitmethod", "position", "orientate", "scale"};
  PlaceRequest request;
  // Order matters: the block's defaults are read first so that the caller's options can override
  // them, and the box size is set last, always from the block's rectangle.
  request.fit.read(OptionList::parse(blockFitDefaults(target.block), keys));
  request.fit.read(OptionList::parse(optlist, keys));
  request.fit.boxsize = std::make_pair(target.rect.width(), target.rect.height());
  // Points into `target`, which therefore has to outlive the request.
  request.referenceToUser = &target.referenceToUser;
  return request;
}

}  // namespace pdfengine
