/*
 * Reads the named arguments of a method call out of an a{sv} dictionary and, in the other
 * direction, builds such a dictionary. Each typed getter goes through lookup and then checks the
 * type before it reads, so a missing argument and one of the wrong type give different
 * MethodArgumentError messages. Builder collects entries with add and hands over the finished
 * dictionary in build.
 */
#include "ui_engine/method_arguments.h"

namespace ui_engine {

namespace {

[[noreturn]] void wrongType(const char* name, const char* expected) {
  throw MethodArgumentError(std::string("Argument ") + name + " must be " + expected);
}

}  // namespace

// An empty Variant is accepted and acts as a dictionary without entries: the error comes only when
// an argument is asked for.
MethodArguments::MethodArguments(Variant arguments) : arguments_(std::move(arguments)) {
  if (arguments_ && !g_variant_is_of_type(arguments_.get(), G_VARIANT_TYPE_VARDICT)) {
    throw MethodArgumentError("Method arguments must be a dictionary of type a{sv}");
  }
}

Variant MethodArguments::lookup(const char* name) const {
  Variant value;
  // Passing no expected type lets a value of any type through; otherwise a mistyped argument would
  // be reported as missing.
  if (arguments_) value = Variant::take(g_variant_lookup_value(arguments_.get(), name, nullptr));
  if (!value) throw MethodArgumentError(std::string("Missing argument: ") + name);
  return value;
}

std::string MethodArguments::string(const char* name) const {
  Variant value = lookup(name);
  if (!g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING)) wrongType(name, "a string");
  return g_variant_get_string(value.get(), nullptr);
}

bool MethodArguments::boolean(const char* name) const {
  Variant value = lookup(name);
  if (!g_variant_is_of_type(value.get(), G_VARIANT_TYPE_BOOLEAN)) wrongType(name, "a boolean");
  return g_variant_get_boolean(value.get());
}

double MethodArguments::number(const char* name) const {
  Variant value = lookup(name);
  GVariant* v = value.get();
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_DOUBLE)) return g_variant_get_double(v);
  // An int64 beyond 2^53 may be rounded here: 9007199254740993 becomes 9007199254740992.
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT64)) return double(g_variant_get_int64(v));
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_INT32)) return g_variant_get_int32(v);
  if (g_variant_is_of_type(v, G_VARIANT_TYPE_UINT32)) return g_variant_get_uint32(v);
  wrongType(name, "a number");
}

std::vector<std::string> MethodArguments::strings(const char* name) const {
  Variant value = lookup(name);
  if (!g_variant_is_of_type(value.get(), G_VARIANT_TYPE_STRING_ARRAY)) {
    wrongType(name, "a list of strings");
  }
  std::vector<std::string> result;
  GVariantIter iter;
  g_variant_iter_init(&iter, value.get());
  // Borrowed from value through "&s", so it is not freed; emplace_back makes the copy.
  const gchar* text = nullptr;
  while (g_variant_iter_next(&iter, "&s", &text)) result.emplace_back(text);
  return result;
}

MethodArguments::Builder::Builder() {
  g_variant_builder_init(&builder_, G_VARIANT_TYPE_VARDICT);
}

MethodArguments::Builder::~Builder() {
  g_variant_builder_clear(&builder_);
}

MethodArguments::Builder& MethodArguments::Builder::add(const char* name, const Variant& value) {
  g_variant_builder_add(&builder_, "{sv}", name, value.get());
  return *this;
}

Variant MethodArguments::Builder::build() {
  // Ends the builder, so neither add nor build may be called on it afterwards.
  return Variant::take(g_variant_builder_end(&builder_));
}

}  // namespace ui_engine
