#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pellmoor/filiaal.h"
#include "pellmoor/pellmoor_worker_parameters.h"

class Vergaren;

// One line of the carrier's address list. Lines come in two layouts of
// ";"-separated fields without quoting: 20 fields (format 1), or 18 fields
// (format 2) that lack fields 7 and 11 of the longer layout. A line is
// written back exactly as it was read, with all of its fields.
class DpdAdres {
 public:
  // 20 fields or more: format 1; 18 or 19: format 2 of the first 18 fields.
  // A line of fewer than 18 fields fails with std::out_of_range.
  static DpdAdres fromLine(const std::string& line);

  // Field 1 to 20 of the 20-field layout.
  const std::string& field(int number) const { return fields_.at(number - 1); }
  // Field 3: the shop number.
  const std::string& shopNumber() const { return field(3); }
  int format() const { return format_; }
  // The written line: the line as read.
  const std::string& toString() const { return line_; }

  bool isFiliaalSpecifiek = true;

 private:
  std::string line_;
  std::array<std::string, 20> fields_;
  int format_ = 1;
};

// The carrier's address list of a project ("*_adressen.csv" in the project
// folder): filtered against the gathering, sorted into pick-list order and
// rewritten, with a backup of the list as first delivered and, for the
// customers with general packages, the list split into general and
// shop-specific packages. A list the operator puts in place of the one the
// job left replaces the backup; the earlier backup is kept under a dated name.
class DpdVerzendlijst {
 public:
  explicit DpdVerzendlijst(const PellmoorWorkerParameters& parameters) : parameters(parameters) {}

  // Finds the address file and reads its "_unsorted" backup when the file is
  // still the one the job last left; otherwise reads the file itself, which
  // then becomes the backup (an earlier backup is renamed with the date and
  // time added, "_unsorted_2027-03-05_140709"). No file: the
  // list stays empty. More than one file fails with "More than one DPD
  // adressen file found: " and their paths. A file that is not UTF-8 is read
  // as Latin-1 and written back in it.
  void read();
  // Moves the addresses of shops without gathering entries, then those of
  // shops that are not in the gathering, to `removed`.
  void removeWhenEmpty(const Vergaren& vergaren);
  // Puts the first address of each shop in the order of `shopOrder`, taking
  // its general-package flag; all other addresses follow in their order.
  void sort(const std::vector<Filiaal>& shopOrder);
  // Rewrites the address file (nothing when no address is left), remembering
  // its fingerprint in a hidden file beside it, and, for the customers with
  // general packages, the "_filiaalSpecifiek" and "_algemeen" lists beside it.
  void write() const;
  // One warning per removed address ("No request: : " + shop number + ", "
  // + field 2), then a "." line when there was any.
  void reportRemoved() const;

  const PellmoorWorkerParameters& parameters;
  std::vector<DpdAdres> adressen;
  std::vector<DpdAdres> removed;

 private:
  // The text in the list's own encoding.
  std::string encoded(const std::string& text) const;
  void writeText(const std::filesystem::path& file, const std::string& text) const;

  std::string header_;
  std::optional<std::filesystem::path> file_;
  // The fingerprint of the address file as read.
  std::string fingerprint_;
  bool latin1_ = false;
};
