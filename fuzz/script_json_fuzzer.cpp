// Document scripts in their JSON form: read into tokens, validated, written
// and read again. Writing what was read must be stable: the second writing
// equals the first.

#include <cstdlib>
#include <exception>

#include "fuzz_support.h"
#include "pkg_pdflib_tokens/data_token_factory.h"
#include "pkg_pdflib_tokens/token_validation.h"

namespace {

TokenPtr read(const ScriptJson& map) {
  DataTokenFactory factory;
  TokenFactoryScope scope(factory);
  return factory.fromJson(map);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ScriptJson input = ScriptJson::parse(data, data + size, nullptr, false);
  if (input.is_discarded()) return 0;
  std::string written;
  try {
    const TokenPtr token = read(input);
    try {
      TokenValidation::validate(*token, token->children);
    } catch (const std::exception&) {
      // an invalid tree is reported, and it is still written as read
    }
    written = token->toJson().dump();
  } catch (const std::exception&) {
    return 0;  // a map that is no token fails with a message
  }
  const TokenPtr again = read(ScriptJson::parse(written));
  if (again->toJson().dump() != written) std::abort();
  return 0;
}
