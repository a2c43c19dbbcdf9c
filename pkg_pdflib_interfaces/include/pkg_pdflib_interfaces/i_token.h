#pragma once

#include <memory>
#include <vector>

#include "pkg_pdflib_enums/token_type.h"
#include "pkg_pdflib_interfaces/script_json.h"
#include "pkg_pdflib_interfaces/token_type_set.h"

class IToken;
class ITokenFactory;

using TokenPtr = std::shared_ptr<IToken>;
using TokenList = std::vector<TokenPtr>;

// The common interface of every script token, in its data form and in its
// player form.
class IToken {
 public:
  virtual ~IToken() = default;

  // The token's kind, fixed by its class.
  virtual TokenType type() const = 0;
  // The token's JSON map: "type", its own keys, "children".
  virtual ScriptJson toJson() const = 0;
  // A deep copy in the data form: the same field values, copies of the
  // children in a new list, the same parent.
  virtual TokenPtr copyWith() const = 0;
  // The kinds this token accepts as children.
  virtual const TokenTypeSet& allowedChildren() const = 0;

  // The token's children, in order; the token owns them.
  TokenList children;
  // The token whose child this one is while the tree plays; set and cleared
  // by the player, never written to JSON.
  IToken* parent = nullptr;

  // The JSON maps of the children, in order.
  static ScriptJson childrenToJson(const TokenList& children);
  // The tokens of the maps in a "children" list, in order, read through the
  // installed token factory; items that are not maps are skipped. Fails at
  // the first map when no factory is installed.
  static TokenList childrenFromJson(const ScriptJson& list);

  // The token factory in use while a tree is converted on this thread; null
  // otherwise. Each thread has its own, installed for one conversion at a time
  // by a TokenFactoryScope, and each run owns its trees, so converting needs
  // no lock.
  static ITokenFactory* tokenFactory();
  // Empties this thread's token factory slot; a new script controller starts
  // from an empty slot.
  static void clearTokenFactory();

 protected:
  IToken() = default;
  IToken(const IToken&) = default;
  IToken& operator=(const IToken&) = default;

 private:
  friend class TokenFactoryScope;
  static ITokenFactory*& installedFactory();
};
