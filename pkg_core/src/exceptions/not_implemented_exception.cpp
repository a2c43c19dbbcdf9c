/*
 * Builds the exception's full text at construction, with "null" for an absent message.
 */
#include "pkg_core/not_implemented_exception.h"

#include <utility>

NotImplementedException::NotImplementedException(std::optional<std::string> message)
    : message_(std::move(message)),
      text_("NotImplementedException: message=" + message_.value_or("null")) {}
