/*
 * Decides whether an SVG file may be drawn, refusing it by exception when it reaches outside
 * itself, nests too deeply or draws too many elements. svgText first unpacks gzip data; checkSvg
 * then parses the text and hands the tree to SvgChecker. The checker collects the ids, then walks
 * the tree as though each `use` were replaced by a copy of its target. Finished elements are
 * remembered and those under way are marked, so shared targets are measured once and circular
 * references are found.
 */
#include "image/svg_check.h"

#include <zlib.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine_error.h"
#include "number_text.h"

namespace pdfengine {
namespace {

constexpr std::string_view kXIncludeNamespace = "http://www.w3.org/2001/XInclude";

// Prefixes are ignored whatever they stand for, so `xlink:href` and `href` are treated alike, as
// are `svg:use` and `use`.
std::string_view localName(std::string_view name) {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Only `text` is folded, so `start` must be given in lower case. The cast matters because tolower
// is undefined for negative values, which bytes above 127 can be.
bool startsWithNoCase(std::string_view text, std::string_view start) {
  return text.size() >= start.size() &&
         std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

// Quotes go as well as white space, so the inside of url( "#a" ) comes out as #a. The result
// points into `text`.
std::string_view trimmed(std::string_view text) {
  const char* space = " \t\r\n\"'";
  const size_t first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The namespace an element's name is in, from the xmlns attributes of the
// element and its ancestors.
std::string_view namespaceOf(pugi::xml_node node) {
  // For `xi:include` the attribute sought is `xmlns:xi`. The search goes upwards, so the nearest
  // declaration wins, and an undeclared prefix gives an empty namespace.
  const std::string_view name = node.name();
  const size_t colon = name.find(':');
  const std::string declaration =
      colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(name.substr(0, colon));
  for (pugi::xml_node n = node; n; n = n.parent())
    if (pugi::xml_attribute a = n.attribute(declaration.c_str())) return a.value();
  return {};
}

struct Size {
  long long elements;  // the element and all below it, copies included
  int depth;           // levels from the element down to its deepest descendant
};

// The first element of each id, counting the elements as it goes (without
// recursion, however deep the file nests).
struct IdCollector : pugi::xml_tree_walker {
  explicit IdCollector(std::unordered_map<std::string, pugi::xml_node>& ids) : ids(ids) {}
  bool for_each(pugi::xml_node& node) override {
    if (node.type() != pugi::node_element) return true;
    // try_emplace leaves an existing entry alone, so with duplicate ids the first in document
    // order counts.
    if (pugi::xml_attribute id = node.attribute("id")) ids.try_emplace(id.value(), node);
    // Returning false ends the traversal, with `elements` one over the limit, which is how the
    // constructor can tell.
    return ++elements <= kMaxSvgElements;
  }
  std::unordered_map<std::string, pugi::xml_node>& ids;
  long long elements = 0;
};

class SvgChecker {
 public:
  // Every id must be known before measuring starts, as a `use` may refer to an element further on.
  // Nodes are handles into `document`, which therefore has to outlive the checker.
  SvgChecker(pugi::xml_document& document, const std::string& shown) : shown_(shown) {
    IdCollector collector(ids_);
    document.traverse(collector);
    if (collector.elements > kMaxSvgElements) tooMany();
  }

  // `level` is 1 for the root and grows by one per child or per step from a `use` to its target.
  // Testing it on entry also bounds this function's recursion.
  Size measure(pugi::xml_node node, int level) {
    if (level > kMaxSvgDepth) tooDeep();
    // Identifies the element itself, so reaching it as a child or through a `use` finds the same
    // entry.
    const void* key = node.internal_object();
    if (const auto known = sizes_.find(key); known != sizes_.end()) {
      // The same element can sit deeper this time: one of depth 3 met at level 5 reaches down to
      // level 7.
      if (level + known->second.depth - 1 > kMaxSvgDepth) tooDeep();
      return known->second;
    }
    // A key already present belongs to an element still being measured further up the call chain,
    // such as a group holding a `use` of itself. Without this test the recursion would go on to
    // the depth limit and report the wrong reason.
    if (!open_.insert(key).second)
      cannotUseSvg(shown_, "an element refers to an element that contains it");
    checkElement(node);
    Size size{1, 1};
    auto add = [&](const Size& below) {
      // Both terms are within the limit at this point, so the sum cannot overflow, and a cap of
      // one over still trips the test below.
      size.elements = std::min(kMaxSvgElements + 1, size.elements + below.elements);
      size.depth = std::max(size.depth, below.depth + 1);
      if (size.elements > kMaxSvgElements) tooMany();
    };
    for (pugi::xml_node child : node.children())
      if (child.type() == pugi::node_element) add(measure(child, level + 1));
    if (localName(node.name()) == "use") {
      // checkElement has already refused a reference from `use` that does not start with '#', so
      // an empty `ref` means there is no href.
      const std::string_view ref = trimmed(hrefOf(node));
      if (!ref.empty() && ref.front() == '#') {
        const auto target = ids_.find(std::string(ref.substr(1)));
        // A `use` whose target does not exist counts as itself alone.
        if (target != ids_.end()) add(measure(target->second, level + 1));
      }
    }
    // From here on the element is finished, and a later `use` of it is a repeat, not a circle.
    open_.erase(key);
    sizes_.emplace(key, size);
    return size;
  }

 private:
  static std::string_view hrefOf(pugi::xml_node node) {
    for (pugi::xml_attribute a : node.attributes())
      if (localName(a.name()) == "href") return a.value();
    return {};
  }

  // A reference within the file: a fragment, or (where `dataAllowed`) a data: URL.
  void checkReference(std::string_view ref, bool dataAllowed) const {
    // An empty reference passes neither test below and is refused like a file name.
    ref = trimmed(ref);
    if (!ref.empty() && ref.front() == '#') return;
    if (dataAllowed && startsWithNoCase(ref, "data:")) return;
    std::string shownRef(ref.substr(0, 80));
    if (ref.size() > 80) shownRef += "…";
    cannotUseSvg(shown_, "it refers to another file or URL ('" + shownRef + "')");
  }

  // Every url(…) in a property value or style sheet.
  void checkUrls(std::string_view text) const {
    for (size_t at = 0; (at = findNoCase(text, "url(", at)) != std::string_view::npos;) {
      // Steps past the four characters of "url(", so the next search cannot find the same one
      // again.
      at += 4;
      const size_t end = text.find(')', at);
      // With no closing bracket `end` is npos, which as a length takes in the rest of the text, so
      // an unclosed url( is still checked.
      checkReference(text.substr(at, end == std::string_view::npos ? end : end - at), true);
    }
  }

  // `word` must be in lower case, as startsWithNoCase requires.
  static size_t findNoCase(std::string_view text, std::string_view word, size_t from) {
    for (size_t at = from; at + word.size() <= text.size(); ++at)
      if (startsWithNoCase(text.substr(at), word)) return at;
    return std::string_view::npos;
  }

  void checkElement(pugi::xml_node node) const {
    const std::string_view name = localName(node.name());
    // The namespace is compared too, so an element that merely happens to be called `include` is
    // let through.
    if (name == "include" && namespaceOf(node) == kXIncludeNamespace)
      cannotUseSvg(shown_, "it includes other files");
    for (pugi::xml_attribute a : node.attributes()) {
      // The target of an `a` element is a link and not part of the drawing, so it may point
      // anywhere. Embedded data: URLs are accepted just for the two elements that show images.
      if (localName(a.name()) == "href" && name != "a")
        checkReference(a.value(), name == "image" || name == "feImage");
      // Runs on every attribute, since url(…) can stand in `fill`, `filter`, `style` and others.
      checkUrls(a.value());
    }
    if (name == "style") {
      for (pugi::xml_node text : node.children()) {
        // Refused whatever it imports, because an @import can name its sheet as a plain string,
        // without the url( that checkUrls looks for.
        if (findNoCase(text.value(), "@import", 0) != std::string_view::npos)
          cannotUseSvg(shown_, "it imports a style sheet");
        checkUrls(text.value());
      }
    }
  }

  [[noreturn]] void tooMany() const {
    cannotUseSvg(shown_, "it draws more than " + intText(kMaxSvgElements) + " elements");
  }

  [[noreturn]] void tooDeep() const {
    cannotUseSvg(shown_, "its elements are nested more than " + intText(kMaxSvgDepth) + " deep");
  }

  const std::string& shown_;
  std::unordered_map<std::string, pugi::xml_node> ids_;
  std::unordered_map<const void*, Size> sizes_;
  // The elements from the root down to the current one, including those entered through a `use`.
  std::unordered_set<const void*> open_;
};

}  // namespace

void cannotUseSvg(const std::string& shown, const std::string& why) {
  throw EngineError(kErrFile, "SVG file '" + shown + "' cannot be used (" + why + ")");
}

std::string svgText(std::string bytes, const std::string& shown) {
  // These two bytes start every gzip file; anything else is taken as plain text and returned
  // unchanged.
  if (bytes.size() < 2 || bytes[0] != '\x1f' || bytes[1] != '\x8b') return bytes;
  z_stream stream{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) throw std::bad_alloc();
  stream.next_in = reinterpret_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string text;
  char chunk[65536];
  int status = Z_OK;
  // The size is tested after each chunk, so a small file that unpacks to a huge one is stopped at
  // most 65536 bytes past the limit. Input that ends early makes inflate return an error status,
  // which also ends the loop.
  while (status == Z_OK && text.size() <= static_cast<size_t>(kMaxSvgFileBytes)) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof chunk;
    status = inflate(&stream, Z_NO_FLUSH);
    text.append(chunk, sizeof chunk - stream.avail_out);
  }
  // Comes before the checks below because they throw, and zlib's state would then not be freed.
  inflateEnd(&stream);
  // Has to precede the status test: a loop stopped by the limit can leave the status at Z_OK,
  // which would be reported as damage.
  if (text.size() > static_cast<size_t>(kMaxSvgFileBytes))
    cannotUseSvg(shown, "it unpacks to more than " + intText(kMaxSvgFileBytes >> 20) + " MB");
  if (status != Z_STREAM_END) cannotUseSvg(shown, "its compressed data is damaged");
  return text;
}

// Expects text already unpacked by svgText, and returns normally when the file is acceptable.
void checkSvg(const std::string& text, const std::string& shown) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(text.data(), text.size(), pugi::parse_default);
  if (!parsed)
    cannotUseSvg(shown, std::string("it is not well-formed XML: ") + parsed.description() +
                            " at byte " + intText(parsed.offset));
  SvgChecker checker(document, shown);
  for (pugi::xml_node node : document.children())
    if (node.type() == pugi::node_element) checker.measure(node, 1);
}

}  // namespace pdfengine
