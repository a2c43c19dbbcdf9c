/*
 * Holds one set of the six colour tables per thread and looks names up in it. registry gathers
 * pointers through which the entries can be changed, and aCOLORS offers the same tables read-only
 * in the same order. Both lookups go through aCOLORS, so the first lookup in a thread builds all
 * six tables.
 */
#include "pkg_colors/color_tables.h"

#include <pkg_core/string_extension.h>

#include "color_rows.h"

namespace {
// Each table is made on its first use in a thread; a making that throws is
// not recorded and is tried again at the next use.
ColorTable& namedTable() {
  // Being thread-local, the table needs no lock, but references to it are valid only as long as
  // its thread runs.
  thread_local ColorTable table{buildNamedEntries()};
  return table;
}
ColorTable& guideCoatedTable() {
  thread_local ColorTable table{buildGuideCoatedEntries()};
  return table;
}
ColorTable& guideUncoatedTable() {
  thread_local ColorTable table{buildGuideUncoatedEntries()};
  return table;
}
ColorTable& cmykCoatedTable() {
  thread_local ColorTable table{buildCmykCoatedEntries()};
  return table;
}
ColorTable& cmykUncoatedTable() {
  thread_local ColorTable table{buildCmykUncoatedEntries()};
  return table;
}
ColorTable& ralTable() {
  thread_local ColorTable table{buildRalEntries()};
  return table;
}

// The registry in lookup order; the braced list builds the tables in order.
const std::array<ColorTable*, 6>& registry() {
  thread_local const std::array<ColorTable*, 6> tables{&namedTable(),         &guideCoatedTable(),
                                                       &guideUncoatedTable(), &cmykCoatedTable(),
                                                       &cmykUncoatedTable(),  &ralTable()};
  return tables;
}

std::string normalizeHex(const std::string& hex) {
  return StringExtension::toUpperCase(hex);
}
}  // namespace

const ColorTable& p_named() {
  return namedTable();
}
const ColorTable& p_guide_coated() {
  return guideCoatedTable();
}
const ColorTable& p_guide_uncoated() {
  return guideUncoatedTable();
}
const ColorTable& p_cmyk_coated() {
  return cmykCoatedTable();
}
const ColorTable& p_cmyk_uncoated() {
  return cmykUncoatedTable();
}
const ColorTable& p_ral() {
  return ralTable();
}

const std::array<const ColorTable*, 6>& aCOLORS() {
  const std::array<ColorTable*, 6>& tables = registry();
  // An array of plain pointers does not convert to one of const pointers, so they are copied one
  // by one; the order must stay that of the registry, as lookups depend on it.
  thread_local const std::array<const ColorTable*, 6> view{tables[0], tables[1], tables[2],
                                                           tables[3], tables[4], tables[5]};
  return view;
}

const ColorTable* name2table(std::string_view name) {
  for (const ColorTable* table : aCOLORS()) {
    // A name held by several tables is answered from the earliest one.
    if (table->name2hex().find(name) != table->name2hex().end()) return table;
  }
  return nullptr;
}

std::string name2hex(std::string_view name) {
  const ColorTable* table = name2table(name);
  // RGB::fromString relies on the empty text to tell that the code is not a colour name.
  if (table == nullptr) return {};
  // This find succeeds, because name2table has just found the name in the same map.
  return table->name2hex().find(name)->second;
}

void colorsInit() {
  // Reaches only the calling thread's tables; another thread's entries stay as built until it
  // calls this itself. Calling it again changes nothing more.
  for (ColorTable* table : registry()) {
    for (ColorEntry& entry : table->colors()) entry.setHex(normalizeHex(entry.hex()));
  }
}
