/*
 * Parses the bytes of one XML part into a pugixml tree and offers lookups over that tree. The tree
 * is built in place on the text held in `XmlPart`, so nodes and attributes handed out by the
 * lookups stay usable only while that object lives. A lookup that finds nothing gives a null
 * handle, which callers can test, whereas broken XML and a missing required attribute throw
 * `SpreadsheetDecodeException`.
 */
#include "xml_part.h"

#include <cstring>

#include "pkg_core/number_text.h"
#include "pkg_spreadsheet/spreadsheet_decoder.h"

// Text and tree sit together in one heap object because the parsed nodes point into `buffer`:
// moving or changing that string afterwards could leave them dangling.
std::unique_ptr<XmlPart> parseXmlPart(std::string content, const std::string& member) {
  auto part = std::make_unique<XmlPart>();
  part->buffer = std::move(content);
  const pugi::xml_parse_result result = part->document.load_buffer_inplace(
      part->buffer.data(), part->buffer.size(), pugi::parse_default | pugi::parse_ws_pcdata,
      pugi::encoding_utf8);
  if (!result) {
    throw SpreadsheetDecodeException("broken XML in the part '" + member + "' (" +
                                     result.description() + " at byte " + intToText(result.offset) +
                                     ")");
  }
  return part;
}

// Nodes are joined before line ends are converted, so a pair split over two nodes also collapses.
// Text inside child elements is not included.
std::string elementText(const pugi::xml_node& element) {
  std::string text;
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += child.value();
    }
  }
  for (std::size_t pos = text.find("\r\n"); pos != std::string::npos;
       pos = text.find("\r\n", pos)) {
    // Erasing just the "\r" leaves `pos` on the "\n", where the search resumes: "a\r\nb" is hit at
    // 1 and becomes "a\nb".
    text.erase(pos, 1);
  }
  return text;
}

pugi::xml_node firstDescendant(const pugi::xml_node& node, const char* name) {
  return node.find_node([name](const pugi::xml_node& candidate) {
    return candidate.type() == pugi::node_element && std::strcmp(candidate.name(), name) == 0;
  });
}

void forEachDescendant(const pugi::xml_node& node, const char* name,
                       const std::function<void(const pugi::xml_node&)>& visit) {
  pugi::xml_node current = node.first_child();
  // Walks without recursion, so deep nesting costs no stack. Children of a match are walked too,
  // which means nested matches are also visited.
  while (current) {
    if (current.type() == pugi::node_element && std::strcmp(current.name(), name) == 0) {
      visit(current);
    }
    if (current.first_child()) {
      current = current.first_child();
      continue;
    }
    while (current && current != node && !current.next_sibling()) current = current.parent();
    // Climbing stops at `node`, so its own siblings are never entered.
    if (!current || current == node) break;
    current = current.next_sibling();
  }
}

pugi::xml_attribute attributeInNamespace(const pugi::xml_node& element, std::string_view localName,
                                         std::string_view namespaceUri) {
  for (pugi::xml_attribute attribute : element.attributes()) {
    const std::string_view name = attribute.name();
    const auto colon = name.find(':');
    // An attribute without a prefix is in no namespace, as a default `xmlns` does not apply to
    // attributes.
    if (colon == std::string_view::npos || name.substr(colon + 1) != localName) continue;
    const std::string declaration = "xmlns:" + std::string(name.substr(0, colon));
    for (pugi::xml_node scope = element; scope; scope = scope.parent()) {
      const pugi::xml_attribute binding = scope.attribute(declaration.c_str());
      if (binding) {
        if (binding.value() == namespaceUri) return attribute;
        // The nearest declaration of a prefix hides those further out, so the climb ends here even
        // when its URI differs.
        break;
      }
    }
  }
  return {};
}

pugi::xml_attribute requiredAttribute(const pugi::xml_node& element, const char* name) {
  const pugi::xml_attribute attribute = element.attribute(name);
  // Only absence fails; an attribute with an empty value is returned.
  if (!attribute) {
    throw SpreadsheetDecodeException(std::string("the element '") + element.name() +
                                     "' has no attribute '" + name + "'");
  }
  return attribute;
}
