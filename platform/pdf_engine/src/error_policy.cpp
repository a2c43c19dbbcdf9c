/*
 * Only validates: an absent option passes, a known word has no further effect here, and any other
 * word throws before the caller goes on.
 */
#include "error_policy.h"

#include "engine_error.h"

namespace pdfengine {

void checkErrorPolicy(const OptionList& options) {
  if (!options.has("errorpolicy")) return;
  const std::string policy = options.keyword("errorpolicy", "exception");
  if (policy != "return" && policy != "exception" && policy != "legacy")
    throw EngineError(kErrOptionValue,
                      "Option 'errorpolicy' has the unknown keyword '" + policy + "'");
}

}  // namespace pdfengine
