/*
 * Finds the engine package folder, opens the shared library for the requested version and owns
 * both the handle and the binding made from it. The constructor tries two file names and does not
 * throw when neither opens; binding() then hands out absent_. close() ends the binding, so
 * references obtained from binding() must not be used after it.
 */
#include "pkg_pdflib/pdflib_loader.h"

#include <dlfcn.h>

#include <filesystem>

#include "engine_paths.h"
#include "pkg_core/kiv_logger.h"
#include "pkg_core/number_text.h"

namespace {

constexpr const char* kLogger = "_Pdflib";

// Remembered per thread once a search below the bases has found the folder.
thread_local std::optional<std::string> rememberedBinFolder;

struct GenerationRow {
  EngineGeneration generation;
  int major, minor, revision;
};

GenerationRow generationOf(const std::string& versionText) {
  if (versionText == "10_0_1") return {EngineGeneration::v10_0_1, 10, 0, 1};
  if (versionText == "10_0_0") return {EngineGeneration::v10_0_0, 10, 0, 0};
  if (versionText == "8_0_2") return {EngineGeneration::v8_0_2, 8, 0, 2};
  // Any other text counts as 9.0.2, while libraryPath still uses the text as given.
  return {EngineGeneration::v9_0_2, 9, 0, 2};
}

}  // namespace

std::optional<std::string> PdflibLoader::searchBelow(const std::vector<std::string>& bases) {
  // Bases are the outer loop: an earlier base wins with either suffix before a later base is
  // looked at.
  for (const auto& base : bases) {
    for (const auto& suffix : engine_paths::packageSuffixes()) {
      std::string candidate = engine_paths::candidate(base, suffix);
      if (engine_paths::isDirectory(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

std::string PdflibLoader::findBinFolder() {
  if (rememberedBinFolder) return *rememberedBinFolder;
  const std::string current = engine_paths::currentFolder();
  const std::string parent = std::filesystem::path(current).parent_path().string();
  const std::string grandparent = std::filesystem::path(parent).parent_path().string();
  if (auto found = searchBelow({engine_paths::executableFolder(), current, parent, grandparent})) {
    // Only a found folder is remembered; the fallback is worked out again on each call.
    rememberedBinFolder = *found;
    return *found;
  }
  return engine_paths::fallbackFolder();
}

// Version 10_0_1 below /opt/x gives /opt/x/bin/pdflib/linux/java_10_0_1/ plus the file name.
std::string PdflibLoader::libraryPath(const std::string& binFolder, const std::string& versionText,
                                      const std::string& fileName) {
  return binFolder + "/bin/pdflib/linux/java_" + versionText + "/" + fileName;
}

PdflibLoader::PdflibLoader(std::string versionText) : versionText_(std::move(versionText)) {
  const std::string binFolder = findBinFolder();
  // A library built for another processor fails in dlopen, which leads on to the second name.
  for (const char* fileName : {"libpdflib_java.so", "libpdflib_java_arm64.so"}) {
    if (open(libraryPath(binFolder, versionText_, fileName))) {
      const GenerationRow row = generationOf(versionText_);
      binding_ = std::make_unique<PdflibBinding>(dylib_, row.generation);
      major_ = row.major;
      minor_ = row.minor;
      revision_ = row.revision;
      return;
    }
  }
}

bool PdflibLoader::open(const std::string& path) {
  try {
    const std::string absolute = engine_paths::absoluteUnfolded(path);
    std::error_code error;
    const bool exists = std::filesystem::exists(absolute, error);
    Logger::get(kLogger).info("Loading: " + absolute + " (exists: " + (exists ? "true" : "false"));
    // The exists flag is only logged; dlopen decides. RTLD_NOW makes unresolved symbols fail here
    // instead of in a later call.
    dylib_ = dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
    return dylib_ != nullptr;
  } catch (const std::exception&) {
    return false;
  }
}

PdflibLoader::~PdflibLoader() {
  close();
}

std::string PdflibLoader::version() const {
  return intToText(major_) + "_" + intToText(minor_) + "_" + intToText(revision_);
}

PdflibBinding& PdflibLoader::binding() {
  return binding_ ? *binding_ : absent_;
}

void PdflibLoader::close() {
  // The binding marks the library as open, which makes a repeated close() harmless. It is dropped
  // below because its cached addresses die with the library.
  if (!binding_) return;
  // dlclose is looked up among the symbols already loaded into the process.
  using CloseFunction = int (*)(void*);
  if (auto closeLibrary = reinterpret_cast<CloseFunction>(dlsym(RTLD_DEFAULT, "dlclose"))) {
    closeLibrary(dylib_);
  }
  binding_.reset();
}
