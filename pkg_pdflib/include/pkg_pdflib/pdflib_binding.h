#pragma once

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "pkg_pdflib/pdflib_function_list.h"

// The engine generations the system has a function table for.
enum class EngineGeneration { v8_0_2, v9_0_2, v10_0_0, v10_0_1 };

// The generation as text with points ("10.0.0").
std::string engineGenerationText(EngineGeneration generation);

// Generation masks of PDFLIB_FUNCTIONS.
inline constexpr unsigned kGen8 = 1u;
inline constexpr unsigned kGen9 = 2u;
inline constexpr unsigned kGen10_0 = 4u;
inline constexpr unsigned kGen10_1 = 8u;
inline constexpr unsigned kGenAll = kGen8 | kGen9 | kGen10_0 | kGen10_1;
inline constexpr unsigned kGenAllBut8 = kGen9 | kGen10_0 | kGen10_1;
inline constexpr unsigned kGen8And9 = kGen8 | kGen9;

// A failure the engine reported through its error channel while the error
// policy is "exception". what() is the engine's own message.
class PdflibException : public std::runtime_error {
 public:
  PdflibException(int errnum, std::string apiname, const std::string& message)
      : std::runtime_error(message), errnum_(errnum), apiname_(std::move(apiname)) {}
  int errnum() const { return errnum_; }
  const std::string& apiname() const { return apiname_; }

 private:
  int errnum_;
  std::string apiname_;
};

// An engine function that cannot be called: no library is loaded, the
// generation's function table lacks it, or the library does not export it.
// The message names the function.
class EngineFunctionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The function table of one engine generation on an opened library. Each
// function is looked up by its C name at its first call and kept; a function
// never called is never looked up. A table made without a library (nullptr)
// stands for "no engine loaded": every call fails naming the function.
//
// The table does not own the library: the loader opens and closes it.
//
// After every call that takes an engine object (apart from PDF_delete and the
// error channel itself), the table asks PDF_get_errnum; while raising is on
// (the engine's error policy "exception"), a non-zero number becomes a
// PdflibException with the engine's message from PDF_get_errmsg.
class PdflibBinding {
 public:
  PdflibBinding(void* library, EngineGeneration generation)
      : library_(library), generation_(generation) {}
  PdflibBinding(const PdflibBinding&) = delete;
  PdflibBinding& operator=(const PdflibBinding&) = delete;

  EngineGeneration generation() const { return generation_; }
  bool hasLibrary() const { return library_ != nullptr; }

  // Whether the generation's function table holds the named function.
  static bool generationHas(EngineGeneration generation, const std::string& name);
  // The number of functions of a generation's table (error channel excluded).
  static int functionCount(EngineGeneration generation);

  void setRaiseEngineErrors(bool raise) { raiseEngineErrors_ = raise; }
  bool raiseEngineErrors() const { return raiseEngineErrors_; }

#define PDFLIB_DECLARE(name, R, PARAMS, ARGS, GENS) R name PARAMS;
  PDFLIB_FUNCTIONS(PDFLIB_DECLARE)
#undef PDFLIB_DECLARE

 private:
  enum class Fn : std::size_t {
#define PDFLIB_ENUM(name, R, PARAMS, ARGS, GENS) name,
    PDFLIB_FUNCTIONS(PDFLIB_ENUM)
#undef PDFLIB_ENUM
        count
  };

  void* resolve(Fn id, const char* name, unsigned generations);
  void raiseRecordedError(PDF* p);
  template <typename R, typename... A>
  R invoke(bool checkError, R (*fn)(A...), A... args);

  void* library_;
  EngineGeneration generation_;
  bool raiseEngineErrors_ = true;
  std::array<void*, static_cast<std::size_t>(Fn::count)> slots_{};
};
