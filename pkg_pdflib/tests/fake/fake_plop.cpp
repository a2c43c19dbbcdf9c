// A recording stand-in for the PLOP library: its six C functions log each
// call and answer pCOS queries from the tables the tests set.

#include <string>

#include "fake_recorder.h"
#include "pkg_pdflib/plop_function_list.h"

struct PLOP_s {
  int id;
  // Numbers the documents of this object alone, from 0 upwards, so the first document of a second
  // PLOP is 0 again.
  int nextDocument = 0;
  // Owns the characters that PLOP_pcos_get_string returns, which stay readable until the next such
  // call on this object or its PLOP_delete.
  std::string textResult;
};

namespace {

// Not touched by fake_reset, so ids go on rising for as long as the library stays loaded.
int nextPlopId = 1;

using fake::argText;
// Declared before record, like the overloads brought in above, because plain int and const char*
// arguments are found only among names already visible there.
std::string argText(PLOP* plop) {
  return plop == nullptr ? "null" : "#" + fake::intToText(plop->id);
}

// Expects the caller to hold the recorder's mutex, since it appends to the shared log without
// locking.
template <typename... A>
void record(const char* name, A... args) {
  std::string line = std::string(name) + "(";
  bool first = true;
  ((line += (first ? "" : ", ") + argText(args), first = false), ...);
  fake::recorder().calls.push_back(line + ")");
}

}  // namespace

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

FAKE_EXPORT PLOP* PLOP_new() {
  std::lock_guard lock(fake::recorder().mutex);
  record("PLOP_new");
  auto* plop = new PLOP_s;
  plop->id = nextPlopId++;
  return plop;
}

FAKE_EXPORT void PLOP_delete(PLOP* plop) {
  std::lock_guard lock(fake::recorder().mutex);
  // Has to come before the delete, because argText reads the object's id.
  record("PLOP_delete", plop);
  delete plop;
}

FAKE_EXPORT int PLOP_open_document(PLOP* plop, const char* filename, int len, const char* optlist) {
  std::lock_guard lock(fake::recorder().mutex);
  record("PLOP_open_document", plop, filename, len, optlist);
  // A configured result is returned on each call until it is reset, and leaves nextDocument where
  // it was.
  if (auto configured = fake::recorder().number("PLOP_open_document")) return int(*configured);
  return plop->nextDocument++;
}

FAKE_EXPORT void PLOP_close_document(PLOP* plop, int doc, const char* optlist) {
  std::lock_guard lock(fake::recorder().mutex);
  record("PLOP_close_document", plop, doc, optlist);
}

FAKE_EXPORT double PLOP_pcos_get_number(PLOP* plop, int doc, const char* path) {
  std::lock_guard lock(fake::recorder().mutex);
  record("PLOP_pcos_get_number", plop, doc, path);
  return fake::recorder().number(std::string("pcos:") + path).value_or(0);
}

FAKE_EXPORT const char* PLOP_pcos_get_string(PLOP* plop, int doc, const char* path) {
  std::lock_guard lock(fake::recorder().mutex);
  record("PLOP_pcos_get_string", plop, doc, path);
  const std::string key = std::string("pcos:") + path;
  // Without a configured text, a path starting with "type:" answers "null" and another path
  // answers an empty string.
  plop->textResult =
      fake::recorder().text(key).value_or(std::string(path).rfind("type:", 0) == 0 ? "null" : "");
  return plop->textResult.c_str();
}

FAKE_RECORDER_CONTROLS
