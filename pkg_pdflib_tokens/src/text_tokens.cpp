/*
 * Gives the three text-carrying token kinds their field tables, where a row pairs a script key
 * with the member that holds it and, for some keys, the value used when the key is absent. The
 * same table serves reading and writing, so row order is the key order of the written map. Each
 * table is a function-local static, built on the first call and then shared by reference.
 */
#include "pkg_pdflib_tokens/text_tokens.h"

const TokenFields<Textflow>& Textflow::fields() {
  // A row without a third value leaves the member unset when the key is absent, and the key is
  // then left out on writing: a bare Textflow writes name, rotate and flowtype but not llx.
  static const TokenFields<Textflow> table{
      {"name", &Textflow::name, ""},
      {"llx", &Textflow::llx},
      {"lly", &Textflow::lly},
      {"urx", &Textflow::urx},
      {"ury", &Textflow::ury},
      {"rotate", &Textflow::rotate, 0.0},
      {"flowtype", &Textflow::flowtype, "xhtml"},
      {"textoptions", &Textflow::textoptions},
      {"options", &Textflow::options},
      {"comment", &Textflow::comment},
  };
  return table;
}

const TokenFields<Textframe>& Textframe::fields() {
  static const TokenFields<Textframe> table{
      {"name", &Textframe::name, ""},
      {"x", &Textframe::x},
      {"y", &Textframe::y},
      {"width", &Textframe::width},
      {"height", &Textframe::height},
      {"rotate", &Textframe::rotate, 0.0},
      {"fillColor", &Textframe::fillColor, ""},
      {"fillAlpha", &Textframe::fillAlpha, 0.0},
      {"indent", &Textframe::indent, 0.0},
      {"indentLeft", &Textframe::indentLeft, 0.0},
      {"indentTop", &Textframe::indentTop, 0.0},
      {"indentRight", &Textframe::indentRight, 0.0},
      {"indentBottom", &Textframe::indentBottom, 0.0},
      {"flowtype", &Textframe::flowtype, "xhtml"},
      {"textoptions", &Textframe::textoptions},
      {"options", &Textframe::options},
      {"dumpVariables", &Textframe::dumpVariables},
      {"comment", &Textframe::comment},
  };
  return table;
}

const TokenFields<Cdata>& Cdata::fields() {
  // RequiredKey makes a missing text fail with a type error instead of taking a default. There is
  // no comment row, so a comment in the map is dropped.
  static const TokenFields<Cdata> table{{"text", &Cdata::text, RequiredKey{}}};
  return table;
}
