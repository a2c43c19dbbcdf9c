#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "pkg_core/kiv_logger.h"
#include "pkg_core/kiv_tracer_mixin.h"
#include "pkg_pdflib/plop_function_list.h"

// The PLOP function table on an opened library: each function looked up by
// name at its first call and kept, as in the engine's table.
class PlopBinding {
 public:
  explicit PlopBinding(void* library) : library_(library) {}
  PlopBinding(const PlopBinding&) = delete;
  PlopBinding& operator=(const PlopBinding&) = delete;

#define PLOP_DECLARE(name, R, PARAMS, ARGS) R name PARAMS;
  PLOP_FUNCTIONS(PLOP_DECLARE)
#undef PLOP_DECLARE

 private:
  enum class Fn : std::size_t {
#define PLOP_ENUM(name, R, PARAMS, ARGS) name,
    PLOP_FUNCTIONS(PLOP_ENUM)
#undef PLOP_ENUM
        count
  };
  void* resolve(Fn id, const char* name);

  void* library_;
  std::array<void*, static_cast<std::size_t>(Fn::count)> slots_{};
};

// Finds and opens the PLOP 5.4.2 library of the engine package folder.
// Unlike the engine, a library that cannot be opened is an error.
class PlopLoader {
 public:
  PlopLoader();
  ~PlopLoader();
  PlopLoader(const PlopLoader&) = delete;
  PlopLoader& operator=(const PlopLoader&) = delete;

  // Searched anew at every call, from the executable's folder alone; then
  // PKG_PDFLIB or ".", else "../pkg_pdflib"; one trailing "/" cut.
  static std::string findBinFolder();
  static std::string libraryPath(const std::string& binFolder);

  std::string version() const { return "5_4_2"; }
  PlopBinding& binding() { return *binding_; }

 private:
  void* dylib_ = nullptr;
  std::unique_ptr<PlopBinding> binding_;
};

// PLOP's side of pCOS queries for engine generations below 10: one PLOP
// handle and per-document caches of its answers.
class PlopWrapper : private KivTracerMixin {
 public:
  PlopWrapper();
  ~PlopWrapper();
  PlopWrapper(const PlopWrapper&) = delete;
  PlopWrapper& operator=(const PlopWrapper&) = delete;

  std::string version() const;        // "5.4.2"
  std::string actualVersion() const;  // "5_4_2"

  int open_document(const std::string& filename);
  void close_document(int doc);
  std::string pcos_get_string(int doc, const std::string& path);
  double pcos_get_number(int doc, const std::string& path);
  // Empties the caches and deletes the PLOP handle.
  void delete_();

 private:
  static Logger& logger();

  PlopLoader plop_;
  PLOP* plopHandle_ = nullptr;
  std::map<int, std::map<std::string, double>> pcosNumbers_;
  std::map<int, std::map<std::string, std::string>> pcosStrings_;
};
