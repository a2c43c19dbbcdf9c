/*
 * Detects a token being entered again while it is still being walked, using a per-thread set that
 * the guard's constructor adds to and its destructor removes from.
 */
#include <stdexcept>
#include <unordered_set>

#include "pkg_pdflib_tokens/token_base.h"

namespace {

std::unordered_set<const IToken*>& tokensInProgress() {
  thread_local std::unordered_set<const IToken*> tokens;
  return tokens;
}

}  // namespace

TokenWalkGuard::TokenWalkGuard(const IToken& token) : token_(token) {
  // When this throws, this guard's destructor does not run, so the entry made by the outer guard
  // stays until that guard ends.
  if (!tokensInProgress().insert(&token).second) {
    throw std::runtime_error(tokenCycleMessage(enumText(token.type())));
  }
}

TokenWalkGuard::~TokenWalkGuard() {
  tokensInProgress().erase(&token_);
}
