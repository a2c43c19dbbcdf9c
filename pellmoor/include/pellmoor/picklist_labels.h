#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "pellmoor/filiaal.h"
#include "pellmoor/label_lookup.h"

// The labels of the pick lists of one run. Every shop's list names the same
// products, so each product's label is matched against the label tables
// once; the tables must not change while this object is in use.
class PicklistLabels {
 public:
  explicit PicklistLabels(const LabelLookup& lookup) : lookup_(lookup) {}

  // What LabelLookup::getLabel answers for the shop's customer and number.
  std::string label(const Filiaal& filiaal, const std::string& text,
                    const std::vector<std::string>& tokens);

 private:
  using Key = std::tuple<Customer, std::string, std::vector<std::string>>;

  const LabelLookup& lookup_;
  std::map<Key, std::optional<std::string>> matched_;
};
