#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The platform's preferences store: text values under text keys, kept as one
// JSON object in a file that only the operator may read. Every access reads
// the file afresh; a change rewrites it whole (temporary file and rename).
class KivPreferencesStore {
 public:
  explicit KivPreferencesStore(std::filesystem::path file);

  // ".config/ferrowin/preferences.json" below the home folder.
  static std::filesystem::path defaultFile();

  const std::filesystem::path& file() const { return file_; }

  // None when the file or the key is absent. A file that is not a JSON
  // object, or cannot be read, throws std::runtime_error naming it.
  std::optional<std::string> getString(const std::string& key) const;
  // Stores the value under the key, creating the file and its folder when
  // needed. A file that cannot be read is left alone: the error is thrown.
  void setString(const std::string& key, const std::string& value) const;

 private:
  std::filesystem::path file_;
};

// Access to the preferences store registered with the platform.
class KivPreferences {
 public:
  // Registers the calling thread's store; none unregisters it.
  static void registerStore(std::shared_ptr<const KivPreferencesStore> store);

  // Both throw std::logic_error "No preferences store is registered." when
  // there is none.
  static void set(const std::string& key, const std::string& value);
  static std::optional<std::string> getString(const std::string& key);
};
