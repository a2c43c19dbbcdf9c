#pragma once

#include <memory>
#include <string>

#include "pkg_pdflib_interfaces/i_token.h"
#include "pkg_pdflib_tokens/allowed_children.h"
#include "pkg_pdflib_tokens/token_fields.h"

// Marks a token as being written or copied on this thread while it lives, so
// that a token met again below itself fails with the cycle message instead of
// recursing without end.
class TokenWalkGuard {
 public:
  explicit TokenWalkGuard(const IToken& token);
  ~TokenWalkGuard();
  TokenWalkGuard(const TokenWalkGuard&) = delete;
  TokenWalkGuard& operator=(const TokenWalkGuard&) = delete;

 private:
  const IToken& token_;
};

// The data form of a token class: `Self` lists its fields in
// `static const TokenFields<Self>& fields()`, in the order of their JSON keys
// ("comment" included where the class has one), and gets the JSON writer,
// the deep copy and its accepted children from here. The player form of a
// class derives from the data form.
template <class Self, TokenType kType>
class TokenBase : public IToken {
 public:
  using DataForm = Self;
  static constexpr TokenType kTokenType = kType;

  TokenType type() const override { return kType; }

  ScriptJson toJson() const override {
    TokenWalkGuard guard(*this);
    ScriptJson map = ScriptJson::object();
    map["type"] = std::string(enumName(kType));
    writeTokenFields(self(), Self::fields(), map);
    map["children"] = childrenToJson(children);
    return map;
  }

  TokenPtr copyWith() const override { return copyOf(self()); }

  const TokenTypeSet& allowedChildren() const override { return allowedChildrenOf(kType); }

 protected:
  TokenBase() = default;
  explicit TokenBase(TokenList children) { this->children = std::move(children); }

  // A data-form copy of `source` with copies of its children in a new list.
  static std::shared_ptr<Self> copyOf(const Self& source) {
    TokenWalkGuard guard(source);
    auto copy = std::make_shared<Self>(source);
    for (TokenPtr& child : copy->children) {
      if (!child) throw std::invalid_argument("A token's children hold an empty token reference");
      child = child->copyWith();
    }
    return copy;
  }

 private:
  const Self& self() const { return static_cast<const Self&>(*this); }
};

// Reads a token of class T (a data-form class or a player form derived from
// one) from its JSON map: the fields by the data form's table, then
// "children" through the installed token factory. "type" is not looked at.
template <class T>
std::shared_ptr<T> readToken(const ScriptJson& map) {
  using Data = typename T::DataForm;
  const std::string_view name = enumName(Data::kTokenType);
  if (!map.is_object()) {
    throw ScriptTypeError("A " + std::string(name) + " token must be a JSON map");
  }
  auto token = std::make_shared<T>();
  readTokenFields<Data>(*token, Data::fields(), map, name);
  auto children = map.find("children");
  if (children != map.end() && !children->is_null()) {
    if (!children->is_array()) throwWrongType(name, "children", "a list", &*children);
    token->children = IToken::childrenFromJson(*children);
  }
  return token;
}
