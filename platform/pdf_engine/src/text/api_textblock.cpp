// Text blocks: a text laid out as a text flow into a block of an imported
// page, the block's text and fitting properties serving as defaults that the
// option list overrides.
#include <algorithm>

#include "api_guard.h"
#include "block_target.h"
#include "number_text.h"
#include "option_list.h"
#include "text/flow_placement.h"
#include "text/text_engine.h"
#include "text/text_format.h"

using namespace pdfengine;
using namespace pdfengine::text;

namespace {

constexpr std::string_view kFitKeys[] = {"fitmethod",    "verticalalign", "firstlinedist",
                                         "lastlinedist", "maxlines",      "orientate"};

bool isFitKey(const std::string& key) {
  return std::find(std::begin(kFitKeys), std::end(kFitKeys), key) != std::end(kFitKeys);
}

// A block colour ([/DeviceCMYK 0 0 0 1], also with the values in an inner
// array) as a colour option value; empty when it is not one of the device
// spaces.
std::string blockColour(QPDFObjectHandle value) {
  std::vector<QPDFObjectHandle> items;
  std::function<void(QPDFObjectHandle)> flatten = [&](QPDFObjectHandle v) {
    if (v.isArray())
      for (const auto& item : v.getArrayAsVector()) flatten(item);
    else
      items.push_back(v);
  };
  flatten(value);
  if (items.empty() || !items[0].isName()) return {};
  const std::string space = items[0].getName();
  const char* word = space == "/DeviceGray"   ? "gray"
                     : space == "/DeviceRGB"  ? "rgb"
                     : space == "/DeviceCMYK" ? "cmyk"
                                              : nullptr;
  if (word == nullptr) return {};
  std::string text = std::string("{") + word;
  for (size_t i = 1; i < items.size(); ++i) {
    if (!items[i].isNumber()) return {};
    text += " " + realText(items[i].getNumericValue());
  }
  return text + "}";
}

// fit_textflow knows nofit, clip and auto; the placing methods of a block
// map onto them.
std::string flowFitMethod(const std::string& method) {
  if (method == "auto" || method == "meet") return "auto";
  if (method == "clip" || method == "slice") return "clip";
  return "nofit";
}

struct TextblockOptions {
  std::string creation;  // text flow creation options
  std::string fit;       // fit_textflow options
  double margin = 0;
};

// Adds one property (from the block or the option list) to the options.
// Returns false for a key that has no meaning for text blocks.
bool addProperty(TextblockOptions& out, const std::string& key, const std::string& value) {
  if (value.empty()) return true;
  if (key == "fitmethod") {
    out.fit += "fitmethod=" + flowFitMethod(lowerCase(value)) + " ";
  } else if (key == "orientate") {
    if (lowerCase(value) != "undefined") out.fit += "orientate=" + value + " ";
  } else if (isFitKey(key)) {
    out.fit += key + "=" + value + " ";
  } else if (isFormatKey(key)) {
    out.creation += key + "=" + value + " ";
  } else if (key == "position") {
    // The block's position steers where the lines go: its horizontal part
    // the alignment, its vertical part the vertical alignment.
    const OptionList parsed = OptionList::parseAny("position=" + value);
    std::vector<OptionValue> items = parsed.find("position")->items();
    if (items.empty()) return true;
    const auto x = parseNumber(items[0].text());
    const auto y = parseNumber(items.size() > 1 ? items[1].text() : items[0].text());
    if (x)
      out.creation = "alignment=" +
                     std::string(*x >= 100  ? "right"
                                 : *x >= 50 ? "center"
                                            : "left") +
                     " " + out.creation;
    if (y)
      out.fit = "verticalalign=" +
                std::string(*y >= 100  ? "top"
                            : *y >= 50 ? "center"
                                       : "bottom") +
                " " + out.fit;
  } else if (key == "margin") {
    out.margin = parseNumberValue("margin", value);
  } else {
    return false;
  }
  return true;
}

// A text may open with an option list that holds creation options (the
// player puts its begoptlistchar, font and macros there). Such a leading list
// joins the creation options; `text` keeps the rest. A leading list with
// commands (nextline, ...) stays part of the text.
std::string takeLeadingCreationOptions(std::string& text) {
  if (text.empty() || text[0] != '<') return {};
  int depth = 0;
  size_t end = 1;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (c == '\\' && depth > 0) {
      ++end;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      --depth;
    } else if (c == '>' && depth == 0) {
      break;
    }
  }
  if (end >= text.size()) return {};
  const std::string list = text.substr(1, end - 1);
  const OptionList options = OptionList::parseAny(list);
  for (const auto& [key, value] : options.entries())
    if (key != "begoptlistchar" && key != "endoptlistchar" && key != "macro" && !isFormatKey(key))
      return {};
  text.erase(0, end + 1);
  return list;
}

// The block's properties, then the text's own leading options, then the
// option list: later ones win.
TextblockOptions blockTextOptions(QPDFObjectHandle block, const std::string& leading,
                                  const std::string& optlist) {
  TextblockOptions out;
  for (const auto& [name, value] : block.getDictAsMap()) {
    // Block properties are lower-case; /Type, /Rect, /Name, /Subtype and
    // /Custom are the block's own structure.
    if (name.size() < 2 || !std::islower(static_cast<unsigned char>(name[1]))) continue;
    const std::string key = name.substr(1);
    const std::string text =
        key == "fillcolor" || key == "strokecolor" ? blockColour(value) : blockValueText(value);
    addProperty(out, key, text);
  }
  out.creation += leading + " ";
  const OptionList options = OptionList::parseAny(optlist);
  for (const auto& [key, value] : options.entries()) {
    const std::string text = value.braced() ? "{" + value.raw() + "}" : value.raw();
    if (!addProperty(out, key, text))
      throw EngineError(kErrUnknownOption, "Unknown option '" + key + "' for fill_textblock");
  }
  return out;
}

}  // namespace

extern "C" {

int PDF_fill_textblock(PDF* p, int page, const char* blockname, const char* text, int len,
                       const char* optlist) {
  return guarded(p, "PDF_fill_textblock", -1, [&](Engine& e) {
    ImportedPage& templatePage = e.pdiPages.get(page);
    const BlockTarget target = findBlock(e, templatePage, textArg(blockname), "Text", "a text");
    std::string content = textArg(text, len);
    const std::string leading = takeLeadingCreationOptions(content);
    const TextblockOptions options = blockTextOptions(target.block, leading, textArg(optlist));
    e.text().syncSettings(e);
    Textflow flow(content, options.creation, e);
    const double width = target.rect.width() - 2 * options.margin;
    const double height = target.rect.height() - 2 * options.margin;
    if (!(width > 0 && height > 0))
      throw EngineError(
          kErrBlock, "Block '" + textArg(blockname) + "' has no room for text inside its margin");
    fitTextflowInto(
        e, flow, width, height, TextFitOptions::parse(options.fit),
        Matrix::translation(options.margin, options.margin).then(target.referenceToUser));
    return 1;
  });
}

}  // extern "C"
