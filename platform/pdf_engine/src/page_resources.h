// The resource dictionary of one output page. Every module that puts
// something on a page (placed pages, graphics states, colour spaces, layers,
// fonts) registers the object here and uses the name it gets back.
#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <map>
#include <string>

namespace pdfengine {

enum class ResourceKind { XObject, ExtGState, ColorSpace, Font, Properties, Pattern, Shading };

class PageResources {
 public:
  // The name under which `object` is known on this page (without "/"); the
  // same object always gets the same name.
  std::string add(ResourceKind kind, QPDFObjectHandle object);

  // The /Resources dictionary for the page.
  QPDFObjectHandle toDictionary() const;
  // Text that is equal for two pages exactly when their dictionaries are.
  std::string signature() const;

 private:
  struct Entry {
    std::string name;
    QPDFObjectHandle object;
  };
  std::map<ResourceKind, std::map<QPDFObjGen, Entry>> entries_;
  std::map<ResourceKind, int> counters_;
};

}  // namespace pdfengine
