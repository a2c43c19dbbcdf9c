#pragma once

#include <string>
#include <utility>

// One row of a colour table: the colour as six hex digits (no "#"), the key
// by which the table is sorted and the display name by which it is looked up.
class ColorEntry {
 public:
  ColorEntry(std::string hex, std::string sortName, std::string colorName)
      : hex_(std::move(hex)), sortName_(std::move(sortName)), colorName_(std::move(colorName)) {}

  const std::string& hex() const { return hex_; }
  const std::string& sortName() const { return sortName_; }
  const std::string& colorName() const { return colorName_; }

  // Only the start-up normalisation of the colour tables rewrites the value.
  void setHex(std::string hex) { hex_ = std::move(hex); }

 private:
  std::string hex_;
  std::string sortName_;
  std::string colorName_;
};

// The shared sort order of the colour tables: the sort keys compared without
// regard to letter case, code unit by code unit, a prefix sorting first.
int compareColorEntries(const ColorEntry& a, const ColorEntry& b);
