#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "pkg_pdflib_enums/token_field_enums.h"
#include "pkg_pdflib_interfaces/script_json.h"
#include "pkg_pdflib_interfaces/script_value.h"
#include "pkg_pdflib_tokens/script_errors.h"

// Every token class describes its own fields in a table: the JSON key, the
// member that holds the value (whose type is the field's kind), and the value
// the reader takes when the key is missing or null. One reader and one writer
// serve all token classes from their tables.
//
// Kinds by member type:
//   std::string                 text
//   bool                        flag
//   double                      real number (an integer in JSON reads as real)
//   int                         integer (a real in JSON is truncated toward 0)
//   ScriptValue                 scriptable number or option value, unchecked
//   enumeration member          by member name
//   std::optional<...>          may be absent; written only when present
//   std::optional<std::vector<ScriptValue>>  a list of scriptable numbers
template <class T>
using TokenFieldMember =
    std::variant<std::string T::*, bool T::*, double T::*, int T::*, ScriptValue T::*,
                 AnnotationType T::*, FitOrientation T::*, LineCap T::*, LineJoin T::*,
                 PageOrientation T::*, std::optional<std::string> T::*, std::optional<bool> T::*,
                 std::optional<ScriptValue> T::*, std::optional<std::vector<ScriptValue>> T::*>;

// Marks a field whose key must be present when read.
struct RequiredKey {};

template <class T>
struct TokenField {
  template <class M>
  requires(!std::is_enum_v<M>)
      TokenField(std::string_view key, M T::*member, ScriptJson readerDefault = nullptr)
      : key(key), member(member), readerDefault(std::move(readerDefault)) {}

  template <NamedEnum E>
  TokenField(std::string_view key, E T::*member, E readerDefault)
      : key(key), member(member), readerDefault(ScriptJson(enumName(readerDefault))) {}

  template <class M>
  TokenField(std::string_view key, M T::*member, RequiredKey) : key(key), member(member) {}

  std::string_view key;
  TokenFieldMember<T> member;
  // The value read for a missing or null key, read as if the map held it;
  // JSON null leaves a field that may be absent absent. Empty: the key is
  // required.
  std::optional<ScriptJson> readerDefault;
};

template <class T>
using TokenFields = std::vector<TokenField<T>>;

namespace token_fields_detail {

template <class M>
struct IsOptional : std::false_type {};
template <class M>
struct IsOptional<std::optional<M>> : std::true_type {};

template <class M>
constexpr std::string_view expectedKind() {
  if constexpr (IsOptional<M>::value) {
    return expectedKind<typename M::value_type>();
  } else if constexpr (std::is_same_v<M, std::string>) {
    return "a text";
  } else if constexpr (std::is_same_v<M, bool>) {
    return "a flag";
  } else if constexpr (std::is_same_v<M, double> || std::is_same_v<M, int>) {
    return "a number";
  } else if constexpr (std::is_same_v<M, std::vector<ScriptValue>>) {
    return "a list";
  } else {
    return "a value";
  }
}

template <class M>
M readValue(const ScriptJson& value, std::string_view token, std::string_view key) {
  if constexpr (std::is_same_v<M, std::string>) {
    if (!value.is_string()) throwWrongType(token, key, "a text", &value);
    return value.get<std::string>();
  } else if constexpr (std::is_same_v<M, bool>) {
    if (!value.is_boolean()) throwWrongType(token, key, "a flag", &value);
    return value.get<bool>();
  } else if constexpr (std::is_same_v<M, double>) {
    if (!value.is_number()) throwWrongType(token, key, "a number", &value);
    return value.get<double>();
  } else if constexpr (std::is_same_v<M, int>) {
    if (!value.is_number()) throwWrongType(token, key, "a number", &value);
    const double whole = std::trunc(value.get<double>());
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) {
      throwWrongType(token, key, "a whole number within the integer range", &value);
    }
    return value.is_number_float() ? static_cast<int>(whole) : value.get<int>();
  } else if constexpr (std::is_same_v<M, ScriptValue>) {
    return ScriptValue::fromJson(value);
  } else if constexpr (std::is_enum_v<M>) {
    return enumFromJsonText<M>(jsonValueText(value));
  } else if constexpr (std::is_same_v<M, std::vector<ScriptValue>>) {
    if (!value.is_array()) throwWrongType(token, key, "a list", &value);
    std::vector<ScriptValue> items;
    for (const ScriptJson& item : value) items.push_back(ScriptValue::fromJson(item));
    return items;
  } else {
    static_assert(sizeof(M) == 0, "no JSON reading for this field kind");
  }
}

template <class M>
ScriptJson writeValue(const M& value) {
  if constexpr (std::is_same_v<M, ScriptValue>) {
    return value.toJson();
  } else if constexpr (std::is_enum_v<M>) {
    return ScriptJson(enumName(value));
  } else if constexpr (std::is_same_v<M, std::vector<ScriptValue>>) {
    ScriptJson list = ScriptJson::array();
    for (const ScriptValue& item : value) list.push_back(item.toJson());
    return list;
  } else {
    return ScriptJson(value);
  }
}

}  // namespace token_fields_detail

// Reads the fields of a token from its JSON map by the table.
template <class T>
void readTokenFields(T& token, const TokenFields<T>& fields, const ScriptJson& map,
                     std::string_view tokenName) {
  using namespace token_fields_detail;
  for (const TokenField<T>& field : fields) {
    auto found = map.find(field.key);
    const ScriptJson* value = found != map.end() && !found->is_null() ? &*found : nullptr;
    std::visit(
        [&](auto member) {
          using M = std::remove_cvref_t<decltype(token.*member)>;
          if (!value) {
            if (!field.readerDefault) {
              throwWrongType(tokenName, field.key, expectedKind<M>(), nullptr);
            }
            value = &*field.readerDefault;
          }
          if constexpr (IsOptional<M>::value) {
            token.*member =
                value->is_null()
                    ? M()
                    : M(readValue<typename M::value_type>(*value, tokenName, field.key));
          } else {
            token.*member = readValue<M>(*value, tokenName, field.key);
          }
        },
        field.member);
  }
}

// Inserts the fields of a token into its JSON map by the table: every field
// that may be absent only when present, every other field always.
template <class T>
void writeTokenFields(const T& token, const TokenFields<T>& fields, ScriptJson& map) {
  using namespace token_fields_detail;
  for (const TokenField<T>& field : fields) {
    std::visit(
        [&](auto member) {
          const auto& held = token.*member;
          using M = std::remove_cvref_t<decltype(held)>;
          if constexpr (IsOptional<M>::value) {
            if (held) map[std::string(field.key)] = writeValue(*held);
          } else {
            map[std::string(field.key)] = writeValue(held);
          }
        },
        field.member);
  }
}
