/*
 * Supplies the tables that drive JSON reading and writing of block containers, PDF blocks and
 * annotations. Each table is built once, on the first call, and then shared by all tokens of its
 * class. Defaults serve the reader alone; the writer ignores them and also writes values that
 * equal their default.
 */
#include "pkg_pdflib_tokens/block_tokens.h"

const TokenFields<Blocks>& Blocks::fields() {
  static const TokenFields<Blocks> table{
      {"bleed", &Blocks::bleed, 0.0},
      {"showgrid", &Blocks::showgrid, false},
      {"showlayout", &Blocks::showlayout, false},
      {"showpageboxes", &Blocks::showpageboxes, false},
      {"fontname", &Blocks::fontname, ""},
      {"fontsize", &Blocks::fontsize, 10.0},
      {"options", &Blocks::options},
      {"comment", &Blocks::comment},
  };
  return table;
}

// The bleed default is 3.0 here but 0.0 in Blocks, and the reader carries no value over from the
// parent.
const TokenFields<Pdfblock>& Pdfblock::fields() {
  static const TokenFields<Pdfblock> table{
      {"row", &Pdfblock::row, 0},
      {"column", &Pdfblock::column, 0},
      {"name", &Pdfblock::name, ""},
      {"llx", &Pdfblock::llx},
      {"lly", &Pdfblock::lly},
      {"urx", &Pdfblock::urx},
      {"ury", &Pdfblock::ury},
      {"bleed", &Pdfblock::bleed, 3.0},
      {"orientate", &Pdfblock::orientate, FitOrientation::north},
      {"fitboxrotate", &Pdfblock::fitboxrotate, 0.0},
      {"defaultpdfpage", &Pdfblock::defaultpdfpage, 1},
      {"comment", &Pdfblock::comment},
  };
  return table;
}

// The fallback name is a constant, not a counter: two annotations read without a name both become
// "annot_0".
const TokenFields<Annotation>& Annotation::fields() {
  static const TokenFields<Annotation> table{
      {"llx", &Annotation::llx},
      {"lly", &Annotation::lly},
      {"urx", &Annotation::urx},
      {"ury", &Annotation::ury},
      {"name", &Annotation::name, "annot_0"},
      {"title", &Annotation::title, ""},
      {"options", &Annotation::options},
      {"comment", &Annotation::comment},
      {"annotationType", &Annotation::annotationType, AnnotationType::Text},
  };
  return table;
}
