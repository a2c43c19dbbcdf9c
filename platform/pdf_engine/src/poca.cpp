/*
 * Turns containers held in a handle table into PDF objects, nested ones included, and wraps a
 * top-level dictionary as a page's piece info. Conversion recurses between two helpers: one builds
 * a container entry by entry, the other makes each value and goes back to the first for arrays and
 * dictionaries. Both share a set of the handles now being built, which stops a container that
 * holds itself. Reading back walks the same four keys that writing nests.
 */
#include "poca.h"

#include <set>

#include "engine_error.h"
#include "number_text.h"
#include "output_document.h"

namespace pdfengine {
namespace {

QPDFObjectHandle toObject(QPDF& pdf, const HandleTable<PocaContainer>& containers, int handle,
                          std::set<int>& path);

QPDFObjectHandle valueObject(QPDF& pdf, const HandleTable<PocaContainer>& containers,
                             const PocaValue& value, std::set<int>& path) {
  switch (value.kind) {
    case PocaValue::Boolean:
      return QPDFObjectHandle::newBool(value.number != 0);
    case PocaValue::Name:
      return QPDFObjectHandle::newName("/" + value.text);
    case PocaValue::String:
      return QPDFObjectHandle::newUnicodeString(value.text);
    case PocaValue::Float:
      return QPDFObjectHandle::newReal(value.number, 6, true);
    case PocaValue::Integer:
      return QPDFObjectHandle::newInteger(static_cast<long long>(value.number));
    case PocaValue::Array:
    case PocaValue::Dict: {
      QPDFObjectHandle object = toObject(pdf, containers, value.container, path);
      // Conversion runs anew for each reference, so a container used twice yields two separate
      // objects, indirect or not.
      return value.direct ? object : pdf.makeIndirectObject(object);
    }
  }
  return QPDFObjectHandle::newNull();
}

QPDFObjectHandle toObject(QPDF& pdf, const HandleTable<PocaContainer>& containers, int handle,
                          std::set<int>& path) {
  // The set holds just the chain from the top container down to this one. Erasing the handle at
  // the end lets two siblings share a container, while 1 -> 2 -> 1 throws instead of recursing
  // forever.
  if (!path.insert(handle).second)
    throw EngineError(kErrArgument, "Container " + intText(handle) + " contains itself");
  const PocaContainer& container = containers.get(handle);
  QPDFObjectHandle out =
      container.isDict ? QPDFObjectHandle::newDictionary() : QPDFObjectHandle::newArray();
  for (const auto& [key, value] : container.entries) {
    QPDFObjectHandle object = valueObject(pdf, containers, value, path);
    if (container.isDict)
      out.replaceKey("/" + key, object);
    else
      out.appendItem(object);
  }
  path.erase(handle);
  return out;
}

}  // namespace

void PocaContainer::insert(const std::string& key, PocaValue value) {
  if (isDict) {
    for (auto& entry : entries) {
      if (entry.first == key) {
        // Replacing in place keeps the key's position among the entries. Arrays skip the search
        // and append, so their equal keys never collide.
        entry.second = std::move(value);
        return;
      }
    }
  }
  entries.emplace_back(key, std::move(value));
}

QPDFObjectHandle blocksPieceInfo(QPDF& pdf, const HandleTable<PocaContainer>& containers,
                                 int handle) {
  const PocaContainer& container = containers.get(handle);
  if (!container.isDict || !container.blocksUsage)
    throw EngineError(kErrArgument, "Container " + intText(handle) +
                                        " is not a dictionary made with usage=blocks");
  std::set<int> path;
  QPDFObjectHandle blocks = toObject(pdf, containers, handle, path);
  QPDFObjectHandle priv = QPDFObjectHandle::newDictionary();
  priv.replaceKey("/Blocks", blocks);
  priv.replaceKey("/Version", QPDFObjectHandle::newInteger(10));
  QPDFObjectHandle data = QPDFObjectHandle::newDictionary();
  data.replaceKey("/Private", priv);
  data.replaceKey("/LastModified", QPDFObjectHandle::newString(pdfDate()));
  QPDFObjectHandle pieceInfo = QPDFObjectHandle::newDictionary();
  pieceInfo.replaceKey("/PDFlib", data);
  return pieceInfo;
}

QPDFObjectHandle pageBlocks(QPDFObjectHandle page) {
  QPDFObjectHandle node = page;
  for (const char* key : {"/PieceInfo", "/PDFlib", "/Private", "/Blocks"}) {
    // A missing key reads as null, so the next round, or the check after the loop, ends the walk
    // with null.
    if (!node.isDictionary()) return QPDFObjectHandle::newNull();
    node = node.getKey(key);
  }
  return node.isDictionary() ? node : QPDFObjectHandle::newNull();
}

}  // namespace pdfengine
