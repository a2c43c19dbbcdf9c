/*
 * Loads a shared library at run time and forwards document and query calls to its C functions.
 * PlopLoader finds the package folder, opens the library and owns a PlopBinding, whose generated
 * methods look up their symbols on first use. PlopWrapper sits on top: it creates one engine
 * object and passes it along with the calls. Answers to path queries are cached per document
 * number until that document is closed or the object is deleted.
 */
#include "pkg_pdflib/plop_wrapper.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "../pdflib/engine_paths.h"
#include "pkg_core/string_extension.h"
#include "pkg_pdflib/engine_text.h"

// --- PlopBinding -------------------------------------------------------------

void* PlopBinding::resolve(Fn id, const char* name) {
  // A reference, so the address stored below serves later calls and a found symbol is looked up
  // once. A failed lookup leaves the slot null, and a missing export shows at the first call of
  // that function, not at load time.
  void*& slot = slots_[static_cast<std::size_t>(id)];
  if (slot == nullptr) {
    void* address = dlsym(library_, name);
    if (address == nullptr) {
      throw std::runtime_error(std::string("The PLOP library does not export ") + name);
    }
    slot = address;
  }
  return slot;
}

// One name yields the method, the Fn entry and, through #name, the symbol text. The cast cannot
// check R and PARAMS against the library, so a list entry has to match the exported C signature
// exactly.
#define PLOP_DEFINE(name, R, PARAMS, ARGS)                              \
  R PlopBinding::name PARAMS {                                          \
    using Signature = R PARAMS;                                         \
    return reinterpret_cast<Signature*>(resolve(Fn::name, #name)) ARGS; \
  }
PLOP_FUNCTIONS(PLOP_DEFINE)
#undef PLOP_DEFINE

// --- PlopLoader ----------------------------------------------------------------

std::string PlopLoader::findBinFolder() {
  const std::string start = engine_paths::executableFolder();
  for (const auto& suffix : engine_paths::packageSuffixes()) {
    std::string candidate = engine_paths::candidate(start, suffix);
    if (engine_paths::isDirectory(candidate)) {
      // libraryPath appends "/bin/...", so a trailing slash would be doubled.
      if (!candidate.empty() && candidate.back() == '/') candidate.pop_back();
      return candidate;
    }
  }
  return engine_paths::fallbackFolder();
}

std::string PlopLoader::libraryPath(const std::string& binFolder) {
  return binFolder + "/bin/plop/linux/java_5_4_2/libplop_java.so";
}

PlopLoader::PlopLoader() {
  const std::string path = libraryPath(findBinFolder());
  Logger::get("_Plop").info("Loading: " + engine_paths::absoluteUnfolded(path));
  // RTLD_NOW makes unresolved symbols of the library fail here instead of in a later call;
  // RTLD_LOCAL keeps its symbols out of the lookup for libraries loaded afterwards.
  dylib_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (dylib_ == nullptr) {
    const char* reason = dlerror();
    throw std::runtime_error(reason != nullptr ? reason : "Cannot open " + path);
  }
  binding_ = std::make_unique<PlopBinding>(dylib_);
}

PlopLoader::~PlopLoader() {
  // The binding holds addresses inside the library, so it goes before dlclose unmaps them.
  binding_.reset();
  if (dylib_ != nullptr) dlclose(dylib_);
}

// --- PlopWrapper -----------------------------------------------------------------

Logger& PlopWrapper::logger() {
  return Logger::get("PlopWrapper");
}

PlopWrapper::PlopWrapper() {
  trace(logger(), {.context = "PlopWrapper"});
  plopHandle_ = plop_.binding().PLOP_new();
  logger().info("PLOP " + version() + " (wrapper)");
}

PlopWrapper::~PlopWrapper() {
  // Null after delete_(), which keeps the engine object from being deleted twice.
  if (plopHandle_ == nullptr) return;
  try {
    plop_.binding().PLOP_delete(plopHandle_);
  } catch (...) {
    // Nothing more can be released.
  }
}

std::string PlopWrapper::actualVersion() const {
  return plop_.version();
}

std::string PlopWrapper::version() const {
  return StringExtension::replaceAll(actualVersion(), "_", ".");
}

int PlopWrapper::open_document(const std::string& filename) {
  trace(logger(), {.context = "open_document"});
  return plop_.binding().PLOP_open_document(plopHandle_, filename.c_str(), 0, "");
}

void PlopWrapper::close_document(int doc) {
  trace(logger(), {.context = "close_document"});
  // Dropped before the engine call, so a later document with the same number cannot be answered
  // with this one's values, even if closing throws.
  pcosStrings_.erase(doc);
  pcosNumbers_.erase(doc);
  plop_.binding().PLOP_close_document(plopHandle_, doc, "");
}

std::string PlopWrapper::pcos_get_string(int doc, const std::string& path) {
  trace(logger(), {.context = "pcos_get_string"});
  auto& cache = pcosStrings_[doc];
  auto it = cache.find(path);
  if (it == cache.end()) {
    std::string answer =
        EngineText::toStr(plop_.binding().PLOP_pcos_get_string(plopHandle_, doc, path.c_str()));
    it = cache.emplace(path, std::move(answer)).first;
  }
  return it->second;
}

double PlopWrapper::pcos_get_number(int doc, const std::string& path) {
  trace(logger(), {.context = "pcos_get_number"});
  auto& cache = pcosNumbers_[doc];
  auto it = cache.find(path);
  if (it == cache.end()) {
    it = cache.emplace(path, plop_.binding().PLOP_pcos_get_number(plopHandle_, doc, path.c_str()))
             .first;
  }
  return it->second;
}

void PlopWrapper::delete_() {
  trace(logger(), {.context = "delete"});
  pcosStrings_.clear();
  pcosNumbers_.clear();
  // The member is cleared before the call: if PLOP_delete throws, the destructor does not try the
  // same handle again.
  PLOP* handle = plopHandle_;
  plopHandle_ = nullptr;
  plop_.binding().PLOP_delete(handle);
}
