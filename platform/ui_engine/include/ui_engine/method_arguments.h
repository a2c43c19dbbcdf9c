#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui_engine/variant.h"

namespace ui_engine {

// A method call's named arguments: a dictionary of type a{sv}. Every reader
// throws MethodArgumentError when the argument is missing or of another type.
class MethodArguments {
 public:
  explicit MethodArguments(Variant arguments);

  std::string string(const char* name) const;
  bool boolean(const char* name) const;
  // Any integer or floating-point number.
  double number(const char* name) const;
  std::vector<std::string> strings(const char* name) const;

  // Builds an a{sv} dictionary; used by callers and tests.
  class Builder {
   public:
    Builder();
    ~Builder();
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;
    Builder& add(const char* name, const Variant& value);
    Variant build();

   private:
    GVariantBuilder builder_;
  };

 private:
  Variant lookup(const char* name) const;
  Variant arguments_;
};

class MethodArgumentError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

}  // namespace ui_engine
