#pragma once

#include "pkg_pdflib_interfaces/i_token.h"

// Turns a token's JSON map into a token, dispatching on its "type".
class ITokenFactory {
 public:
  virtual ~ITokenFactory() = default;
  virtual TokenPtr fromJson(const ScriptJson& map) = 0;
};

// Installs a token factory for this thread while it lives; when it ends, also
// when the conversion fails, the factory installed before it is back (none,
// outside a conversion).
class TokenFactoryScope {
 public:
  explicit TokenFactoryScope(ITokenFactory& factory);
  ~TokenFactoryScope();
  TokenFactoryScope(const TokenFactoryScope&) = delete;
  TokenFactoryScope& operator=(const TokenFactoryScope&) = delete;

 private:
  ITokenFactory* previous_;
};
