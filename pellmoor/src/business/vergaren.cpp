/*
 * Keeps the list of shops of one project and the picking data that belongs to each. Entries come
 * from a sheet, from a stored JSON file or from another Vergaren, and go out again as JSON and as
 * a text report in the vergaren folder below the project root. The shop name is the key: the add
 * methods look it up through find and create nothing, so the shops must be in the list before data
 * is added to them. merge takes care of that itself.
 */
#include "pellmoor/vergaren.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "../text_parts.h"
#include "pkg_core_ui/kiv_file_replace.h"
#include "pkg_spreadsheet/verdeling_extension.h"

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

namespace {

// Mode 0644 for both written files: the owner may write, everybody else may read.
constexpr fs::perms kFilePermissions =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

// Binary mode keeps the bytes as they are, without newline translation. The error code in the
// exception is fixed, so it does not tell why the open failed.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw fs::filesystem_error("Cannot open file", file, std::make_error_code(std::errc::io_error));
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// Cuts the stem at its last underscore: "plan_week_12.xlsx" gives "plan_week_vergaarlijst.json". A
// stem without an underscore is kept whole, so "plan.xlsx" gives "plan_vergaarlijst.json".
std::string Vergaren::gatheringFileName(const fs::path& distributionFile) {
  const std::string stem = distributionFile.stem().string();
  const std::size_t last = stem.rfind('_');
  return (last == std::string::npos ? stem : stem.substr(0, last)) + "_vergaarlijst.json";
}

fs::path Vergaren::folder() const {
  return parameters.projectRoot / "vergaren";
}

// The result points into filialen itself and is null for an unknown name. Do not hold it across a
// change to the list.
Filiaal* Vergaren::find(const std::string& name) {
  const auto found = std::find_if(filialen.begin(), filialen.end(),
                                  [&](const Filiaal& filiaal) { return filiaal.name == name; });
  return found == filialen.end() ? nullptr : &*found;
}

void Vergaren::readSheet(const Sheet& sheet, int idColumn, int linkColumn, int descriptionColumn) {
  // The link column is optional and gives an empty link when it is negative; without the other two
  // columns nothing is read.
  if (idColumn < 0 || descriptionColumn < 0) return;
  for (int row = VerdelingExtension::findFirstDataRowIndex(sheet); row < sheet.getRowCount();
       ++row) {
    const std::string name = sheet.getCell(row, idColumn);
    // The first row with a name wins, and so does a shop that was in the list before this call.
    if (find(name) != nullptr) continue;
    filialen.push_back(Filiaal::fromProjectRoot(
        parameters.projectRoot, sheet.getCell(row, descriptionColumn),
        linkColumn < 0 ? std::string() : sheet.getCell(row, linkColumn), name));
  }
}

// An unknown name is ignored without a message, unlike in the add methods below.
void Vergaren::addVergaarInfo(const std::string& name, const VergaarInfo& entry) {
  if (Filiaal* filiaal = find(name)) filiaal->addInfo(entry);
}

void Vergaren::addTovikWinkelExemplaren(const std::string& name,
                                        const TovikWinkelExemplarenData& data,
                                        std::vector<std::string>* messages) {
  if (Filiaal* filiaal = find(name)) {
    filiaal->addTovikWinkelExemplarenData(data);
  } else if (messages != nullptr) {
    messages->push_back("Tovik winkel exemplaren: " + name + " not found");
  }
}

void Vergaren::addTovikExtraBonItems(const std::string& name, const TovikExtraBonItemsData& data,
                                     std::vector<std::string>* messages) {
  if (Filiaal* filiaal = find(name)) {
    filiaal->addTovikExtraBonItemsData(data);
  } else if (messages != nullptr) {
    messages->push_back("Tovik Extra bon items: " + name + " not found");
  }
}

void Vergaren::addBramwickExtraBonItems(const std::string& name,
                                        const BramwickExtraBonItemsData& data,
                                        std::vector<std::string>* messages) {
  if (Filiaal* filiaal = find(name)) {
    filiaal->addBramwickExtraBonItemsData(data);
  } else if (messages != nullptr) {
    messages->push_back("Bramwick extra bon items: " + name + " not found");
  }
}

void Vergaren::merge(const Vergaren& other, std::vector<std::string>* messages) {
  for (const Filiaal& shop : other.filialen) {
    // A new shop takes its description and link from the other list but the project root of this
    // one. A shop that is already here keeps its own description and link and just receives the
    // extra data.
    if (find(shop.name) == nullptr) {
      filialen.push_back(
          Filiaal::fromProjectRoot(parameters.projectRoot, shop.description, shop.link, shop.name));
    }
    for (const VergaarInfo& entry : shop.info()) addVergaarInfo(shop.name, entry);
    for (const auto& data : shop.tovikWinkelExemplaren()) {
      addTovikWinkelExemplaren(shop.name, data, messages);
    }
    for (const auto& data : shop.tovikExtraBonItems()) {
      addTovikExtraBonItems(shop.name, data, messages);
    }
    for (const auto& data : shop.bramwickExtraBonItems()) {
      addBramwickExtraBonItems(shop.name, data, messages);
    }
  }
}

// Appends to whatever filialen already holds, without comparing names. A file that does not exist
// leaves the list as it was.
void Vergaren::readJson(const std::string& fileName) {
  fs::create_directories(folder());
  const fs::path file = folder() / fileName;
  if (!fs::exists(file)) return;
  const json stored = json::parse(readFile(file));
  if (!stored.is_array()) {
    throw json::type_error::create(
        302, "type must be an array in " + file.string() + ", but is " + stored.type_name(),
        &stored);
  }
  for (const json& element : stored) {
    // Array elements that are not objects are skipped, while a top level that is no array throws
    // above.
    if (element.is_object()) filialen.push_back(Filiaal::fromJson(element));
  }
}

void Vergaren::writeJson(const std::string& fileName) const {
  fs::create_directories(folder());
  json array = json::array();
  for (const Filiaal& filiaal : filialen) array.push_back(filiaal.toJson());
  // The whole text is built before the file is touched, so a toJson that throws leaves the stored
  // file as it was.
  kivReplaceFileContent(folder() / fileName, array.dump(2), kFilePermissions);
}

void Vergaren::writeReport() const {
  fs::create_directories(folder());
  std::vector<std::string> blocks;
  for (const Filiaal& filiaal : filialen) blocks.push_back(filiaal.toReport());
  kivReplaceFileContent(folder() / "vergaarlijst.txt", TextParts::join(blocks, "\n"),
                        kFilePermissions);
}
