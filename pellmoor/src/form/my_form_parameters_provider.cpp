/*
 * Holds the form's state: the project root, the distribution lists found below it, the selection,
 * the extra spreadsheets and the label tables. listFiles fills files_ and tags_ in step, so one
 * index serves both, and tiles are traced back to their list by tag. selected_ holds pointers out
 * of files_, so a new listing makes the old selection meaningless and its callers reset it. toJson
 * and fromJson save and restore the form, and myWorkerParametersCallback copies it into the
 * parameters of a job.
 */
#include "pellmoor/my_form_parameters_provider.h"

#include <algorithm>
#include <compare>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "pellmoor/filiaal.h"
#include "pellmoor/picklist_text.h"
#include "pkg_core/file_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/pdf_rect.h"
#include "pkg_core/print_file_enums.h"
#include "pkg_core/string_extension.h"
#include "pkg_core/utf16.h"
#include "pkg_simple_runner/runner_providers.h"
#include "pkg_spreadsheet/spreadsheet.h"
#include "pkg_spreadsheet/verdeling_extension.h"
#include "pkg_state_management/kiv_navigator_key.h"
#include "pkg_state_management/kiv_provider.h"

namespace fs = std::filesystem;

namespace {

// Matched with case against the name without its extension, while the extension is matched in any
// case: "a_verdeling.TSV" is listed, "a_Verdeling.tsv" is not.
const std::string kListEnding = "_verdeling";

bool isHiddenPath(const std::string& resolved) {
  return resolved.find("/.") != std::string::npos ||
         resolved.find("/__MACOSX") != std::string::npos;
}

int sign(std::strong_ordering order) {
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

std::string nameWithoutExtension(const File& file) {
  return FileExtension::getName(file, false);
}

nlohmann::ordered_json pathOrNull(const std::shared_ptr<const File>& file) {
  return file ? nlohmann::ordered_json(FileExtension::resolvedPath(*file)) : nullptr;
}

// A missing key and a null both mean no file. A value that is not a string makes get throw, which
// fromJson relies on to stop before it changes anything.
std::shared_ptr<const File> fileOrNone(const nlohmann::ordered_json& map, const char* key) {
  const auto found = map.find(key);
  if (found == map.end() || found->is_null()) return nullptr;
  return std::make_shared<const File>(found->get<std::string>());
}

// The folders between the root and the file, "/"-separated ("" directly in
// the root).
std::string foldersBelowRoot(const Directory& root, const File& file) {
  // lexically_relative works on the text of the paths without touching the disk: root "/data/proj"
  // and file "/data/proj/north/week1/a_verdeling.tsv" give "north/week1".
  const fs::path relative = fs::path(FileExtension::resolvedPath(file))
                                .lexically_relative(DirectoryExtension::resolvedPath(root))
                                .parent_path();
  return relative.generic_string();
}

}  // namespace

MyFormParametersProvider::MyFormParametersProvider() = default;

MyFormParametersProvider::MyFormParametersProvider(std::optional<std::string> userName)
    : FormParametersProvider(std::move(userName)) {}

// A root folder named "Spring" gets the settings file "stacks spring.md" inside it.
File settingsBaseFileOf(const Directory& root) {
  const std::string name =
      "stacks " + StringExtension::toLowerCase(DirectoryExtension::getName(root)) + ".md";
  return File((fs::path(root.path()) / name).string());
}

// The customer is worked out from the root's path on each call and not stored, so another root can
// also switch which label table is read and written.
Customer MyFormParametersProvider::getCustomer() const {
  if (!projectRoot_) return Customer::Generic;
  return CustomerExtension::fromPath(DirectoryExtension::resolvedPath(*projectRoot_));
}

void MyFormParametersProvider::setProjectRoot(std::shared_ptr<const Directory> folder) {
  // Compares pointers, so another Directory object for the same path does list the folder again.
  if (!folder || folder == projectRoot_) return;
  // Has to run before folder is moved from below.
  setFile(std::make_shared<const File>(settingsBaseFileOf(*folder)));
  projectRoot_ = std::move(folder);
  // The old pointers would match nothing in the new listing.
  selected_.clear();
  listFiles();
  notifyListeners();
}

std::vector<MyFormParametersProvider::FilePtr> MyFormParametersProvider::listDistributionLists(
    const Directory& folder) {
  std::vector<FilePtr> found;
  std::error_code error;
  fs::recursive_directory_iterator entries(folder.path(),
                                           fs::directory_options::skip_permission_denied, error);
  // A folder that cannot be opened counts as one without lists.
  if (error) return found;
  for (auto entry = entries; entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    // A failing step ends the walk, and the lists found so far are kept.
    if (error) break;
    const File file(entry->path().string());
    const std::string resolved = FileExtension::resolvedPath(file);
    // Looks at a link itself and not at its target, so a symbolic link to a list is no regular
    // file and is skipped.
    const fs::file_status status = entry->symlink_status(error);
    if (error) continue;
    if (isHiddenPath(resolved)) {
      // Nothing below a hidden folder is listed.
      if (fs::is_directory(status)) entry.disable_recursion_pending();
      continue;
    }
    if (!fs::is_regular_file(status)) continue;
    if (StringExtension::toLowerCase(FileExtension::getExtension(file)) != "tsv") continue;
    if (!nameWithoutExtension(file).ends_with(kListEnding)) continue;
    found.push_back(std::make_shared<const File>(file));
  }
  return found;
}

// Orders by production name, then surface, then width, then the rest of the file name. Of two
// formats with surface 600 the narrower comes first. The result is 0 for files that differ in none
// of these, such as the same name in two folders, so callers use a stable sort.
int MyFormParametersProvider::compareFiles(const File& a, const File& b) {
  const int production =
      MediaProduction::fromFile(a).name().compare(MediaProduction::fromFile(b).name());
  if (production != 0) return production < 0 ? -1 : 1;
  // A name without dimensions is ranked as "0x0".
  const std::string dimsA = FileExtension::getDimensions(a).value_or("0x0");
  const std::string dimsB = FileExtension::getDimensions(b).value_or("0x0");
  const PdfRect rectA = PdfRect::fromDimensions(dimsA);
  const PdfRect rectB = PdfRect::fromDimensions(dimsB);
  if (const int surface = sign(std::strong_order(rectA.surface(), rectB.surface())); surface != 0) {
    return surface;
  }
  if (const int width = sign(std::strong_order(rectA.width(), rectB.width())); width != 0) {
    return width;
  }
  // Takes the name after its dimensions, or the whole name when they do not occur in it. The
  // comparison goes by UTF-16 code units, which places characters beyond U+FFFF before those from
  // U+E000 to U+FFFF, unlike a comparison of UTF-8 bytes.
  const auto rest = [](const File& file, const std::string& dims) {
    const std::string name = FileExtension::getName(file);
    const auto at = name.find(dims);
    return toUtf16(at == std::string::npos ? name : name.substr(at + dims.size()));
  };
  return sign(rest(a, dimsA) <=> rest(b, dimsB));
}

// Joins the parent folder's name and the file name up to its last "_":
// "north/flyer_a4_verdeling.tsv" becomes "north/flyer, a4". Underscores in the folder's name are
// replaced as well.
std::string MyFormParametersProvider::baseTag(const File& file) {
  const std::string name = nameWithoutExtension(file);
  const auto cut = name.rfind('_');
  const std::string folder = DirectoryExtension::getName(FileExtension::parent(file));
  const std::string tag = folder + "/" + (cut == std::string::npos ? name : name.substr(0, cut));
  return StringExtension::replaceAll(tag, "_", ", ");
}

// Rebuilds files_, tags_ and labelCache_ together, because the cache is keyed by the pointers of
// the listing it came from. Each call makes new File objects, so callers have to clear or rebuild
// selected_. Without a root the three stay empty.
void MyFormParametersProvider::listFiles() {
  files_.clear();
  tags_.clear();
  labelCache_.clear();
  if (!projectRoot_) return;
  files_ = listDistributionLists(*projectRoot_);
  // Lists of equal rank (the same name in other folders) in path order, so
  // the tiles keep their places from one listing to the next.
  std::sort(files_.begin(), files_.end(),
            [](const FilePtr& a, const FilePtr& b) { return a->path() < b->path(); });
  std::stable_sort(files_.begin(), files_.end(),
                   [](const FilePtr& a, const FilePtr& b) { return compareFiles(*a, *b) < 0; });
  // Lists that would share a tag are told apart by their folders below the
  // root, so that a tile always acts on its own list.
  for (const FilePtr& file : files_) tags_.push_back(baseTag(*file));
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (std::count(tags_.begin(), tags_.end(), tags_[i]) < 2) continue;
    // A copy is needed, as the inner loop overwrites tags_[i] in its first round and still has to
    // find the other lists with the old tag.
    const std::string shared = tags_[i];
    for (std::size_t j = i; j < files_.size(); ++j) {
      if (tags_[j] != shared) continue;
      const std::string folders = foldersBelowRoot(*projectRoot_, *files_[j]);
      // The part up to the first "/" is the parent folder's name, with which folders already ends.
      // Two lists tagged "week1/flyer" become "north/week1/flyer" and "south/week1/flyer"; one
      // directly in the root keeps just "flyer".
      const std::string name = shared.substr(shared.find('/') + 1);
      tags_[j] = folders.empty() ? name : folders + "/" + name;
    }
  }
  // Whatever still repeats (names that only differ in "_" against ", ")
  // is numbered in list order.
  for (std::size_t i = 0; i < files_.size(); ++i) {
    int number = 1;
    for (std::size_t j = i + 1; j < files_.size(); ++j) {
      // Three tags "a/b" end as "a/b", "a/b (2)" and "a/b (3)": the first keeps its text and
      // number is raised before use.
      if (tags_[j] == tags_[i]) tags_[j] += " (" + intToText(++number) + ")";
    }
  }
}

