// Object containers, block filling and annotations.
#include <cmath>

#include "api_guard.h"
#include "block_target.h"
#include "colour_output.h"
#include "number_text.h"
#include "option_list.h"
#include "placement.h"

using namespace pdfengine;

namespace {

// Builds trees of dictionaries and arrays from option lists, places imported pages into named
// blocks and adds annotations to the open page. Containers live in the engine's handle table and
// refer to each other by handle, so a nested one must exist before it is inserted and deleting a
// parent need not delete it. Creating and inserting share one route, which reads either a list of
// plain values or a single typed value that may itself be a container. Annotations are collected
// on the page, where a later one can find an earlier one by name and point to it as its parent.
PocaValue readValue(Engine& e, const OptionList& options) {
  PocaValue value;
  const std::string type = options.keyword("type", "");
  const OptionValue* raw = options.find("value");
  // This check comes before the type is examined, so a missing value is reported even when the
  // type is unknown too.
  if (!raw) throw EngineError(kErrOption, "Option 'value' is missing");
  if (type == "boolean") {
    value.kind = PocaValue::Boolean;
    // Booleans share the `number` field with floats and integers, as 1 or 0; `kind` tells them
    // apart.
    value.number = parseBoolean("value", *raw) ? 1 : 0;
  } else if (type == "name") {
    value.kind = PocaValue::Name;
    value.text = raw->text();
  } else if (type == "string") {
    value.kind = PocaValue::String;
    value.text = raw->text();
  } else if (type == "float") {
    value.kind = PocaValue::Float;
    value.number = parseNumberValue("value", raw->text());
  } else if (type == "integer") {
    value.kind = PocaValue::Integer;
    value.number = parseNumberValue("value", raw->text());
    // Truncation leaves whole numbers unchanged: 4.0 passes, while 2.5 truncates to 2, differs and
    // is refused.
    if (value.number != std::trunc(value.number))
      throw EngineError(kErrOptionValue, "Option 'value' has the value '" + raw->text() +
                                             "', which is not an integer");
  } else if (type == "array" || type == "dict") {
    value.kind = type == "array" ? PocaValue::Array : PocaValue::Dict;
    // For containers the value is a handle, not content. The parent stores the number, so later
    // inserts into the inner container still reach it through that handle.
    value.container = options.integer("value", -1);
    const PocaContainer& inner = e.containers.get(value.container);
    // The declared type must match the real one. With type=array and the handle of a dictionary,
    // `isDict` is true and the right side false, so the call fails.
    if (inner.isDict != (type == "dict"))
      throw EngineError(kErrOptionValue, "Container " + intText(value.container) + " is not " +
                                             (type == "dict" ? "a dictionary" : "an array"));
    // Read for container values alone; the plain types above take no notice of `direct`.
    value.direct = options.flag("direct", true);
  } else {
    throw EngineError(kErrOptionValue, "Option 'type' has the unknown keyword '" + type + "'");
  }
  return value;
}

// Inserts the value(s) that `options` describe into `container`.
void insertInto(Engine& e, PocaContainer& container, const OptionList& options) {
  // Lets PDF_poca_new make an empty container. PDF_poca_insert refuses a missing type before it
  // gets here.
  if (!options.has("type")) return;
  // `values` wins over `value`: the branch returns at its end, so a single value given beside the
  // list is not read.
  if (const OptionValue* many = options.find("values")) {
    if (container.isDict)
      throw EngineError(kErrOption, "Option 'values' is only allowed for arrays");
    const std::string type = options.keyword("type", "");
    // One `type` covers the whole list and each item becomes its own array entry, in list order.
    // For example, type=integer with the items 3, 5 and 8 inserts three entries.
    for (const OptionValue& item : many->items()) {
      PocaValue value;
      if (type == "float" || type == "integer") {
        value.kind = type == "float" ? PocaValue::Float : PocaValue::Integer;
        value.number = parseNumberValue("values", item.text());
      } else if (type == "name" || type == "string") {
        value.kind = type == "name" ? PocaValue::Name : PocaValue::String;
        value.text = item.text();
      } else if (type == "boolean") {
        value.kind = PocaValue::Boolean;
        value.number = parseBoolean("values", item) ? 1 : 0;
      } else {
        // Nested containers end up here, because `values` takes plain types only. They have to be
        // inserted one at a time through `value`.
        throw EngineError(kErrOptionValue, "Option 'values' does not take type '" + type + "'");
      }
      // The key is empty because dictionaries were turned away above and array entries have no
      // name.
      container.insert("", value);
    }
    return;
  }
  std::string key;
  // A dictionary entry needs a key that is not empty. For an array the key stays empty and a `key`
  // option is not looked at.
  if (container.isDict) {
    key = options.text("key");
    if (key.empty()) throw EngineError(kErrOption, "Option 'key' is missing");
  }
  container.insert(key, readValue(e, options));
}

// Removes one container and, when asked, everything reachable from it. A handle that is already
// gone is skipped, which makes shared children harmless: if 1 holds 2 and 3 and both hold 4, the
// visit through 2 removes 4 and the one through 3 finds nothing.
void deleteContainer(Engine& e, int handle, bool recursive) {
  PocaContainer* container = e.containers.find(handle);
  if (!container) return;
  // The child handles are copied out first because `container` must not be used after remove().
  std::vector<int> children;
  for (const auto& [key, value] : container->entries)
    if (value.kind == PocaValue::Array || value.kind == PocaValue::Dict)
      children.push_back(value.container);
  // Removing the container before visiting its children also ends the recursion when containers
  // refer to each other in a circle.
  e.containers.remove(handle);
  if (recursive)
    for (int child : children) deleteContainer(e, child, true);
}

}  // namespace

