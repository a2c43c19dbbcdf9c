#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

// One parsed XML part of a workbook. Text nodes made only of white space are
// kept; no document type declaration or external entity is processed.
struct XmlPart {
  std::string buffer;
  pugi::xml_document document;
};

std::unique_ptr<XmlPart> parseXmlPart(std::string content, const std::string& member);

// The direct text nodes of an element joined, each with "\r\n" turned into "\n".
std::string elementText(const pugi::xml_node& element);

// The first element of that name below `node` (at any depth), in document order.
pugi::xml_node firstDescendant(const pugi::xml_node& node, const char* name);

// Calls `visit` for every element of that name below `node`, in document order.
void forEachDescendant(const pugi::xml_node& node, const char* name,
                       const std::function<void(const pugi::xml_node&)>& visit);

// The attribute with the given local name whose prefix is bound to `namespaceUri`
// on the element or one of its ancestors.
pugi::xml_attribute attributeInNamespace(const pugi::xml_node& element, std::string_view localName,
                                         std::string_view namespaceUri);

// A required attribute; a missing one fails the read with a message naming it.
pugi::xml_attribute requiredAttribute(const pugi::xml_node& element, const char* name);