// Compares the files themselves, not the pointers, so an equal File made elsewhere finds its tag
// too. A file outside the listing gets its plain base tag.
std::string MyFormParametersProvider::getTagFromFile(const File& file) const {
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (*files_[i] == file) return tags_[i];
  }
  return baseTag(file);
}

// Accepts a bare tag or a tile's text, a label line followed by the tag. The pointer returned is
// the listing's own, as isSelected needs. An unknown tag throws.
MyFormParametersProvider::FilePtr MyFormParametersProvider::getFileFromTag(
    const std::string& text) const {
  const auto lineBreak = text.find('\n');
  const std::string tag = lineBreak == std::string::npos ? text : text.substr(lineBreak + 1);
  for (std::size_t i = 0; i < files_.size(); ++i) {
    if (tags_[i] == tag) return files_[i];
  }
  throw std::invalid_argument("No distribution list has the tag '" + tag + "'.");
}

// Goes by pointer, not by path: a File made elsewhere for the same path does not count as
// selected.
bool MyFormParametersProvider::isSelected(const FilePtr& file) const {
  return std::find(selected_.begin(), selected_.end(), file) != selected_.end();
}

// Stable, so lists of equal rank stay in the order in which they were selected.
void MyFormParametersProvider::sortSelected() {
  std::stable_sort(selected_.begin(), selected_.end(),
                   [](const FilePtr& a, const FilePtr& b) { return compareFiles(*a, *b) < 0; });
}

