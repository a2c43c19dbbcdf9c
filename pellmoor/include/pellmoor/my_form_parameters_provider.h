#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "pellmoor/customer.h"
#include "pellmoor/customer_records.h"
#include "pellmoor/label_lookup.h"
#include "pellmoor/pellmoor_text.h"
#include "pellmoor/pellmoor_worker_parameters.h"
#include "pkg_core/file_values.h"
#include "pkg_simple_runner/form_parameters_provider.h"

// The application's form: the project root, the distribution lists found
// below it and the selection among them, the customers' spreadsheets with
// their parsed rows, the pick-list label tables and the dry-run flag. Files
// are shared objects: a newly made one is another file, even with the same
// path. Every change notifies the listeners. User-interface thread only.
class MyFormParametersProvider : public FormParametersProvider {
 public:
  using FilePtr = std::shared_ptr<const File>;

  MyFormParametersProvider();
  explicit MyFormParametersProvider(std::optional<std::string> userName);

  // The root; a newly chosen folder is another object, even with the same path.
  const std::shared_ptr<const Directory>& projectRoot() const { return projectRoot_; }
  const std::vector<FilePtr>& files() const { return files_; }
  const std::vector<FilePtr>& selected() const { return selected_; }
  const FilePtr& tovikWinkelExemplarenFile() const { return tovikWinkelExemplarenFile_; }
  const FilePtr& tovikExtraBonItemsFile() const { return tovikExtraBonItemsFile_; }
  const FilePtr& bramwickExtraBonItemsFile() const { return bramwickExtraBonItemsFile_; }
  const std::vector<TovikWinkelExemplarenData>& tovikWinkelExemplarenData() const {
    return tovikWinkelExemplarenData_;
  }
  const std::vector<TovikExtraBonItemsData>& tovikExtraBonItemsData() const {
    return tovikExtraBonItemsData_;
  }
  const std::vector<BramwickExtraBonItemsData>& bramwickExtraBonItemsData() const {
    return bramwickExtraBonItemsData_;
  }
  const LabelLookup& labelLookup() const { return labelLookup_; }
  bool dryRunPicklists() const { return dryRunPicklists_; }

  // Makes the folder the root (the very folder object already held changes
  // nothing): reads its settings file, empties the selection and lists the
  // distribution lists below it.
  void setProjectRoot(std::shared_ptr<const Directory> folder);

  // Generic without a root, else the customer named in the root's path.
  Customer getCustomer() const;

  // Order of distribution lists: production route, then the surface and the
  // width of the format in the name, then the rest of the name.
  static int compareFiles(const File& a, const File& b);
  // The lists below `folder`: plain .tsv files (any case) whose name ends in
  // "_verdeling", outside hidden folders, links not followed; unsorted.
  static std::vector<FilePtr> listDistributionLists(const Directory& folder);
  // "parent folder/name before its last _", every "_" shown as ", ".
  static std::string baseTag(const File& file);

  // The tag of a listed file; unique among the listed files: lists that
  // would share a tag are told apart by their folders below the root.
  std::string getTagFromFile(const File& file) const;
  // The listed file whose tag is the text after the first line break of
  // `text` (all of it without one). Throws std::invalid_argument when none.
  FilePtr getFileFromTag(const std::string& text) const;

  bool isSelected(const FilePtr& file) const;
  bool isNotSelected(const FilePtr& file) const { return !isSelected(file); }
  void doSelect(const FilePtr& file);
  void doUnselect(const FilePtr& file);
  void doToggleSelected(const FilePtr& file);

  // Each stores another file object (or none) and notifies.
  void setTovikWinkelExemplarenFile(FilePtr file);
  void setTovikExtraBonItemsFile(FilePtr file);
  void setBramwickExtraBonItemsFile(FilePtr file);
  void setTovikWinkelExemplarenData(std::vector<TovikWinkelExemplarenData> rows);
  void setTovikExtraBonItemsData(std::vector<TovikExtraBonItemsData> rows);
  void setBramwickExtraBonItemsData(std::vector<BramwickExtraBonItemsData> rows);
  void setDryRunPicklist(bool flag);

  // The label of a list's tile: its production's pick-list label. A list
  // that cannot be read gets its file name without the "_verdeling" ending.
  std::string getLabelFromFile(const FilePtr& file);
  const LabelLookup::Table& getLabelLookupTable() const;
  void setLabelLookupTable(LabelLookup::Table table);
  // Sets one entry of the current customer's table and forgets the file's
  // cached label.
  void setLabelLookupTableEntry(const FilePtr& file, const std::string& key,
                                const std::string& label);
  // Removes one entry of the current customer's table (the label of its key
  // then follows the built-in rules again) and forgets the file's label.
  void removeLabelLookupTableEntry(const FilePtr& file, const std::string& key);

  nlohmann::ordered_json toJson() const override;
  void fromJson(nlohmann::ordered_json& map) override;
  // A settings base file, a root and at least one selected list; the answer
  // is also stored in the form-valid flag of the window, when there is one.
  bool doValidate() override;

 private:
  // Lists the root's distribution lists into `files_` (sorted) and makes
  // their tags.
  void listFiles();
  void sortSelected();
  // Stores another file object (or none) and notifies; the same object
  // changes nothing.
  void replaceFile(FilePtr& field, FilePtr file);

  std::shared_ptr<const Directory> projectRoot_;
  std::vector<FilePtr> files_;
  // The tag of each member of `files_`, in the same order.
  std::vector<std::string> tags_;
  std::vector<FilePtr> selected_;
  std::vector<TovikWinkelExemplarenData> tovikWinkelExemplarenData_;
  std::vector<TovikExtraBonItemsData> tovikExtraBonItemsData_;
  std::vector<BramwickExtraBonItemsData> bramwickExtraBonItemsData_;
  std::map<FilePtr, std::vector<std::string>> labelCache_;
  LabelLookup labelLookup_;
  FilePtr tovikWinkelExemplarenFile_;
  FilePtr tovikExtraBonItemsFile_;
  FilePtr bramwickExtraBonItemsFile_;
  bool dryRunPicklists_ = false;
};

// The settings base file of a project root: "stacks " + the root's name in
// lower case + ".md" inside it.
File settingsBaseFileOf(const Directory& root);

// The job's parameters from the form: the runner's port and texts, the
// application texts of the form's language, and the form's lists (selected
// and not, in list order), customer, labels, rows and dry-run flag, and the
// customer's chosen spreadsheets that gave no rows. Notifies the form's
// listeners. Throws std::logic_error without a settings base
// file or root.
std::shared_ptr<PellmoorWorkerParameters> myWorkerParametersCallback(
    std::shared_ptr<const PellmoorText> pellmoorText, MyFormParametersProvider& formParameters,
    const WorkerParameters& runner);
