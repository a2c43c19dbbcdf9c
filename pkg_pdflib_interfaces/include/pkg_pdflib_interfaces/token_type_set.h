#pragma once

#include <bitset>
#include <initializer_list>
#include <vector>

#include "pkg_pdflib_enums/token_type.h"

// A fixed set of token kinds, such as the kinds a token accepts as children.
class TokenTypeSet {
 public:
  constexpr TokenTypeSet() = default;
  TokenTypeSet(std::initializer_list<TokenType> types) {
    for (TokenType type : types) bits_.set(enumIndex(type));
  }

  bool contains(TokenType type) const { return bits_.test(enumIndex(type)); }
  std::size_t size() const { return bits_.count(); }
  bool empty() const { return bits_.none(); }

  TokenTypeSet without(std::initializer_list<TokenType> types) const {
    TokenTypeSet result = *this;
    for (TokenType type : types) result.bits_.reset(enumIndex(type));
    return result;
  }

  // The members in the order of TokenType.
  std::vector<TokenType> members() const {
    std::vector<TokenType> result;
    for (TokenType type : enumValues<TokenType>()) {
      if (contains(type)) result.push_back(type);
    }
    return result;
  }

  friend bool operator==(const TokenTypeSet&, const TokenTypeSet&) = default;

 private:
  std::bitset<enumCount<TokenType>()> bits_;
};