void MyFormParametersProvider::doSelect(const FilePtr& file) {
  if (!isSelected(file)) selected_.push_back(file);
  sortSelected();
  notifyListeners();
}

void MyFormParametersProvider::doUnselect(const FilePtr& file) {
  std::erase(selected_, file);
  sortSelected();
  notifyListeners();
}

void MyFormParametersProvider::doToggleSelected(const FilePtr& file) {
  if (isSelected(file)) {
    std::erase(selected_, file);
  } else {
    selected_.push_back(file);
  }
  sortSelected();
  notifyListeners();
}

void MyFormParametersProvider::replaceFile(FilePtr& field, FilePtr file) {
  // Setting the same pointer again notifies nobody; another File object for the same path counts
  // as a change.
  if (file == field) return;
  field = std::move(file);
  notifyListeners();
}

void MyFormParametersProvider::setTovikWinkelExemplarenFile(FilePtr file) {
  replaceFile(tovikWinkelExemplarenFile_, std::move(file));
}

void MyFormParametersProvider::setTovikExtraBonItemsFile(FilePtr file) {
  replaceFile(tovikExtraBonItemsFile_, std::move(file));
}

void MyFormParametersProvider::setBramwickExtraBonItemsFile(FilePtr file) {
  replaceFile(bramwickExtraBonItemsFile_, std::move(file));
}

