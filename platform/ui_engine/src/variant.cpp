/*
 * Owns one reference to a GVariant, or none: copying adds a reference, moving hands it over and
 * leaves the source empty. The factories go through take, which settles the floating reference
 * that GLib's constructors return.
 */
#include "ui_engine/variant.h"

#include <utility>

namespace ui_engine {

Variant Variant::take(GVariant* value) {
  return Variant(value ? g_variant_take_ref(value) : nullptr);
}

Variant::Variant(const Variant& other)
    : value_(other.value_ ? g_variant_ref(other.value_) : nullptr) {}

Variant::Variant(Variant&& other) noexcept : value_(std::exchange(other.value_, nullptr)) {}

Variant& Variant::operator=(Variant other) noexcept {
  // The parameter is already a copied or moved value; after the swap it carries the old reference
  // away, which also covers self-assignment.
  std::swap(value_, other.value_);
  return *this;
}

Variant::~Variant() {
  if (value_) g_variant_unref(value_);
}

std::string Variant::print() const {
  if (!value_) return "null";
  // TRUE adds type annotations: an int64 of 5 prints as "int64 5".
  gchar* text = g_variant_print(value_, TRUE);
  std::string result(text);
  g_free(text);
  return result;
}

Variant Variant::fromString(const std::string& text) {
  return take(g_variant_new_string(text.c_str()));
}

Variant Variant::fromBool(bool value) {
  return take(g_variant_new_boolean(value));
}

Variant Variant::fromInt(std::int64_t value) {
  return take(g_variant_new_int64(value));
}

Variant Variant::fromDouble(double value) {
  return take(g_variant_new_double(value));
}

Variant Variant::fromStrings(const std::vector<std::string>& texts) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE_STRING_ARRAY);
  for (const auto& text : texts) g_variant_builder_add(&builder, "s", text.c_str());
  return take(g_variant_builder_end(&builder));
}

Variant Variant::fromOptionalString(const std::optional<std::string>& text) {
  GVariant* inner = text ? g_variant_new_string(text->c_str()) : nullptr;
  // The element type is given because an absent text has no value to infer it from; both cases
  // have the type ms.
  return take(g_variant_new_maybe(G_VARIANT_TYPE_STRING, inner));
}

}  // namespace ui_engine
