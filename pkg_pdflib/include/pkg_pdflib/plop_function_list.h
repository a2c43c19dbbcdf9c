#pragma once

// The six C functions of PLOP 5.4.2 that the system calls, as
// X(name, result, parameters, arguments).

struct PLOP_s;
using PLOP = PLOP_s;

// clang-format off
#define PLOP_FUNCTIONS(X) \
  X(PLOP_new, PLOP*, (), ()) \
  X(PLOP_delete, void, (PLOP* plop), (plop)) \
  X(PLOP_open_document, int, (PLOP* plop, const char* filename, int len, const char* optlist), (plop, filename, len, optlist)) \
  X(PLOP_close_document, void, (PLOP* plop, int doc, const char* optlist), (plop, doc, optlist)) \
  X(PLOP_pcos_get_number, double, (PLOP* plop, int doc, const char* path), (plop, doc, path)) \
  X(PLOP_pcos_get_string, const char*, (PLOP* plop, int doc, const char* path), (plop, doc, path))
// clang-format on
