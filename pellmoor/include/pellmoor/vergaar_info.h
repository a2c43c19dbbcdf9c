#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// One gathering entry of a shop: a printed product or stack it receives.
struct VergaarInfo {
  // The distribution list's output text (as a rule the output folder's name).
  std::string info;
  // The stack's row key (digital) or the print file's name (offset, large format).
  std::string filename;
  // "Algemeen pakket", "Filiaal specifiek", a file name or the "@optimized" cell.
  std::string aanduiding;
  // The copy count followed by "x" for offset and large format; empty for digital stacks.
  std::string verdubbeling;
  // Extra tokens for the label lookup: the parts of the file names.
  std::vector<std::string> extra;

  // Missing or null texts are empty; "extra" is split at every "_".
  static VergaarInfo fromJson(const nlohmann::ordered_json& map);
  // "extra" is stored as its tokens joined with "_".
  nlohmann::ordered_json toJson() const;
  // info, filename, aanduiding and verdubbeling joined with ", ".
  std::string toString() const;
};
