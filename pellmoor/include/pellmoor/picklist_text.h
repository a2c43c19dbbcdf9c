#pragma once

#include <string>
#include <utility>
#include <vector>

#include "pellmoor/filiaal.h"
#include "pellmoor/label_lookup.h"
#include "pellmoor/picklist_labels.h"

// The pick list of a shop: one markup text for the player's "xhtml" text
// flow, a heading with the shop and one paragraph per line to gather.
namespace FiliaalPicklist {

// The heading, then the lines of the gathering entries in order, the shop
// copies sorted, then the extra items of each customer entry in order.
std::string toPicklist(const Filiaal& filiaal, PicklistLabels& labels);
// One line of a gathering entry, without its paragraph element.
std::string formatPicklist(const Filiaal& filiaal, PicklistLabels& labels,
                           const VergaarInfo& entry);
std::string formatTovikWinkelExemplaar(const TovikWinkelExemplarenData& data);
std::vector<std::string> formatTovikExtraBonItems(const TovikExtraBonItemsData& data);
std::vector<std::string> formatBramwickExtraBonItems(const BramwickExtraBonItemsData& data);
// The label of a text (for a gathering entry its output text) for the shop.
std::string getPakbonLabel(const Filiaal& filiaal, const LabelLookup& labelLookup,
                           const std::string& text, const std::vector<std::string>& tokens);

// The keys of a pick-list text by which shops with equal packages are found:
// its lines without a quantity and its lines with one (such as "12x"), each
// in order. The heading is left out.
using PackageKeys = std::pair<std::vector<std::string>, std::vector<std::string>>;
PackageKeys filiaalEtiketHashes(const std::string& picklist);

}  // namespace FiliaalPicklist
