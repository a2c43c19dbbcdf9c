/*
 * Converts lists of child tokens to and from JSON and keeps the factory that reading needs. The
 * factory sits in one slot for each thread, so it must be installed on the thread that reads the
 * children.
 */
#include "pkg_pdflib_interfaces/i_token.h"

#include <stdexcept>

#include "pkg_pdflib_interfaces/i_token_factory.h"

ScriptJson IToken::childrenToJson(const TokenList& children) {
  ScriptJson list = ScriptJson::array();
  for (const TokenPtr& child : children) {
    if (!child) throw std::invalid_argument("A token's children hold an empty token reference");
    list.push_back(child->toJson());
  }
  return list;
}

TokenList IToken::childrenFromJson(const ScriptJson& list) {
  TokenList children;
  for (const ScriptJson& item : list) {
    // Items that are not objects are skipped before the factory is looked up, so a list without
    // objects needs none.
    if (!item.is_object()) continue;
    ITokenFactory* factory = tokenFactory();
    if (!factory) {
      throw std::logic_error("No token factory is installed to read the children of a token");
    }
    children.push_back(factory->fromJson(item));
  }
  return children;
}

ITokenFactory*& IToken::installedFactory() {
  thread_local ITokenFactory* factory = nullptr;
  return factory;
}

ITokenFactory* IToken::tokenFactory() {
  return installedFactory();
}

void IToken::clearTokenFactory() {
  installedFactory() = nullptr;
}

TokenFactoryScope::TokenFactoryScope(ITokenFactory& factory)
    : previous_(IToken::installedFactory()) {
  IToken::installedFactory() = &factory;
}

TokenFactoryScope::~TokenFactoryScope() {
  // Putting the earlier factory back, not null, lets scopes nest.
  IToken::installedFactory() = previous_;
}
