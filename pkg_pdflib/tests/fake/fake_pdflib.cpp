// A recording stand-in for the engine library: every C function of the
// function table, logging each call with its arguments and answering queries
// from tables that the tests set. Which functions a variant exports is decided
// by its linker version script.

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "fake_recorder.h"
#include "pkg_pdflib/pdflib_function_list.h"

// What the opaque PDF pointer leads to. Handles count up per object, and textResult owns the
// characters of the last text answer, so a returned pointer holds only until the next text query
// on that object.
struct PDF_s {
  int id;
  int nextHandle = 1;
  int scope = 0;  // 0 object, 1 document, 2 page, as the engine counts
  int errnum = 0;
  std::string errmsg;
  std::string apiname;
  std::string textResult;
};

namespace fake {
namespace {

// Objects appear in the log as #1, #2 and so on, which lets tests expect whole lines without
// knowing addresses.
int nextObjectId = 1;

using fake::argText;
std::string argText(PDF* p) {
  return p == nullptr ? "null" : "#" + fake::intToText(p->id);
}

// Builds a line such as PDF_makespotcolor(#1, "HKS 43", 0). The fold runs from left to right, so
// the arguments keep their order and only the first goes without a comma.
template <typename... A>
std::string callText(const char* name, A... args) {
  std::string line = std::string(name) + "(";
  bool first = true;
  ((line += (first ? "" : ", ") + argText(args), first = false), ...);
  return line + ")";
}

// Reading these two stays out of the log, so error checks do not clutter the expected calls.
// PDF_get_errmsg is not among them and is logged.
bool isErrorChannel(std::string_view name) {
  return name == "PDF_get_errnum" || name == "PDF_get_apiname";
}

// The text answer of a query: pCOS paths (both generations' functions),
// parameters and string indexes.
std::string textAnswer(std::string_view name, const std::string& key) {
  Recorder& r = recorder();
  if (name == "PDF_pcos_get_string" || name == "PDF_get_pdi_parameter") {
    // A text set by the test wins. Otherwise a "type:" path answers "null", which in pCOS means no
    // such object, and other paths answer an empty text.
    if (auto t = r.text("pcos:" + key)) return *t;
    return key.rfind("type:", 0) == 0 ? "null" : "";
  }
  if (name == "PDF_get_parameter") return r.text("parameter:" + key).value_or("");
  if (name == "PDF_get_string") {
    // The engine keeps the scope names at the string indexes 0 to 2.
    const char* scopes[] = {"object", "document", "page"};
    if (auto t = r.text("string:" + key)) return *t;
    if (key == "0" || key == "1" || key == "2") return scopes[key[0] - '0'];
    return "";
  }
  if (name == "PDF_fit_textflow") return r.text("PDF_fit_textflow").value_or("_stop");
  return "";
}

// Defaults differ by query: an unset option gives -1, an unset pCOS number 0. The scope follows
// the calls made so far unless a test sets "option:scope".
double numberAnswer(std::string_view name, const std::string& key, const PDF* p) {
  Recorder& r = recorder();
  if (name == "PDF_get_option" && key == "scope" && p != nullptr) {
    return r.number("option:scope").value_or(p->scope);
  }
  if (name == "PDF_pcos_get_number" || name == "PDF_get_pdi_value") {
    return r.number("pcos:" + key).value_or(0);
  }
  if (name == "PDF_get_option") return r.number("option:" + key).value_or(-1);
  return r.number(std::string(name)).value_or(0);
}

// The query key of a call: the path, keyword or index it asks for.
template <typename... A>
std::string queryKey(std::string_view name, PDF*, A... args) {
  std::string key;
  auto pick = [&](auto arg, int position) {
    using T = decltype(arg);
    if constexpr (std::is_same_v<T, const char*>) {
      // pcos_get_*: (doc, path); get_pdi_*: (key, ...); get_option: (keyword, optlist)
      if (name == "PDF_pcos_get_string" || name == "PDF_pcos_get_number") {
        if (position == 1) key = arg;
      } else if (position == 0) {
        key = arg;
      }
    } else if constexpr (std::is_same_v<T, int>) {
      if (name == "PDF_get_string" && position == 0) key = intToText(arg);
    }
  };
  // Counts the arguments behind the engine object: in pcos_get_number(doc, path) doc is 0 and path
  // is 1, while get_option has its keyword at 0.
  int position = 0;
  (void)pick;
  (pick(args, position++), ...);
  return key;
}
template <typename... A>
std::string queryKey(std::string_view, A...) {
  return "";
}

// One body serves the whole function table. The return type picks the branches at compile time,
// since a return of another type would not compile.
template <typename R>
struct Dispatcher {
  const char* name;

