/*
 * Keeps preferences as one JSON object that is read whole for each access. KivPreferences forwards
 * to the store registered for the calling thread, and the store does the file work. A change reads
 * the object, sets one key and hands the new text to kivReplaceFileContent.
 */
#include "pkg_core_ui/kiv_preferences.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "pkg_core/kiv_paths.h"
#include "pkg_core_ui/kiv_file_replace.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// One per thread: a store registered in one thread is not seen by another.
thread_local std::shared_ptr<const KivPreferencesStore> registeredStore;

const KivPreferencesStore& requireStore() {
  if (!registeredStore) throw std::logic_error("No preferences store is registered.");
  return *registeredStore;
}

[[noreturn]] void unreadable(const fs::path& file, const std::string& reason) {
  throw std::runtime_error("The preferences file " + file.string() + " cannot be read: " + reason);
}

// The stored object; an empty one when there is no file yet.
Json readObject(const fs::path& file) {
  // The error code tells a file that is absent, which is fine, from one whose state cannot be
  // determined.
  std::error_code error;
  if (!fs::exists(file, error)) {
    if (error) unreadable(file, error.message());
    return Json::object();
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) unreadable(file, "read error");
  // With exceptions off, malformed text gives a discarded value, which is no object. Broken JSON,
  // an empty file and an array thus end in the same error.
  Json object = Json::parse(text.str(), nullptr, false);
  if (!object.is_object()) unreadable(file, "not a JSON object");
  return object;
}

}  // namespace

KivPreferencesStore::KivPreferencesStore(fs::path file) : file_(std::move(file)) {}

fs::path KivPreferencesStore::defaultFile() {
  return fs::path(KivPaths::instance().home().path()) / ".config" / "ferrowin" / "preferences.json";
}

std::optional<std::string> KivPreferencesStore::getString(const std::string& key) const {
  Json object = readObject(file_);
  auto found = object.find(key);
  // A value of another type, such as a number, reads as absent.
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

void KivPreferencesStore::setString(const std::string& key, const std::string& value) const {
  // Reading first keeps the other keys, and it throws before anything is written if the file is
  // unreadable.
  Json object = readObject(file_);
  object[key] = value;
  if (file_.has_parent_path()) fs::create_directories(file_.parent_path());
  // dump throws on text that is not valid UTF-8; it runs before the replacement starts, so the old
  // file stays.
  kivReplaceFileContent(file_, object.dump(2) + "\n",
                        fs::perms::owner_read | fs::perms::owner_write);
}

void KivPreferences::registerStore(std::shared_ptr<const KivPreferencesStore> store) {
  registeredStore = std::move(store);
}

void KivPreferences::set(const std::string& key, const std::string& value) {
  requireStore().setString(key, value);
}

std::optional<std::string> KivPreferences::getString(const std::string& key) {
  return requireStore().getString(key);
}
