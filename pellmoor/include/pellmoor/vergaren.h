#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pellmoor/filiaal.h"
#include "pellmoor/pellmoor_worker_parameters.h"
#include "pkg_spreadsheet/sheet.h"

// The gathering: the shops of one distribution list or of the whole project,
// with what each receives. Its files live in the project's "vergaren" folder.
class Vergaren {
 public:
  explicit Vergaren(const PellmoorWorkerParameters& parameters) : parameters(parameters) {}

  // The gathering file of a distribution list: its name without extension,
  // cut before the last "_", + "_vergaarlijst.json" (week12_verdeling.tsv
  // gives week12_vergaarlijst.json).
  static std::string gatheringFileName(const std::filesystem::path& distributionFile);
  // The project's "vergaren" folder.
  std::filesystem::path folder() const;

  bool isEmpty() const { return filialen.empty(); }

  // Adds the shops of a distribution list (column numbers, negative when
  // missing); the first row of a shop number wins.
  void readSheet(const Sheet& sheet, int idColumn, int linkColumn, int descriptionColumn);
  // Appends the entry to the shop of that name; nothing for an unknown shop.
  void addVergaarInfo(const std::string& name, const VergaarInfo& entry);
  // Add a customer entry to the shop of that name; an unknown shop gives a
  // "... not found" line in `messages` when one is given.
  void addTovikWinkelExemplaren(const std::string& name, const TovikWinkelExemplarenData& data,
                                std::vector<std::string>* messages = nullptr);
  void addTovikExtraBonItems(const std::string& name, const TovikExtraBonItemsData& data,
                             std::vector<std::string>* messages = nullptr);
  void addBramwickExtraBonItems(const std::string& name, const BramwickExtraBonItemsData& data,
                                std::vector<std::string>* messages = nullptr);
  // Adds the other gathering's shops (made for this project when missing)
  // and all their entries.
  void merge(const Vergaren& other, std::vector<std::string>* messages = nullptr);

  // Reads and writes a gathering file in the "vergaren" folder, which is
  // created when missing. Reading a file that does not exist adds nothing.
  void readJson(const std::string& fileName);
  void writeJson(const std::string& fileName) const;
  // Writes "vergaarlijst.txt".
  void writeReport() const;

  const PellmoorWorkerParameters& parameters;
  std::vector<Filiaal> filialen;

 private:
  Filiaal* find(const std::string& name);
};