  template <typename... A>
  R operator()(A... args) const {
    // Held for the entire call, so the log, the answer tables and the object's counters change
    // together.
    std::lock_guard lock(recorder().mutex);
    return answer(args...);
  }

  template <typename... A>
  R answer(A... args) const {
    std::string_view fn(name);
    // Logged before anything can return, so failing calls show up too, and PDF_delete is written
    // while p is still valid.
    if (!isErrorChannel(fn)) recorder().calls.push_back(callText(name, args...));
    PDF* p = objectOf(args...);
    if constexpr (std::is_same_v<R, PDF*>) {
      // An unset number is an empty optional and unequal to 0.0, so only an explicit 0 makes
      // creation fail.
      if (recorder().number(name) == 0.0) return nullptr;  // no engine object, when asked
      auto* object = new PDF_s;
      object->id = nextObjectId++;
      return object;
    } else {
      if (fn == "PDF_delete") {
        delete p;
        if constexpr (std::is_void_v<R>) {
          return;
        } else {
          return R{};
        }
      }
      if (fn == "PDF_get_errnum") {
        if constexpr (std::is_same_v<R, int>) return p->errnum;
      }
      if (fn == "PDF_get_apiname" || fn == "PDF_get_errmsg") {
        if constexpr (std::is_same_v<R, const char*>) {
          p->textResult = fn == "PDF_get_apiname" ? p->apiname : p->errmsg;
          return p->textResult.c_str();
        }
      }
      if (p != nullptr) {
        // A new call clears the error number but leaves the old message and name. The error
        // queries return above this line, so reading an error does not reset it.
        p->errnum = 0;
        // A planned failure returns before the scope changes below: a failing PDF_begin_document
        // leaves the scope as it was.
        if (auto failure = recorder().takeFailure(name)) {
          p->errnum = failure->errnum;
          p->errmsg = failure->message;
          p->apiname = name;
          if constexpr (std::is_same_v<R, const char*>) return "";
          if constexpr (std::is_arithmetic_v<R>) return R(-1);
          if constexpr (std::is_void_v<R>) return;
        }
      }
      if (fn == "PDF_begin_document" || fn == "PDF_end_page_ext") p->scope = 1;
      if (fn == "PDF_begin_page_ext") p->scope = 2;
      if (fn == "PDF_end_document") p->scope = 0;
      const std::string key = queryKey(fn, args...);
      if constexpr (std::is_same_v<R, const char*>) {
        // Length cells receive 0 whatever the text, so a caller has to rely on the terminating
        // null.
        writeLength(args...);
        p->textResult = textAnswer(fn, key);
        return p->textResult.c_str();
      } else if constexpr (std::is_same_v<R, double>) {
        return numberAnswer(fn, key, p);
      } else if constexpr (std::is_same_v<R, int>) {
        if (fn == "PDF_get_majorversion") return int(recorder().number(name).value_or(9));
        // A configured answer uses up no handle; without one the object hands out 1, 2, 3 and so
        // on.
        if (auto configured = recorder().number(name)) return int(*configured);
        return p != nullptr ? p->nextHandle++ : 0;
      }
    }
  }

  // Overload resolution prefers this form when the first argument is an engine object; other calls
  // take the one below and get null.
  template <typename... A>
  static PDF* objectOf(PDF* p, A...) {
    return p;
  }
  template <typename... A>
  static PDF* objectOf(A...) {
    return nullptr;
  }
  template <typename... A>
  static void writeLength(A... args) {
    ((void)std::initializer_list<int>{(store(args), 0)...});
  }
  template <typename T>
  static void store(T) {}
  static void store(int* cell) {
    if (cell != nullptr) *cell = 0;
  }
};

}  // namespace
}  // namespace fake

// C linkage keeps the plain name that dlsym looks for, and the same name, as text, keys the log
// and the answer tables.
#define FAKE_DEFINE(name, R, PARAMS, ARGS, GENS)                    \
  extern "C" __attribute__((visibility("default"))) R name PARAMS { \
    return fake::Dispatcher<R>{#name} ARGS;                         \
  }
PDFLIB_FUNCTIONS(FAKE_DEFINE)
#undef FAKE_DEFINE

FAKE_RECORDER_CONTROLS