extern "C" {

// The container enters the handle table only after its options have been read, so a failing option
// leaves no half-built container behind.
int PDF_poca_new(PDF* p, const char* optlist) {
  return guarded(p, "PDF_poca_new", -1, [&](Engine& e) {
    const OptionList options = OptionList::parse(
        textArg(optlist), {"containertype", "usage", "type", "key", "value", "values", "direct"});
    auto container = std::make_unique<PocaContainer>();
    const std::string type = options.keyword("containertype", "dict");
    if (type != "dict" && type != "array")
      throw EngineError(kErrOptionValue,
                        "Option 'containertype' has the unknown keyword '" + type + "'");
    container->isDict = type == "dict";
    const std::string usage = options.keyword("usage", "blocks");
    if (usage != "blocks")
      throw EngineError(kErrOptionValue, "Option 'usage' has the unknown keyword '" + usage + "'");
    container->blocksUsage = true;
    insertInto(e, *container, options);
    return e.containers.add(std::move(container));
  });
}

void PDF_poca_insert(PDF* p, int container, const char* optlist) {
  guardedVoid(p, "PDF_poca_insert", [&](Engine& e) {
    PocaContainer& target = e.containers.get(container);
    const OptionList options =
        OptionList::parse(textArg(optlist), {"type", "key", "value", "values", "direct"});
    // An insert without a type would do nothing in insertInto, so it is made an error here.
    if (!options.has("type")) throw EngineError(kErrOption, "Option 'type' is missing");
    insertInto(e, target, options);
  });
}

void PDF_poca_delete(PDF* p, int container, const char* optlist) {
  guardedVoid(p, "PDF_poca_delete", [&](Engine& e) {
    // The result is dropped on purpose: the lookup makes an unknown handle an error, which
    // deleteContainer would pass over in silence.
    e.containers.get(container);
    const OptionList options = OptionList::parse(textArg(optlist), {"recursive"});
    deleteContainer(e, container, options.flag("recursive", false));
  });
}

// Finds the block by name on the template page, derives the placement from the block and the
// options, then draws the content page there. Both handles come from the same table of imported
// pages.
int PDF_fill_pdfblock(PDF* p, int page, const char* blockname, int contents, const char* optlist) {
  return guarded(p, "PDF_fill_pdfblock", -1, [&](Engine& e) {
    ImportedPage& templatePage = e.pdiPages.get(page);
    ImportedPage& content = e.pdiPages.get(contents);
    const BlockTarget target = findBlock(e, templatePage, textArg(blockname), "PDF", "a PDF");
    const PlaceRequest request = blockPlaceRequest(target, textArg(optlist));
    placeImportedPage(e, content, request);
    return 1;
  });
}

void PDF_create_annotation(PDF* p, double llx, double lly, double urx, double ury, const char* type,
                           const char* optlist) {
  guardedVoid(p, "PDF_create_annotation", [&](Engine& e) {
    OutputPage& page = e.page();
    const std::string subtype = textArg(type);
    if (lowerCase(subtype) != "text" && lowerCase(subtype) != "popup")
      throw EngineError(kErrArgument, "Annotation type '" + subtype + "' is not supported");
    const OptionList options = OptionList::parse(
        textArg(optlist),
        {"contents", "name", "title", "annotcolor", "open", "iconname", "parentname"});
    QPDFObjectHandle annot = QPDFObjectHandle::newDictionary();
    annot.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
    const bool text = lowerCase(subtype) == "text";
    annot.replaceKey("/Subtype", QPDFObjectHandle::newName(text ? "/Text" : "/Popup"));
    // Annotation rectangles are stored in page space and are not moved by transformations in the
    // page content, so the current matrix has to be applied here. On a top-down page whose media
    // box ends at 842, y = 100 becomes 742.
    const Rect r = page.state().ctm.apply(Rect{llx, lly, urx, ury});
    annot.replaceKey("/Rect", QPDFObjectHandle::newArray(
                                  QPDFObjectHandle::Rectangle(r.llx, r.lly, r.urx, r.ury)));
    if (options.has("contents"))
      annot.replaceKey("/Contents", QPDFObjectHandle::newUnicodeString(options.text("contents")));
    if (options.has("name"))
      annot.replaceKey("/NM", QPDFObjectHandle::newUnicodeString(options.text("name")));
    if (options.has("title"))
      annot.replaceKey("/T", QPDFObjectHandle::newUnicodeString(options.text("title")));
    if (options.has("iconname"))
      annot.replaceKey("/Name", QPDFObjectHandle::newName("/" + options.text("iconname")));
    // The key is written only when the option is given, so open=false is stored explicitly and a
    // missing option leaves the viewer's default.
    if (options.has("open"))
      annot.replaceKey("/Open", QPDFObjectHandle::newBool(options.flag("open", false)));
    if (const OptionValue* colour = options.find("annotcolor")) {
      const Colour c = parseColourOption(e, "annotcolor", *colour);
      QPDFObjectHandle array = QPDFObjectHandle::newArray();
      // The length of the /C array tells a viewer the colour space: 1 for gray, 3 for RGB, 4 for
      // CMYK. A spot colour also gets 4 here but is refused before the loop uses it.
      const int n = c.space == ColourSpace::Gray ? 1 : c.space == ColourSpace::Rgb ? 3 : 4;
      if (c.space == ColourSpace::Spot)
        throw EngineError(kErrOptionValue, "Option 'annotcolor' does not take a spot color");
      for (int i = 0; i < n; ++i) array.appendItem(QPDFObjectHandle::newReal(c.values[i], 6, true));
      annot.replaceKey("/C", array);
    }
    // In an annotation's flags the value 4 is the Print bit, so text annotations appear on paper;
    // popups get no flags.
    annot.replaceKey("/F", QPDFObjectHandle::newInteger(text ? 4 : 0));
    if (options.has("parentname")) {
      const std::string parent = options.text("parentname");
      bool found = false;
      // Only annotations already added to this page can be parents, so the parent must be created
      // first. The loop runs to the end, so if two share the name, the later one is used.
      for (auto& other : page.annotations) {
        QPDFObjectHandle nm = other.getKey("/NM");
        if (nm.isString() && nm.getUTF8Value() == parent) {
          annot.replaceKey("/Parent", other);
          found = true;
        }
      }
      if (!found)
        throw EngineError(kErrOptionValue,
                          "Option 'parentname': no annotation named '" + parent + "' on this page");
    }
    // Comes last so that a failing option adds nothing to the page. The object is made indirect so
    // that a later /Parent entry refers to this annotation instead of holding a copy.
    page.annotations.push_back(e.document().pdf().makeIndirectObject(annot));
  });
}

}  // extern "C"
