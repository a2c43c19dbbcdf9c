/*
 * Lists the fields of the tokens that define spot colors, fonts, master pages, templates, graphics
 * states and layers. A default is read through the same kind check as a value from the map. A
 * default of the wrong kind, such as a number for a text member, still compiles and fails only
 * when a map lacks that key.
 */
#include "pkg_pdflib_tokens/resource_tokens.h"

// The four color parts default to texts while alpha defaults to a number, so the members must be
// of kinds that can read these.
const TokenFields<Makespotcolor>& Makespotcolor::fields() {
  static const TokenFields<Makespotcolor> table{
      {"name", &Makespotcolor::name, ""},    {"c", &Makespotcolor::c, ""},
      {"m", &Makespotcolor::m, ""},          {"y", &Makespotcolor::y, ""},
      {"k", &Makespotcolor::k, ""},          {"spot", &Makespotcolor::spot, ""},
      {"alpha", &Makespotcolor::alpha, 1.0}, {"comment", &Makespotcolor::comment},
  };
  return table;
}

// A given "options" text replaces the default as a whole. A map that sets other options must
// repeat embedding=true to keep it.
const TokenFields<Loadfont>& Loadfont::fields() {
  static const TokenFields<Loadfont> table{
      {"name", &Loadfont::name, ""},
      {"filename", &Loadfont::filename, ""},
      {"encoding", &Loadfont::encoding, "unicode"},
      {"options", &Loadfont::options, "embedding=true"},
      {"comment", &Loadfont::comment},
  };
  return table;
}

const TokenFields<Loadmasterpage>& Loadmasterpage::fields() {
  static const TokenFields<Loadmasterpage> table{
      {"name", &Loadmasterpage::name, ""},
      {"filename", &Loadmasterpage::filename, ""},
      {"options", &Loadmasterpage::options},
      {"comment", &Loadmasterpage::comment},
  };
  return table;
}

// Same keys as Loadmasterpage, but a table of its own, because member pointers are bound to their
// class.
const TokenFields<Loadtemplate>& Loadtemplate::fields() {
  static const TokenFields<Loadtemplate> table{
      {"name", &Loadtemplate::name, ""},
      {"filename", &Loadtemplate::filename, ""},
      {"options", &Loadtemplate::options},
      {"comment", &Loadtemplate::comment},
  };
  return table;
}

const TokenFields<Makegraphicsstate>& Makegraphicsstate::fields() {
  static const TokenFields<Makegraphicsstate> table{
      {"name", &Makegraphicsstate::name, ""},
      {"options", &Makegraphicsstate::options},
      {"comment", &Makegraphicsstate::comment},
  };
  return table;
}

const TokenFields<Makelayer>& Makelayer::fields() {
  static const TokenFields<Makelayer> table{
      {"name", &Makelayer::name, ""},
      {"options", &Makelayer::options},
      {"comment", &Makelayer::comment},
  };
  return table;
}
