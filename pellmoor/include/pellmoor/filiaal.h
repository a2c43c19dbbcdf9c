#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "pellmoor/customer.h"
#include "pellmoor/customer_records.h"
#include "pellmoor/vergaar_info.h"

// One shop of a gathering with everything it receives.
class Filiaal {
 public:
  Filiaal(Customer customer, std::string link, std::string name, std::string description,
          bool colorize, bool filiaalSpecifiek = true);

  // A coloured shop of the customer that the project root's path names.
  static Filiaal fromProjectRoot(const std::filesystem::path& projectRoot,
                                 const std::string& description, const std::string& link,
                                 const std::string& name);
  // "link", "name" and "description" must be texts (else nlohmann::json
  // errors); a missing customer is the generic one, a missing "colorize" true.
  static Filiaal fromJson(const nlohmann::ordered_json& map);
  nlohmann::ordered_json toJson() const;

  Customer customer;
  std::string link;
  // The shop number, the key by which shops are found.
  std::string name;
  std::string description;
  bool colorize;
  // Set by the pick lists: false for a shop of the general package.
  bool filiaalSpecifiek;

  // A copy of the entries, safe to iterate while the shop changes.
  std::vector<VergaarInfo> info() const { return info_; }
  bool hasInfo() const { return !info_.empty(); }
  void addInfo(VergaarInfo entry) { info_.push_back(std::move(entry)); }

  const std::vector<TovikWinkelExemplarenData>& tovikWinkelExemplaren() const {
    return tovikWinkelExemplaren_;
  }
  const std::vector<TovikExtraBonItemsData>& tovikExtraBonItems() const {
    return tovikExtraBonItems_;
  }
  const std::vector<BramwickExtraBonItemsData>& bramwickExtraBonItems() const {
    return bramwickExtraBonItems_;
  }
  // Each appends unless an entry of equal text form is there.
  void addTovikWinkelExemplarenData(const TovikWinkelExemplarenData& data);
  void addTovikExtraBonItemsData(const TovikExtraBonItemsData& data);
  void addBramwickExtraBonItemsData(const BramwickExtraBonItemsData& data);

  // The shop's block of the gathering report: "name, description", then one
  // tab-indented line per entry, small formats first.
  std::string toReport() const;
  std::string toString() const;

 private:
  std::vector<VergaarInfo> info_;
  std::vector<TovikWinkelExemplarenData> tovikWinkelExemplaren_;
  std::vector<TovikExtraBonItemsData> tovikExtraBonItems_;
  std::vector<BramwickExtraBonItemsData> bramwickExtraBonItems_;
};

// The order of two report lines: lines without dimensions first, then by
// area, then by width, then by the text after the dimensions. Negative, zero
// or positive.
int compareReportEntries(const std::string& left, const std::string& right);
