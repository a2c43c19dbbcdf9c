/*
 * Describes the fields of placed images, PDF pages and SVG graphics, and of the template tokens
 * for blocks, images, PDFs and text. The reader walks a table from top to bottom and stops at the
 * first value of the wrong kind, so the order of entries decides which fault is reported. Keys
 * that have no entry are not looked at by the table reader.
 */
#include "pkg_pdflib_tokens/placed_content_tokens.h"

// Rotate and alpha have no fallback value here, whereas Pdf and Svg fall back to 0.0 and 1.0.
// Giving them one would change what an image without these keys reads as.
const TokenFields<Image>& Image::fields() {
  static const TokenFields<Image> table{
      {"name", &Image::name, ""},
      {"filename", &Image::filename, ""},
      {"x", &Image::x},
      {"y", &Image::y},
      {"width", &Image::width},
      {"height", &Image::height},
      {"rotate", &Image::rotate},
      {"alpha", &Image::alpha},
      {"scale", &Image::scale, 1.0},
      {"options", &Image::options},
      {"comment", &Image::comment},
  };
  return table;
}

const TokenFields<Pdf>& Pdf::fields() {
  static const TokenFields<Pdf> table{
      {"filename", &Pdf::filename, ""},
      {"page", &Pdf::page, 1},
      {"x", &Pdf::x},
      {"y", &Pdf::y},
      {"width", &Pdf::width},
      {"height", &Pdf::height},
      {"options", &Pdf::options},
      {"pdiusebox", &Pdf::pdiusebox, ""},
      {"rotate", &Pdf::rotate, 0.0},
      {"alpha", &Pdf::alpha, 1.0},
      {"scale", &Pdf::scale, 1.0},
      {"comment", &Pdf::comment},
  };
  return table;
}

// There is no scale entry, so a "scale" key that works for Image and Pdf has no effect through
// this table.
const TokenFields<Svg>& Svg::fields() {
  static const TokenFields<Svg> table{
      {"name", &Svg::name, ""},
      {"filename", &Svg::filename, ""},
      {"x", &Svg::x},
      {"y", &Svg::y},
      {"width", &Svg::width},
      {"height", &Svg::height},
      {"rotate", &Svg::rotate, 0.0},
      {"alpha", &Svg::alpha, 1.0},
      {"options", &Svg::options},
      {"comment", &Svg::comment},
  };
  return table;
}

const TokenFields<Templateblock>& Templateblock::fields() {
  static const TokenFields<Templateblock> table{
      {"name", &Templateblock::name, ""},   {"filename", &Templateblock::filename, ""},
      {"page", &Templateblock::page, 1},    {"options", &Templateblock::options},
      {"comment", &Templateblock::comment},
  };
  return table;
}

// The option key is "fitoptions" here and in Templatepdf, but "options" in Templateblock. An
// entry's key must match the JSON exactly, since no alias is tried.
const TokenFields<Templateimage>& Templateimage::fields() {
  static const TokenFields<Templateimage> table{
      {"name", &Templateimage::name, ""},         {"filename", &Templateimage::filename, ""},
      {"fitoptions", &Templateimage::fitoptions}, {"alpha", &Templateimage::alpha, 1.0},
      {"comment", &Templateimage::comment},
  };
  return table;
}

const TokenFields<Templatepdf>& Templatepdf::fields() {
  static const TokenFields<Templatepdf> table{
      {"name", &Templatepdf::name, ""},    {"filename", &Templatepdf::filename, ""},
      {"page", &Templatepdf::page, 1},     {"fitoptions", &Templatepdf::fitoptions},
      {"alpha", &Templatepdf::alpha, 1.0}, {"comment", &Templatepdf::comment},
  };
  return table;
}

// The keys templateName and name fill separate members, and neither stands in for the other when
// it is missing. Likewise textoptions and options are kept apart and not merged.
const TokenFields<Templatetext>& Templatetext::fields() {
  static const TokenFields<Templatetext> table{
      {"templateName", &Templatetext::templateName, ""},
      {"name", &Templatetext::name, ""},
      {"flowtype", &Templatetext::flowtype, "xhtml"},
      {"textoptions", &Templatetext::textoptions},
      {"options", &Templatetext::options},
      {"comment", &Templatetext::comment},
      {"useBlock", &Templatetext::useBlock, false},
  };
  return table;
}
