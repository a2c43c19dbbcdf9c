/*
 * Covers the upper levels of a token tree: the root, its documents, and their pages and merged
 * PDFs. It holds their field tables, starts the check of the whole tree from the root and makes
 * renamed copies of a document. Long option texts are plain defaults, used whole or not at all.
 */
#include "pkg_pdflib_tokens/structure_tokens.h"

#include "pkg_pdflib_tokens/token_validation.h"

// Throws a std::runtime_error at the first fault. On success it returns the same object, so calls
// can be chained.
Pdflib& Pdflib::doValidate() {
  TokenValidation::validate(*this, children);
  return *this;
}

const TokenFields<Pdflib>& Pdflib::fields() {
  static const TokenFields<Pdflib> table{
      {"logging", &Pdflib::logging, false},    {"basepath", &Pdflib::basepath, ""},
      {"searchpath", &Pdflib::searchpath, ""}, {"showgrid", &Pdflib::showgrid, false},
      {"gridsize", &Pdflib::gridsize, 10.0},   {"verbose", &Pdflib::verbose, false},
      {"comment", &Pdflib::comment},
  };
  return table;
}

// Sets the new name on the copy only, so the original keeps its filename. The argument is taken by
// value and moved, which leaves the caller's string intact unless it was moved in.
std::shared_ptr<Document> Document::copyWith(std::string newFilename) const {
  auto copy = copyOf(*this);
  copy->filename = std::move(newFilename);
  return copy;
}

// Setting "options" drops the complete default, so a map with only "optimize=true" loses linearize
// and objectstreams.
const TokenFields<Document>& Document::fields() {
  static const TokenFields<Document> table{
      {"filename", &Document::filename, ""},
      {"intermediate", &Document::intermediate, ""},
      {"tempdirname", &Document::tempdirname, ""},
      {"options", &Document::options, "optimize=true linearize=true objectstreams={other}"},
      {"author", &Document::author, ""},
      {"title", &Document::title, ""},
      {"subject", &Document::subject, ""},
      {"imposition", &Document::imposition, ""},
      {"metadata", &Document::metadata, ""},
      {"filenamecomposer", &Document::filenamecomposer, ""},
      {"comment", &Document::comment},
  };
  return table;
}

// Width and height default separately: a map with only "width": 300 gives 300 by 842. The member
// for "template" is called template_ because template is a C++ keyword, while the JSON key stays
// without the underscore.
const TokenFields<Page>& Page::fields() {
  static const TokenFields<Page> table{
      {"width", &Page::width, 595.0},
      {"height", &Page::height, 842.0},
      {"master", &Page::master, ""},
      {"masterpage", &Page::masterpage, 1},
      {"masterpages", &Page::masterpages, ""},
      {"template", &Page::template_, ""},
      {"templatepage", &Page::templatepage, 1},
      {"options", &Page::options, "topdown=true"},
      {"mediabox", &Page::mediabox, ""},
      {"cropbox", &Page::cropbox, ""},
      {"trimbox", &Page::trimbox, ""},
      {"bleedbox", &Page::bleedbox, ""},
      {"artbox", &Page::artbox, ""},
      {"comment", &Page::comment},
  };
  return table;
}

// The page default is 0, not 1 as for the page numbers in Page. The keys page, pages and allpages
// are read independently, so the table neither rejects nor resolves a map that sets several. Only
// mergeoptions has a default text; options has none.
const TokenFields<Mergepdf>& Mergepdf::fields() {
  static const TokenFields<Mergepdf> table{
      {"filename", &Mergepdf::filename, ""},
      {"page", &Mergepdf::page, 0},
      {"pages", &Mergepdf::pages, ""},
      {"allpages", &Mergepdf::allpages, false},
      {"withAnnotations", &Mergepdf::withAnnotations, false},
      {"orientation", &Mergepdf::orientation, PageOrientation::unknown},
      {"options", &Mergepdf::options},
      {"mergeoptions", &Mergepdf::mergeoptions, "adjustpage=true cloneboxes=true"},
      {"comment", &Mergepdf::comment},
  };
  return table;
}