// Rows are kept apart from the file they belong to: setting one leaves the other as it is. A file
// whose rows are empty can end up among the job's unusedSpreadsheets.
void MyFormParametersProvider::setTovikWinkelExemplarenData(
    std::vector<TovikWinkelExemplarenData> rows) {
  tovikWinkelExemplarenData_ = std::move(rows);
  notifyListeners();
}

void MyFormParametersProvider::setTovikExtraBonItemsData(std::vector<TovikExtraBonItemsData> rows) {
  tovikExtraBonItemsData_ = std::move(rows);
  notifyListeners();
}

void MyFormParametersProvider::setBramwickExtraBonItemsData(
    std::vector<BramwickExtraBonItemsData> rows) {
  bramwickExtraBonItemsData_ = std::move(rows);
  notifyListeners();
}

// toJson adds no key for this flag, and fromJson sets it back to false.
void MyFormParametersProvider::setDryRunPicklist(bool flag) {
  dryRunPicklists_ = flag;
  notifyListeners();
}

// Gives the label shown for a list. The spreadsheet is read on the first request; later ones are
// answered from labelCache_ until listFiles or a change of the list's label entry drops it.
std::string MyFormParametersProvider::getLabelFromFile(const FilePtr& file) {
  if (const auto cached = labelCache_.find(file); cached != labelCache_.end()) {
    return cached->second.empty() ? "???" : cached->second.front();
  }
  std::string label;
  try {
    // Besides the customer the shop holds fixed values, and no extra tokens are passed, so the
    // label is the one for the production by itself.
    const Filiaal shop(getCustomer(), "", "000000", "description", true, false);
    Spreadsheet spreadsheet(file->path());
    spreadsheet.readSync();
    const std::string production =
        VerdelingExtension::getMediaProductionString(spreadsheet.getFirstSheet());
    label = FiliaalPicklist::getPakbonLabel(shop, labelLookup_, production, {});
  } catch (const std::exception&) {
    // A list that cannot be read still gets a tile; the job reports why it
    // cannot be read when it is run.
    label = nameWithoutExtension(*file);
    // "flyer_a4_verdeling" is shown as "flyer_a4".
    if (label.ends_with(kListEnding)) label.resize(label.size() - kListEnding.size());
  }
  // The fallback name is cached too, so an unreadable list is not opened again for each request.
  labelCache_[file] = {label};
  return label;
}

const LabelLookup::Table& MyFormParametersProvider::getLabelLookupTable() const {
  return labelLookup_.table(getCustomer());
}

void MyFormParametersProvider::setLabelLookupTable(LabelLookup::Table table) {
  labelLookup_.table(getCustomer()) = std::move(table);
  notifyListeners();
}

