/*
 * Locates, opens and resolves the application library. A constructed object holds both a handle
 * and an entry; a failure at either step throws instead.
 */
#include "ui_engine/application_library.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace ui_engine {

// Independent of the working directory: a program at /opt/app/run gives
// /opt/app/lib/libpellmoor.so.
std::string ApplicationLibrary::defaultPath() {
  std::error_code error;
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw ApplicationLibraryError("Cannot find the running program: " + error.message());
  return (executable.parent_path() / "lib" / "libpellmoor.so").string();
}

ApplicationLibrary::ApplicationLibrary(std::string path) : path_(std::move(path)) {
  // RTLD_NODELETE: closing the handle must not unmap code that registered
  // types or started threads.
  handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle_) {
    throw ApplicationLibraryError("Cannot load the application library " + path_ + "\n" +
                                  dlerror());
  }
  // Clears an older error, so that the message read after dlsym belongs to this lookup.
  dlerror();
  void* symbol = dlsym(handle_, UI_ENGINE_APPLICATION_MAIN_SYMBOL);
  if (!symbol) {
    const char* message = dlerror();
    std::string text = "The application library " + path_ + " has no entry " +
                       UI_ENGINE_APPLICATION_MAIN_SYMBOL + "\n" +
                       (message ? message : "the symbol is null");
    // A throwing constructor skips the destructor, so the handle is closed here, after the
    // loader's message has been copied into text.
    dlclose(handle_);
    throw ApplicationLibraryError(text);
  }
  entry_ = reinterpret_cast<UiEngineApplicationMain>(symbol);
}

ApplicationLibrary::~ApplicationLibrary() {
  dlclose(handle_);
}

}  // namespace ui_engine
