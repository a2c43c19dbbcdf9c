/*
 * Stops a builder, stacker or target at a broken precondition, so that the code after a check can
 * rely on it.
 */
#pragma once

#include <string>
#include <vector>

#include "pkg_stacker/stacker_exception.h"

// Checks that raise StackerException with the given message.
namespace Validate {

inline void isTrue(bool flag, const std::string& message) {
  if (!flag) throw StackerException(message);
}

inline void isFalse(bool flag, const std::string& message) {
  if (flag) throw StackerException(message);
}

// Takes whatever tests as false when empty, such as raw pointers, shared pointers and
// std::function.
template <typename T>
void notNull(const T& value, const std::string& message) {
  if (!value) throw StackerException(message);
}

template <typename T>
void notEmpty(const std::vector<T>& list, const std::string& message) {
  if (list.empty()) throw StackerException(message);
}

void notBlank(const std::string& text, const std::string& message);

}  // namespace Validate