// The file serves just to drop its cached label; the entry itself belongs to the customer's table.
// A known key keeps its place in the table and a new one goes to the end.
void MyFormParametersProvider::setLabelLookupTableEntry(const FilePtr& file, const std::string& key,
                                                        const std::string& label) {
  labelCache_.erase(file);
  LabelLookup::Table& table = labelLookup_.table(getCustomer());
  const auto entry =
      std::find_if(table.begin(), table.end(), [&](const auto& pair) { return pair.first == key; });
  if (entry != table.end()) {
    entry->second = label;
  } else {
    table.emplace_back(key, label);
  }
  notifyListeners();
}

void MyFormParametersProvider::removeLabelLookupTableEntry(const FilePtr& file,
                                                           const std::string& key) {
  labelCache_.erase(file);
  std::erase_if(labelLookup_.table(getCustomer()),
                [&](const auto& pair) { return pair.first == key; });
  notifyListeners();
}

nlohmann::ordered_json MyFormParametersProvider::toJson() const {
  nlohmann::ordered_json map = FormParametersProvider::toJson();
  map["projectRoot"] = projectRoot_
                           ? nlohmann::ordered_json(DirectoryExtension::resolvedPath(*projectRoot_))
                           : nullptr;
  nlohmann::ordered_json selected = nlohmann::ordered_json::array();
  // The selection is saved as tags, which fromJson looks up again in a new listing of the root.
  for (const FilePtr& file : selected_) selected.push_back(getTagFromFile(*file));
  map["selected"] = selected;
  map["tovikWinkelExemplaren"] = pathOrNull(tovikWinkelExemplarenFile_);
  map["tovikExtraBonItems"] = pathOrNull(tovikExtraBonItemsFile_);
  map["bramwickExtraBonItems"] = pathOrNull(bramwickExtraBonItemsFile_);
  const std::string customer(enumName(getCustomer()));
  nlohmann::ordered_json labels = labelLookup_.toJson();
  nlohmann::ordered_json current = nlohmann::ordered_json::object();
  // Just the current customer's labels are saved; without them "labelLookup" is an empty object.
  if (labels.contains(customer)) current[customer] = labels[customer];
  map["labelLookup"] = current;
  return map;
}

void MyFormParametersProvider::fromJson(nlohmann::ordered_json& map) {
  // Everything is read before anything changes: a settings file with a
  // value of the wrong kind leaves the form wholly as it was.
  const auto root = map.find("projectRoot");
  std::shared_ptr<const Directory> projectRoot =
      root == map.end() || root->is_null()
          ? nullptr
          : std::make_shared<const Directory>(root->get<std::string>());
  FilePtr tovikWinkelExemplaren = fileOrNone(map, "tovikWinkelExemplaren");
  FilePtr tovikExtraBonItems = fileOrNone(map, "tovikExtraBonItems");
  FilePtr bramwickExtraBonItems = fileOrNone(map, "bramwickExtraBonItems");
  // Filled as a local first, so a throw while reading leaves labelLookup_ untouched.
  LabelLookup labelLookup;
  const auto labels = map.find("labelLookup");
  labelLookup.fromJson(labels == map.end() || labels->is_null() ? nlohmann::ordered_json::object()
                                                                : *labels);
  // Runs while this class's own members are still unchanged, so they also survive a throw from the
  // base class.
  FormParametersProvider::fromJson(map);

  // Has to be set before listFiles, which searches below it.
  projectRoot_ = std::move(projectRoot);
  // The lists in the same order as a chosen root lists them.
  listFiles();
  selected_.clear();
  const auto tags = map.find("selected");
  if (tags != map.end() && tags->is_array()) {
    // Walking the files and not the saved tags puts the selection in list order and drops tags
    // that no longer have a list. Tags that are not strings match nothing.
    for (std::size_t i = 0; i < files_.size(); ++i) {
      if (std::find(tags->begin(), tags->end(), tags_[i]) != tags->end()) {
        selected_.push_back(files_[i]);
      }
    }
  }
  tovikWinkelExemplarenFile_ = std::move(tovikWinkelExemplaren);
  tovikExtraBonItemsFile_ = std::move(tovikExtraBonItems);
  bramwickExtraBonItemsFile_ = std::move(bramwickExtraBonItems);
  // Replaces the tables of every customer, so labels missing from the settings are gone. Cached
  // labels were already dropped by listFiles above.
  labelLookup_ = std::move(labelLookup);
  dryRunPicklists_ = false;
}

