/*
 * Checks a token tree from the top down: children must be of kinds their parent allows, and no
 * token object may be met twice. The two-argument call starts an empty visited set, which the
 * recursive overload carries through the whole walk. The first problem met throws and ends the
 * check.
 */
#include "pkg_pdflib_tokens/token_validation.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "pkg_pdflib_tokens/script_errors.h"

void TokenValidation::validate(const IToken& token, const TokenList& children) {
  Visited visited;
  validate(token, children, visited);
}

void TokenValidation::validate(const IToken& token, const TokenList& children, Visited& visited) {
  // Entries are not removed on the way back up, so a token placed under two parents is refused as
  // well as a true cycle.
  if (!visited.insert(&token).second) {
    throw std::runtime_error(tokenCycleMessage(enumText(token.type())));
  }

  std::vector<TokenType> refused;
  const TokenTypeSet& allowed = token.allowedChildren();
  for (const TokenPtr& child : children) {
    if (!child) throw std::invalid_argument("A token's children hold an empty token reference");
    const TokenType type = child->type();
    // A refused kind is noted once, in order of first appearance: refused Line, Page, Line gives a
    // list of two.
    if (!allowed.contains(type) && std::ranges::find(refused, type) == refused.end()) {
      refused.push_back(type);
    }
  }
  if (!refused.empty()) {
    std::string message = enumText(token.type()) + ": {";
    for (std::size_t i = 0; i < refused.size(); ++i) {
      if (i > 0) message += ", ";
      message += enumText(refused[i]);
    }
    message +=
        refused.size() == 1 ? "} is not a valid child token." : "} are not valid child tokens.";
    throw std::runtime_error(message);
  }

  // Descends after the whole level has passed, so a null child has already thrown before this
  // dereference.
  for (const TokenPtr& child : children) validate(*child, child->children, visited);
}
