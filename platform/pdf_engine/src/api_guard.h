// Runs the body of a C entry point: clears the error record, turns every
// exception into the recorded error and answers the failure value. No C++
// exception crosses the library's boundary.
#pragma once

#include <string>

#include "engine.h"
#include "pdf_engine/pdflib.h"

namespace pdfengine {

template <class R, class Body>
R guarded(PDF* p, const char* api, R failure, Body&& body) {
  if (p == nullptr) return failure;
  Engine& engine = p->engine;
  engine.clearError(api);
  try {
    return body(engine);
  } catch (const EngineError& e) {
    engine.recordError(e.number(), e.what());
  } catch (const std::bad_alloc&) {
    engine.recordError(kErrGeneric, "Out of memory");
  } catch (const std::exception& e) {
    engine.recordError(kErrGeneric, e.what());
  } catch (...) {
    engine.recordError(kErrGeneric, "Unexpected internal error");
  }
  return failure;
}

template <class Body>
void guardedVoid(PDF* p, const char* api, Body&& body) {
  guarded(p, api, 0, [&](Engine& engine) {
    body(engine);
    return 0;
  });
}

// A C text argument: null reads as empty; a length of 0 means NUL-terminated.
inline std::string textArg(const char* text, int length = 0) {
  if (text == nullptr) return {};
  if (length > 0) return std::string(text, static_cast<size_t>(length));
  return std::string(text);
}

}  // namespace pdfengine
