#pragma once

#include "pkg_pdflib_interfaces/i_token_factory.h"

// The kind named by a token map's "type". Fails with a ScriptTypeError when
// the map is no map or "type" is missing or not a text, and with
// std::invalid_argument naming the value when it names no kind (letter case
// counts: "CDATA", "Page").
TokenType tokenTypeOfMap(const ScriptJson& map);

// Reads token maps into data-form tokens, children included (while it is the
// installed factory).
class DataTokenFactory : public ITokenFactory {
 public:
  TokenPtr fromJson(const ScriptJson& map) override;
};
