#pragma once

#include <optional>

#include "pkg_pdflib_interfaces/script_value.h"

// A token with an origin-and-size box that takes a Border child; the border is
// drawn inside the box's width and height.
class ITokenWithBorder {
 public:
  virtual ~ITokenWithBorder() = default;
  virtual const std::optional<ScriptValue>& frameWidth() const = 0;
  virtual const std::optional<ScriptValue>& frameHeight() const = 0;
};
