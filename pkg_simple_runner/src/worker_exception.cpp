/*
 * Turns a caught exception of unknown type into text that can be shown later, and keeps the
 * exception pointer itself beside it. The constructor rethrows that pointer once and lets the
 * order of its catch clauses sort standard exceptions, strings and everything else.
 */
#include "pkg_simple_runner/worker_exception.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

std::string demangled(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates the name with malloc, so it has to be released with std::free.
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

WorkerException::WorkerException(std::exception_ptr error) : error_(std::move(error)) {
  try {
    std::rethrow_exception(error_);
  } catch (const std::exception& e) {
    isError_ = true;
    // Because e is caught by reference, typeid gives the class that was thrown, not
    // std::exception.
    typeName_ = demangled(typeid(e));
    const std::string what = e.what();
    if (!what.empty()) message_ = what;
    text_ = what.empty() ? typeName_ : typeName_ + ": " + what;
  } catch (const std::string& text) {
    text_ = text;
  } catch (const char* text) {
    text_ = text != nullptr ? text : "null";
  } catch (...) {
    text_ = "Unknown exception";
  }
}
