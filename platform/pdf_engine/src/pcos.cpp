/*
 * Answers path queries over an imported document as a number or as text. An optional prefix is
 * split off, resolve walks the rest from left to right, and each step replaces the current Node
 * through member (a key) or indexed (a bracket). The final Node is then converted to the requested
 * form. Malformed paths throw, while entries that do not exist become null nodes, so a "type:"
 * query can test for existence without an error.
 */
#include "pcos.h"

#include <optional>

#include "engine_error.h"
#include "number_text.h"
#include "poca.h"

namespace pdfengine {
namespace {

// What a path names: a PDF object, the pages pseudo array, one page, or the
// key text of a dictionary entry.
struct Node {
  // A default Node is a null PDF object, which is what nullNode relies on.
  enum Kind { Object, Pages, Page, KeyName } kind = Object;
  QPDFObjectHandle object = QPDFObjectHandle::newNull();
  int page = -1;
  std::string keyName;
  // pageKey sets this flag; member and indexed turn it into `block` on the child they return, so
  // the mark moves down exactly one level.
  bool blockList = false;  // object is a page's block dictionary
  bool block = false;      // object is one block
};

// Being noreturn lets the two public functions end in a call to bad without a return value.
[[noreturn]] void bad(const std::string& path, const std::string& why) {
  throw EngineError(kErrPcos, "pCOS path '" + path + "' " + why);
}

Node nullNode() {
  return Node{};
}

Node objectNode(QPDFObjectHandle object) {
  Node n;
  n.object = object;
  return n;
}

// The index is not checked here: indexed has already turned positions outside the page list into
// null nodes.
Node pageKey(const ImportedDocument& doc, int index, const std::string& key) {
  QPDFObjectHandle page = doc.pages[index];
  if (key == "width" || key == "height") {
    const PageGeometry g = readPageGeometry(page);
    // Size is taken from the effective crop box, so it is available even when the page dictionary
    // has no such entry itself.
    const Rect crop = g.effective.at(PageBox::Crop);
    return objectNode(
        QPDFObjectHandle::newReal(key == "width" ? crop.width() : crop.height(), 6, true));
  }
  if (key == "blocks") {
    Node n = objectNode(pageBlocks(page));
    n.blockList = true;
    return n;
  }
  if (key == "annots") return objectNode(page.getKey("/Annots"));
  const std::string pdfKey = "/" + key;
  static const char* inherited[] = {"/MediaBox", "/CropBox", "/BleedBox", "/TrimBox",
                                    "/ArtBox",   "/Rotate",  "/Resources"};
  // These keys are looked up through the page tree; any other key is read from the page's own
  // dictionary only.
  for (const char* k : inherited)
    if (pdfKey == k) return objectNode(inheritedKey(page, pdfKey));
  return objectNode(page.getKey(pdfKey));
}

Node member(const ImportedDocument& doc, const Node& node, const std::string& key,
            const std::string& path) {
  if (node.kind == Node::Page) return pageKey(doc, node.page, key);
  if (node.kind != Node::Object) bad(path, "has no entry '" + key + "'");
  QPDFObjectHandle object = node.object;
  // Stepping into a stream means stepping into its dictionary, so a path can read /Length or
  // /Filter directly.
  if (object.isStream()) object = object.getDict();
  // A key below null or a scalar gives null again, so a path running on past a missing entry still
  // resolves.
  if (!object.isDictionary()) return nullNode();
  Node out = objectNode(object.getKey("/" + key));
  // Blocks are known by /Rect; the block view also answers "rect".
  if (node.block && out.object.isNull() && key == "rect") out = objectNode(object.getKey("/Rect"));
  // Set last because the "rect" fallback above replaces the whole node.
  out.block = node.blockList;
  return out;
}

// An index outside the range gives a null node for pages, arrays and dictionaries alike; only a
// key name cannot be indexed. wantKey has an effect on dictionaries alone.
Node indexed(const ImportedDocument& doc, const Node& node, long index, bool wantKey,
             const std::string& path) {
  if (node.kind == Node::Pages) {
    if (index < 0 || index >= static_cast<long>(doc.pages.size())) return nullNode();
    Node n;
    n.kind = Node::Page;
    n.page = static_cast<int>(index);
    return n;
  }
  if (node.kind != Node::Object) bad(path, "indexes something that is not an array");
  QPDFObjectHandle object = node.object;
  if (object.isArray()) {
    if (index < 0 || index >= object.getArrayNItems()) return nullNode();
    return objectNode(object.getArrayItem(static_cast<int>(index)));
  }
  if (object.isStream()) object = object.getDict();
  if (object.isDictionary()) {
    // qpdf returns the keys as a sorted set, so entry i follows key order, not the order in the
    // file; the value and its .key therefore always pair up.
    const auto keys = object.getKeys();
    if (index < 0 || index >= static_cast<long>(keys.size())) return nullNode();
    auto it = keys.begin();
    std::advance(it, index);
    if (wantKey) {
      Node n;
      n.kind = Node::KeyName;
      // Drops the leading slash of the PDF name.
      n.keyName = it->substr(1);
      return n;
    }
    Node out = objectNode(object.getKey(*it));
    // Makes pages[0]/blocks[1] a block just like access by name, so "rect" works after either
    // form.
    out.block = node.blockList;
    return out;
  }
  return nullNode();
}

Node resolve(const ImportedDocument& doc, const std::string& path) {
  Node node;
  size_t pos = 0;
  if (path.empty()) bad(path, "is empty");
  if (path[0] == '/') {
    // pos stays 0, so the loop reads this same slash as the start of the first key: /Info/Title
    // looks up Info in the trailer, then Title in the result.
    node = objectNode(doc.pdf->getTrailer());
  } else {
    // A first component without a slash: "pages" or "trailer".
    const size_t end = path.find_first_of("/[");
    const std::string head = path.substr(0, end);
    if (head == "pages") {
      node.kind = Node::Pages;
    } else if (head == "trailer") {
      node = objectNode(doc.pdf->getTrailer());
    } else {
      bad(path, "does not start with a known object");
    }
    // Leaves pos on the separator, which the loop needs to see to choose between key and index.
    pos = end == std::string::npos ? path.size() : end;
  }
  while (pos < path.size()) {
    const char c = path[pos];
    if (c == '/') {
      const size_t start = ++pos;
      while (pos < path.size() && path[pos] != '/' && path[pos] != '[') ++pos;
      const std::string key = path.substr(start, pos - start);
      if (key.empty()) bad(path, "has an empty key");
      node = member(doc, node, key, path);
    } else if (c == '[') {
      const size_t close = path.find(']', pos);
      if (close == std::string::npos) bad(path, "has an unclosed '['");
      const auto index = parseNumber(path.substr(pos + 1, close - pos - 1));
      // Page and entry positions are whole numbers counted from 0; an index such as 2.5 is
      // refused.
      if (!index || *index != static_cast<long>(*index)) bad(path, "has a bad index");
      pos = close + 1;
      bool wantKey = false;
      // The suffix counts only directly after the bracket. The loop accepts just '/' or '[' next,
      // so any other text there is an error.
      if (path.compare(pos, 4, ".key") == 0) {
        wantKey = true;
        pos += 4;
      }
      node = indexed(doc, node, static_cast<long>(*index), wantKey, path);
    } else {
      bad(path, "has an unexpected character");
    }
  }
  return node;
}

// The pages list and a single page report the types of the PDF objects they stand for, so callers
// need not know that they are special nodes.
std::string typeWord(const Node& node) {
  switch (node.kind) {
    case Node::Pages:
      return "array";
    case Node::Page:
      return "dict";
    case Node::KeyName:
      return "name";
    case Node::Object:
      break;
  }
  QPDFObjectHandle o = node.object;
  if (o.isNull()) return "null";
  if (o.isBool()) return "boolean";
  if (o.isNumber()) return "number";
  if (o.isName()) return "name";
  if (o.isString()) return "string";
  if (o.isArray()) return "array";
  if (o.isDictionary()) return "dict";
  if (o.isStream()) return "stream";
  return "null";
}

double lengthOf(const ImportedDocument& doc, const Node& node) {
  switch (node.kind) {
    case Node::Pages:
      return static_cast<double>(doc.pages.size());
    case Node::Page: {
      QPDFObjectHandle page = doc.pages[node.page];
      return static_cast<double>(page.getKeys().size());
    }
    case Node::KeyName:
      return static_cast<double>(node.keyName.size());
    case Node::Object:
      break;
  }
  QPDFObjectHandle o = node.object;
  if (o.isArray()) return o.getArrayNItems();
  if (o.isStream()) o = o.getDict();
  if (o.isDictionary()) return static_cast<double>(o.getKeys().size());
  // Counts the stored bytes, not characters: three letters in UTF-16 with a byte order mark give
  // 8.
  if (o.isString()) return static_cast<double>(o.getStringValue().size());
  // Null, numbers and booleans have no length and give 0 rather than an error.
  return 0;
}

// Strips at most one prefix, and only at the very start; without one the first part is empty.
std::pair<std::string, std::string> splitPrefix(const std::string& path) {
  for (const char* prefix : {"type:", "length:"}) {
    const std::string p = prefix;
    if (path.compare(0, p.size(), p) == 0) return {p, path.substr(p.size())};
  }
  return {"", path};
}

}  // namespace

double pcosNumber(const ImportedDocument& document, const std::string& fullPath) {
  const auto [prefix, path] = splitPrefix(fullPath);
  // Resolving comes before the prefix is looked at, so a malformed path is reported first,
  // whatever was asked about it.
  const Node node = resolve(document, path);
  if (prefix == "length:") return lengthOf(document, node);
  if (prefix == "type:") bad(fullPath, "asks for a type, which is text");
  if (node.kind == Node::Object) {
    QPDFObjectHandle o = node.object;
    if (o.isNumber()) return o.getNumericValue();
    if (o.isBool()) return o.getBoolValue() ? 1 : 0;
  }
  // A missing entry ends here too, reported as type null; callers that expect gaps can query
  // "type:" first.
  bad(fullPath, "names an object of type " + typeWord(node) + ", not a number");
}

std::string pcosString(const ImportedDocument& document, const std::string& fullPath) {
  const auto [prefix, path] = splitPrefix(fullPath);
  const Node node = resolve(document, path);
  if (prefix == "type:") return typeWord(node);
  if (prefix == "length:") return shortestText(lengthOf(document, node));
  if (node.kind == Node::KeyName) return node.keyName;
  if (node.kind == Node::Object) {
    QPDFObjectHandle o = node.object;
    // Converted to UTF-8 from the string's PDF encoding, so the byte count can differ from
    // "length:" of the same path.
    if (o.isString()) return o.getUTF8Value();
    if (o.isName()) return o.getName().substr(1);
    if (o.isBool()) return o.getBoolValue() ? "true" : "false";
    if (o.isNumber()) return shortestText(o.getNumericValue());
  }
  bad(fullPath, "names an object of type " + typeWord(node) + ", which has no text");
}

}  // namespace pdfengine
