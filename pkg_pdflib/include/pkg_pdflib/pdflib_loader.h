#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pkg_pdflib/pdflib_binding.h"

// The engine loader of one engine wrapper: finds the engine package folder,
// opens the engine library of the built generation by path and makes the
// function table of that generation on it. Every wrapper has its own loader,
// so each opens and closes the library once.
class PdflibLoader {
 public:
  // The generation this build loads.
  static constexpr const char* kBuiltVersionText = "10_0_0";

  // Opens the library of `versionText` (underscores between the numbers).
  // Returns normally also when no library could be opened: then there is no
  // function table and the version reads 0_0_0.
  explicit PdflibLoader(std::string versionText = kBuiltVersionText);
  ~PdflibLoader();
  PdflibLoader(const PdflibLoader&) = delete;
  PdflibLoader& operator=(const PdflibLoader&) = delete;

  // The engine package folder: remembered per thread once found below the
  // executable's folder, the current folder, its parent or grandparent; else
  // PKG_PDFLIB (when defined, also empty) or ".", else "../pkg_pdflib".
  static std::string findBinFolder();
  // The search below the given bases alone (the first existing candidate).
  static std::optional<std::string> searchBelow(const std::vector<std::string>& bases);

  // The path of the engine library below a package folder.
  static std::string libraryPath(const std::string& binFolder, const std::string& versionText,
                                 const std::string& fileName);

  const std::string& versionText() const { return versionText_; }
  std::string version() const;
  int major() const { return major_; }
  int minor() const { return minor_; }
  int revision() const { return revision_; }

  bool hasBinding() const { return binding_ != nullptr; }
  // The function table; without a loaded library (or after close) a table in
  // which every call fails naming its function.
  PdflibBinding& binding();

  // Unloads the library once; further calls do nothing.
  void close();

 private:
  bool open(const std::string& path);

  std::string versionText_;
  std::unique_ptr<PdflibBinding> binding_;
  void* dylib_ = nullptr;
  int major_ = 0;
  int minor_ = 0;
  int revision_ = 0;
  PdflibBinding absent_{nullptr, EngineGeneration::v10_0_0};
};
