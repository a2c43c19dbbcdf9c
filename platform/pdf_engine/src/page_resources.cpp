/*
 * Gives each object used on a page a short name within its resource kind, then emits the
 * registrations as nested dictionaries or as one line of text. Both outputs walk the same sorted
 * maps, so their order depends on kind and object number, not on the order of registration.
 */
#include "page_resources.h"

#include "number_text.h"

namespace pdfengine {
namespace {

const char* prefix(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::XObject:
      return "X";
    case ResourceKind::ExtGState:
      return "GS";
    case ResourceKind::ColorSpace:
      return "CS";
    case ResourceKind::Font:
      return "F";
    case ResourceKind::Properties:
      return "OC";
    case ResourceKind::Pattern:
      return "P";
    case ResourceKind::Shading:
      return "Sh";
  }
  return "R";
}

const char* category(ResourceKind kind) {
  switch (kind) {
    case ResourceKind::XObject:
      return "/XObject";
    case ResourceKind::ExtGState:
      return "/ExtGState";
    case ResourceKind::ColorSpace:
      return "/ColorSpace";
    case ResourceKind::Font:
      return "/Font";
    case ResourceKind::Properties:
      return "/Properties";
    case ResourceKind::Pattern:
      return "/Pattern";
    case ResourceKind::Shading:
      return "/Shading";
  }
  return "/Other";
}

}  // namespace

std::string PageResources::add(ResourceKind kind, QPDFObjectHandle object) {
  auto& entries = entries_[kind];
  // Identity is the object and generation number, so callers need to pass indirect objects: direct
  // ones all report 0 0.
  const QPDFObjGen key = object.getObjGen();
  auto it = entries.find(key);
  if (it != entries.end()) return it->second.name;
  // Each kind counts from 1, giving F1, F2 and GS1; the differing prefixes keep names distinct
  // across kinds.
  std::string name = std::string(prefix(kind)) + intText(++counters_[kind]);
  entries.emplace(key, Entry{name, object});
  return name;
}

// Font objects 12 and 15, added in that order, give "/Font F1=12.0 F2=15.0".
std::string PageResources::signature() const {
  std::string out;
  for (const auto& [kind, entries] : entries_) {
    out += category(kind);
    for (const auto& [objgen, entry] : entries)
      out += " " + entry.name + "=" + intText(objgen.getObj()) + "." + intText(objgen.getGen());
  }
  return out;
}

QPDFObjectHandle PageResources::toDictionary() const {
  QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
  for (const auto& [kind, entries] : entries_) {
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
    for (const auto& [objgen, entry] : entries) dict.replaceKey("/" + entry.name, entry.object);
    resources.replaceKey(category(kind), dict);
  }
  return resources;
}

}  // namespace pdfengine
