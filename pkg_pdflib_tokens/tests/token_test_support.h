#pragma once

#include <string>
#include <vector>

#include "pkg_pdflib_tokens/data_token_factory.h"
#include "pkg_pdflib_tokens/script_tokens.h"
#include "pkg_pdflib_tokens/token_validation.h"

// Reads a token map through the data-form factory installed for the read.
inline TokenPtr readMap(const ScriptJson& map) {
  DataTokenFactory factory;
  TokenFactoryScope scope(factory);
  return factory.fromJson(map);
}

inline TokenPtr readText(const std::string& jsonText) {
  return readMap(ScriptJson::parse(jsonText));
}

inline std::vector<std::string> keysOf(const ScriptJson& map) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : map.items()) keys.push_back(key);
  return keys;
}

// The message of the exception of type E that `call` throws; fails the test
// when it throws none.
template <class E, class Call>
std::string failureOf(Call&& call) {
  try {
    call();
  } catch (const E& error) {
    return error.what();
  }
  ADD_FAILURE() << "no failure";
  return {};
}
