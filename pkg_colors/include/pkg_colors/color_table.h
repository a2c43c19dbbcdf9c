#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <tsl/ordered_map.h>

#include "pkg_colors/color_entry.h"

// A named colour table: its entries in sort order and a map from display name
// to hex value, filled from the entries in list order when the table is made.
class ColorTable {
 public:
  // Hashes texts and views alike, so a name is looked up without a copy.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
      return std::hash<std::string_view>{}(text);
    }
  };
  using NameMap = tsl::ordered_map<std::string, std::string, NameHash, std::equal_to<>>;

  explicit ColorTable(std::vector<ColorEntry> colors);

  const std::vector<ColorEntry>& colors() const { return colors_; }
  std::vector<ColorEntry>& colors() { return colors_; }
  const NameMap& name2hex() const { return name2hex_; }

 private:
  std::vector<ColorEntry> colors_;
  NameMap name2hex_;
};
