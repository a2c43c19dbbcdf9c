// The per-call `errorpolicy` option of the loading functions.
#pragma once

#include "option_list.h"

namespace pdfengine {

// Checks the value of `errorpolicy` when present: "return", "exception" or
// "legacy". The C functions answer -1 and record the error under every
// policy; raising it is the binding's business.
void checkErrorPolicy(const OptionList& options);

}  // namespace pdfengine
