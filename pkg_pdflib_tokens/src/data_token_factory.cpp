/*
 * Turns a JSON map into a token object: the text under "type" selects the token class, and that
 * class then reads the map.
 */
#include "pkg_pdflib_tokens/data_token_factory.h"

#include "pkg_pdflib_tokens/script_tokens.h"

// The map check comes first so that a list or a number gets its own message instead of a complaint
// about a missing "type". An absent key is passed on as nullptr, because the end iterator must not
// be dereferenced.
TokenType tokenTypeOfMap(const ScriptJson& map) {
  if (!map.is_object()) throw ScriptTypeError("A script token must be a JSON map");
  auto type = map.find("type");
  if (type == map.end() || !type->is_string()) {
    throwWrongType("Script token", "type", "a text", type == map.end() ? nullptr : &*type);
  }
  return enumByName<TokenType>(type->get<std::string>());
}

// The type_identity argument carries only the class, so no token exists before readToken<X> runs.
// The explicit TokenPtr return type gives every class the same result type.
TokenPtr DataTokenFactory::fromJson(const ScriptJson& map) {
  return visitTokenClass(tokenTypeOfMap(map), [&]<class X>(std::type_identity<X>) -> TokenPtr {
    return readToken<X>(map);
  });
}
