#pragma once

#include <glib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui_engine {

// One owned reference to a GVariant, the value type of method arguments and
// results on the message channels. An empty Variant stands for "no value".
class Variant {
 public:
  Variant() = default;
  // Takes ownership of `value`: a floating reference is sunk, a full one adopted.
  static Variant take(GVariant* value);

  Variant(const Variant& other);
  Variant(Variant&& other) noexcept;
  Variant& operator=(Variant other) noexcept;
  ~Variant();

  GVariant* get() const { return value_; }
  explicit operator bool() const { return value_ != nullptr; }
  // The GVariant text form, or "null" when empty.
  std::string print() const;

  static Variant fromString(const std::string& text);
  static Variant fromBool(bool value);
  static Variant fromInt(std::int64_t value);
  static Variant fromDouble(double value);
  static Variant fromStrings(const std::vector<std::string>& texts);
  // A maybe-string: nothing when `text` is absent.
  static Variant fromOptionalString(const std::optional<std::string>& text);

 private:
  explicit Variant(GVariant* owned) : value_(owned) {}
  GVariant* value_ = nullptr;
};

}  // namespace ui_engine
