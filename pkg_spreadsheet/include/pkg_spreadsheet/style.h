#pragma once

#include <string>

// The look of one sheet cell. Cells read from workbooks carry the two colours of
// their cell format; every other cell has the default style.
struct Style {
  std::string align = "left";
  std::string fontColor = "FF000000";        // ARGB, eight hexadecimal digits
  std::string backgroundColor = "FFFFFFFF";  // as a rule ARGB; workbooks may leave other texts
  bool bold = false;
  bool italic = false;

  bool operator==(const Style&) const = default;
  std::string toString() const;
};
