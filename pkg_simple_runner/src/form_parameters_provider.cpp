/*
 * Ties a set of form parameters to a chosen file and keeps them in a JSON settings file beside it,
 * with the extension "gui". Choosing a file loads its settings and then notifies the listeners;
 * writing goes the other way through toJson. The user's name in paths is swapped for a placeholder
 * on writing and back on reading, so one settings file can serve different users.
 */
#include "pkg_simple_runner/form_parameters_provider.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "pkg_core/file_extension.h"
#include "pkg_core/kiv_uuid_factory.h"
#include "pkg_core_ui/kiv_file_replace.h"
#include "pkg_core_ui/platform_util.h"

namespace fs = std::filesystem;

namespace {

const char* const kPlaceholder = "/<username>/";

// Continues after each match, so inserted text is never searched again. `from` must not be empty,
// or the loop would not advance.
std::string replaceAll(const std::string& text, const std::string& from, const std::string& to) {
  std::string result;
  std::size_t start = 0;
  while (true) {
    const auto found = text.find(from, start);
    if (found == std::string::npos) return result + text.substr(start);
    result += text.substr(start, found - start) + to;
    start = found + from.size();
  }
}

File settingsFileOf(const File& baseFile) {
  return FileExtension::changeExtension(baseFile, "gui");
}

}  // namespace

FormParametersProvider::FormParametersProvider()
    : FormParametersProvider(PlatformUtil::username()) {}

FormParametersProvider::FormParametersProvider(std::optional<std::string> userName)
    : id_(KivUuidFactory::instance().v4()), userName_(std::move(userName)) {
  // An empty name would turn the search text into "//" and replace every double slash on writing.
  if (userName_ && userName_->empty()) userName_.reset();
}

nlohmann::ordered_json FormParametersProvider::toJson() const {
  nlohmann::ordered_json map = nlohmann::ordered_json::object();
  map["file"] = file_ ? nlohmann::ordered_json(FileExtension::resolvedPath(*file_)) : nullptr;
  return map;
}

void FormParametersProvider::fromJson(nlohmann::ordered_json& map) {
  const auto found = map.find("file");
  if (found != map.end() && !found->is_null()) {
    file_ = std::make_shared<const File>(found->get<std::string>());
  } else {
    file_.reset();
  }
  // Removes the key it has consumed, leaving the other settings in the caller's map.
  map.erase("file");
}

void FormParametersProvider::setFile(std::shared_ptr<const File> file) {
  // Compares pointers, not paths: another File object for the same path loads the settings again.
  if (file == file_) return;
  // A settings file that cannot be read leaves the parameters on the file
  // they had, so no later write goes to the other one.
  std::shared_ptr<const File> previous = std::exchange(file_, std::move(file));
  try {
    readFromGuiJson();
  } catch (...) {
    file_ = std::move(previous);
    throw;
  }
  notifyListeners();
}

void FormParametersProvider::readFromGuiJson() {
  if (!file_) return;
  const fs::path settingsFile = settingsFileOf(*file_).path();
  // A file without settings is normal and leaves the present values as they are.
  if (!fs::exists(settingsFile)) return;
  std::ifstream input(settingsFile, std::ios::binary);
  if (!input) {
    throw fs::filesystem_error("Cannot read file", settingsFile,
                               std::make_error_code(std::errc::io_error));
  }
  std::ostringstream content;
  content << input.rdbuf();
  std::string text = content.str();
  if (userName_) text = replaceAll(text, kPlaceholder, "/" + *userName_ + "/");
  nlohmann::ordered_json map = nlohmann::ordered_json::parse(text);
  if (!map.is_object()) {
    throw std::invalid_argument("The settings file " + settingsFile.string() +
                                " does not hold a JSON object.");
  }
  // The path stored in the file never moves later writes elsewhere.
  const std::shared_ptr<const File> chosen = file_;
  fromJson(map);
  file_ = chosen;
}

void FormParametersProvider::doWriteToGuiJson() const {
  if (!file_) return;
  const fs::path settingsFile = settingsFileOf(*file_).path();
  const nlohmann::ordered_json map = toJson();
  // toJson puts in "file" even when it is null, so a single key means there are no settings worth
  // writing.
  if (map.size() <= 1) return;
  std::string text = map.dump(2);
  // For user "user1", "/home/user1/a.xlsx" is stored as "/home/<username>/a.xlsx".
  if (userName_) text = replaceAll(text, "/" + *userName_ + "/", kPlaceholder);
  if (settingsFile.has_parent_path()) fs::create_directories(settingsFile.parent_path());
  kivReplaceFileContent(settingsFile, text,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
}

std::string FormParametersProvider::toString() const {
  return "FormParametersProvider(id: " + id_ +
         ", file: " + (file_ ? FileExtension::resolvedPath(*file_) : std::string("null")) + ")";
}
