#pragma once

#include "pkg_pdflib_interfaces/token_type_set.h"

// The kinds of children that a token of the given kind accepts.
const TokenTypeSet& allowedChildrenOf(TokenType type);
