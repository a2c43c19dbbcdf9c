// create_gstate's option list as the entries of an /ExtGState dictionary.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pdfengine {

struct GStateEntries {
  std::string pdf;  // "/ca 0.5 /op true …", ready to stand inside << >>
  std::optional<double> lineWidth;
};

// Reads the option list; an unknown key or a bad value is an error naming it.
GStateEntries readGStateOptions(std::string_view optlist);

}  // namespace pdfengine
