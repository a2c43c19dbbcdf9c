// PDF object containers (poca_new/insert/delete): dictionaries and arrays
// built by the caller, written into the output document when a page ends
// with "blocks=<container>".
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <string>
#include <utility>
#include <vector>

#include "handle_table.h"

namespace pdfengine {

struct PocaValue {
  enum Kind { Boolean, Name, String, Float, Integer, Array, Dict } kind = Name;
  std::string text;    // Name, String
  double number = 0;   // Float, Integer, Boolean (0/1)
  int container = -1;  // Array, Dict
  bool direct = true;  // Array, Dict: written in place, else as an indirect object
};

struct PocaContainer {
  bool isDict = true;
  bool blocksUsage = false;
  std::vector<std::pair<std::string, PocaValue>> entries;  // key empty for arrays

  // Adds a value; in a dictionary a key that is already there is replaced.
  void insert(const std::string& key, PocaValue value);
};

// The /PieceInfo dictionary that carries the blocks of container `handle` on
// a page: << /PDFlib << /LastModified .. /Private << /Blocks .. >> >> >>.
QPDFObjectHandle blocksPieceInfo(QPDF& pdf, const HandleTable<PocaContainer>& containers,
                                 int handle);

// The block dictionary of an imported page (null when the page has none).
QPDFObjectHandle pageBlocks(QPDFObjectHandle page);

}  // namespace pdfengine
