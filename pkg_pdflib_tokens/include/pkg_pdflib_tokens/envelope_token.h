#pragma once

#include <optional>
#include <string>

#include "pkg_pdflib_tokens/token_base.h"

// A token with no fields of its own: its kind, an optional comment and its
// children.
template <class Self, TokenType kType>
class EnvelopeToken : public TokenBase<Self, kType> {
 public:
  EnvelopeToken() = default;
  explicit EnvelopeToken(TokenList children, std::optional<std::string> comment = std::nullopt)
      : TokenBase<Self, kType>(std::move(children)), comment(std::move(comment)) {}

  std::optional<std::string> comment;

  static const TokenFields<Self>& fields() {
    using Comment = std::optional<std::string> Self::*;
    static const TokenFields<Self> table{{"comment", static_cast<Comment>(&Self::comment)}};
    return table;
  }
};