// Valid means a settings file, a root, at least one list found and at least one selected. Without
// a current context or flag provider the outcome is just returned.
bool MyFormParametersProvider::doValidate() {
  const bool valid =
      file() != nullptr && projectRoot_ != nullptr && !files_.empty() && !selected_.empty();
  // The start button follows the flag of the window's screen tree.
  if (KivBuildContext* context = navigatorKey().currentContext()) {
    if (auto* flag = KivProvider<MyFormIsValidProvider>::maybeOf(*context)) flag->setIsValid(valid);
  }
  return valid;
}

// Copies the form's values into a new parameters object, so later changes to the form do not reach
// a job already prepared. Lists are passed as paths, split into selected and unselected. It throws
// when the root or the settings file is missing.
std::shared_ptr<PellmoorWorkerParameters> myWorkerParametersCallback(
    std::shared_ptr<const PellmoorText> pellmoorText, MyFormParametersProvider& formParameters,
    const WorkerParameters& runner) {
  if (!formParameters.file() || !formParameters.projectRoot()) {
    throw std::logic_error("A job needs a project root and its settings file.");
  }
  auto parameters = std::make_shared<PellmoorWorkerParameters>(runner.sendPort, runner.text,
                                                               std::move(pellmoorText));
  parameters->projectRoot = formParameters.projectRoot()->path();
  for (const auto& file : formParameters.files()) {
    (formParameters.isSelected(file) ? parameters->selected : parameters->unselected)
        .emplace_back(file->path());
  }
  // The paths no longer carry their place in the listing, so both groups are ordered by the same
  // comparison as the form.
  const auto byListOrder = [](const fs::path& a, const fs::path& b) {
    return MyFormParametersProvider::compareFiles(File(a.string()), File(b.string())) < 0;
  };
  std::stable_sort(parameters->selected.begin(), parameters->selected.end(), byListOrder);
  std::stable_sort(parameters->unselected.begin(), parameters->unselected.end(), byListOrder);
  parameters->customer = formParameters.getCustomer();
  parameters->labelLookup = formParameters.labelLookup();
  parameters->tovikWinkelExemplarenData = formParameters.tovikWinkelExemplarenData();
  parameters->tovikExtraBonItemsData = formParameters.tovikExtraBonItemsData();
  parameters->bramwickExtraBonItemsData = formParameters.bramwickExtraBonItemsData();
  // Notes a spreadsheet that was chosen but gave no rows. The branches below check just the files
  // that belong to the current customer; for other customers nothing is noted.
  const auto unusedWhenEmpty = [&](const MyFormParametersProvider::FilePtr& file, bool empty) {
    if (file && empty) parameters->unusedSpreadsheets.emplace_back(file->path());
  };
  if (parameters->customer == Customer::Tovik) {
    unusedWhenEmpty(formParameters.tovikWinkelExemplarenFile(),
                    parameters->tovikWinkelExemplarenData.empty());
    unusedWhenEmpty(formParameters.tovikExtraBonItemsFile(),
                    parameters->tovikExtraBonItemsData.empty());
  } else if (parameters->customer == Customer::Bramwick) {
    unusedWhenEmpty(formParameters.bramwickExtraBonItemsFile(),
                    parameters->bramwickExtraBonItemsData.empty());
  }
  parameters->dryRunPicklists = formParameters.dryRunPicklists();
  formParameters.notifyListeners();
  return parameters;
}
