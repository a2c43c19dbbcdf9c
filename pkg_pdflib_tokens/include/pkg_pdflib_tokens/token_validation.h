#pragma once

#include <unordered_set>

#include "pkg_pdflib_interfaces/i_token.h"

// Checks a token tree before it plays: every token at most once, and every
// child of a kind its parent accepts. Fails with a std::runtime_error at the
// first fault, depth first; the children of a token are checked as a whole
// before any of them is descended into.
class TokenValidation {
 public:
  using Visited = std::unordered_set<const IToken*>;

  static void validate(const IToken& token, const TokenList& children);
  static void validate(const IToken& token, const TokenList& children, Visited& visited);
};
