/*
 * Calls the engine library's C functions through addresses looked up on first use. The
 * PDFLIB_FUNCTIONS table drives the generated methods as well as generationHas and functionCount,
 * so a function is described in one place. Each generated method goes through resolve, which
 * checks library and generation and caches the address in slots_, and then through invoke, which
 * makes the call and turns an error recorded in the engine object into a PdflibException.
 */
#include "pkg_pdflib/pdflib_binding.h"

#include <dlfcn.h>

#include <string_view>
#include <type_traits>

namespace {

unsigned generationBit(EngineGeneration generation) {
  switch (generation) {
    case EngineGeneration::v8_0_2:
      return kGen8;
    case EngineGeneration::v9_0_2:
      return kGen9;
    case EngineGeneration::v10_0_0:
      return kGen10_0;
    case EngineGeneration::v10_0_1:
      return kGen10_1;
  }
  // No bit set means that a value outside the enum matches no function's generation mask.
  return 0;
}

// PDF_delete leaves no engine object to ask, and the error channel is not
// asked about itself.
constexpr bool checksEngineError(std::string_view name) {
  return name != "PDF_delete" && name != "PDF_get_errnum" && name != "PDF_get_errmsg" &&
         name != "PDF_get_apiname";
}

// Overload resolution prefers this form when the first argument is a PDF*. Other calls, such as
// PDF_get_majorversion(), take the form below, and its null pointer makes raiseRecordedError skip
// the check.
template <typename... A>
PDF* engineObjectOf(PDF* p, A...) {
  return p;
}
template <typename... A>
PDF* engineObjectOf(A...) {
  return nullptr;
}

// The two error-channel functions that the system's 78 functions lack.
bool isErrorChannelExtra(std::string_view name) {
  return name == "PDF_get_errnum" || name == "PDF_get_apiname";
}

}  // namespace

std::string engineGenerationText(EngineGeneration generation) {
  switch (generation) {
    case EngineGeneration::v8_0_2:
      return "8.0.2";
    case EngineGeneration::v9_0_2:
      return "9.0.2";
    case EngineGeneration::v10_0_0:
      return "10.0.0";
    case EngineGeneration::v10_0_1:
      return "10.0.1";
  }
  return "?";
}

// The table expands to one comparison per function; a name outside the table gives false.
bool PdflibBinding::generationHas(EngineGeneration generation, const std::string& name) {
#define PDFLIB_HAS(fname, R, PARAMS, ARGS, GENS) \
  if (name == #fname) return (GENS & generationBit(generation)) != 0;
  PDFLIB_FUNCTIONS(PDFLIB_HAS)
#undef PDFLIB_HAS
  return false;
}

int PdflibBinding::functionCount(EngineGeneration generation) {
  int count = 0;
#define PDFLIB_COUNT(fname, R, PARAMS, ARGS, GENS) \
  if (!isErrorChannelExtra(#fname) && (GENS & generationBit(generation)) != 0) ++count;
  PDFLIB_FUNCTIONS(PDFLIB_COUNT)
#undef PDFLIB_COUNT
  return count;
}

void* PdflibBinding::resolve(Fn id, const char* name, unsigned generations) {
  if (library_ == nullptr) {
    throw EngineFunctionError(std::string("No engine library is loaded: ") + name +
                              " cannot be called");
  }
  if ((generations & generationBit(generation_)) == 0) {
    throw EngineFunctionError(std::string(name) +
                              " is not in the function table of engine generation " +
                              engineGenerationText(generation_));
  }
  // A reference, so that the address stored below lands in slots_. A failed lookup leaves the slot
  // null and is tried again on the next call.
  void*& slot = slots_[static_cast<std::size_t>(id)];
  if (slot == nullptr) {
    dlerror();
    void* address = dlsym(library_, name);
    if (address == nullptr) {
      throw EngineFunctionError(std::string("The engine library does not export ") + name);
    }
    slot = address;
  }
  return slot;
}

void PdflibBinding::raiseRecordedError(PDF* p) {
  if (!raiseEngineErrors_ || p == nullptr) return;
  // These error queries run through the generated methods too; checksEngineError exempts them,
  // otherwise the check would call itself without end.
  const int errnum = PDF_get_errnum(p);
  if (errnum == 0) return;
  // An engine text lives until the engine's next call: copy each at once.
  const char* apiname = PDF_get_apiname(p);
  std::string api = apiname != nullptr ? apiname : "";
  const char* message = PDF_get_errmsg(p);
  throw PdflibException(errnum, std::move(api), message != nullptr ? message : "");
}

template <typename R, typename... A>
R PdflibBinding::invoke(bool checkError, R (*fn)(A...), A... args) {
  if constexpr (std::is_void_v<R>) {
    fn(args...);
    if (checkError) raiseRecordedError(engineObjectOf(args...));
  } else {
    R result = fn(args...);
    if (checkError) raiseRecordedError(engineObjectOf(args...));
    return result;
  }
}

#define PDFLIB_DEFINE(name, R, PARAMS, ARGS, GENS)                           \
  R PdflibBinding::name PARAMS {                                             \
    using Signature = R PARAMS;                                              \
    auto* fn = reinterpret_cast<Signature*>(resolve(Fn::name, #name, GENS)); \
    return invoke(checksEngineError(#name), fn ARGS_PREFIXED(ARGS));         \
  }
// ARGS_PREFIXED((p, x)) gives ", p, x": the call's arguments behind fn.
#define ARGS_PREFIXED(ARGS) ARGS_EXPAND ARGS
// __VA_OPT__ drops the comma for an empty argument list, so () yields invoke(check, fn) and (p, x)
// yields invoke(check, fn, p, x).
#define ARGS_EXPAND(...) __VA_OPT__(, ) __VA_ARGS__
PDFLIB_FUNCTIONS(PDFLIB_DEFINE)
#undef PDFLIB_DEFINE
#undef ARGS_PREFIXED
#undef ARGS_EXPAND
