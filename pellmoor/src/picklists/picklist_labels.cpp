/*
 * Remembers the match per customer, text and tokens, a failed one included; the shop's name is
 * left out of the key because labelFor applies it afterwards.
 */
#include "pellmoor/picklist_labels.h"

std::string PicklistLabels::label(const Filiaal& filiaal, const std::string& text,
                                  const std::vector<std::string>& tokens) {
  Key key{filiaal.customer, text, tokens};
  auto found = matched_.find(key);
  if (found == matched_.end()) {
    std::optional<std::string> matched = lookup_.matchedLabel(filiaal.customer, tokens, text);
    found = matched_.emplace(std::move(key), std::move(matched)).first;
  }
  return LabelLookup::labelFor(found->second, filiaal.name, text);
}
