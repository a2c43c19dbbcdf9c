#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pellmoor/customer.h"

// The pick-list labels of every customer: match keys ("148x210,dzzb,digitaal")
// to short human labels, built-in tables first, then the operator's changes.
class LabelLookup {
 public:
  // Match key → label, in insertion order.
  using Table = std::vector<std::pair<std::string, std::string>>;

  LabelLookup() { clear(); }

  // Each customer's own modifiable copy of its built-in table, in the order
  // Generic, Tovik, Bramwick.
  void clear();

  // One member per customer, named by the member name, holding its table.
  nlohmann::ordered_json toJson() const;
  // clear, then every member's entries into the table of the customer its
  // name belongs to: an existing key keeps its place and takes the label, a
  // new key goes last. A member that is not an object of texts fails with
  // nlohmann::json::type_error.
  void fromJson(const nlohmann::ordered_json& map);

  // The label of `text` with the extra tokens for the shop number `name`;
  // without a usable match a form derived from the text.
  std::string getLabel(Customer customer, const std::vector<std::string>& tokens,
                       const std::string& name, const std::string& text) const;
  // The two halves of getLabel: the label of the best usable match, with
  // "{name}" still in it (nothing without one), and the label a shop gets
  // from that.
  std::optional<std::string> matchedLabel(Customer customer, const std::vector<std::string>& tokens,
                                          const std::string& text) const;
  static std::string labelFor(const std::optional<std::string>& matched, const std::string& name,
                              const std::string& text);

  Table& table(Customer customer);
  const Table& table(Customer customer) const;

  std::vector<std::pair<Customer, Table>> tables;
};
