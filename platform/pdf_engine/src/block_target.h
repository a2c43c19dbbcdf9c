// The block of an imported template page that a fill function fills: found
// by name, checked for its kind, and its rectangle mapped to where the
// template page lies on the current page.
#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <string>

#include "engine.h"
#include "geometry.h"
#include "placement.h"

namespace pdfengine {

struct BlockTarget {
  QPDFObjectHandle block;
  Rect rect;  // in the template page's space
  // Maps the block's own frame (origin at its lower-left corner) to the
  // current user space.
  Matrix referenceToUser;
};

// `subtype` is the block kind the caller fills ("PDF", "Image", "Text"),
// `kind` its name in messages ("a PDF", "an image", "a text").
BlockTarget findBlock(Engine& e, const ImportedPage& templatePage, const std::string& name,
                      const std::string& subtype, const std::string& kind);

// Placing into the block: its fitting properties (fitmethod, position,
// orientate) as defaults that `optlist` overrides, its rectangle as the box.
// The request points into `target`.
PlaceRequest blockPlaceRequest(const BlockTarget& target, const std::string& optlist);

// A block property as option-list text: names as keywords, strings in
// braces, arrays as braced lists; empty for dictionaries and null.
std::string blockValueText(QPDFObjectHandle value);

}  // namespace pdfengine
