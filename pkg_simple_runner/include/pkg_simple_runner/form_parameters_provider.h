#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "pkg_core/file_values.h"
#include "pkg_state_management/kiv_change_notifier.h"

// The base of an application's form parameters: what the operator entered,
// validated before a run and kept in a settings file in the project folder
// (the settings base file with the extension "gui"). The file holds one JSON
// object: "file" first, then the application's keys. Every "/<user>/" of
// the writing operator is stored as "/<username>/" and read back with the
// reading operator's name.
class FormParametersProvider : public KivChangeNotifier {
 public:
  // The operator is PlatformUtil::username().
  FormParametersProvider();
  // For another operator (none: no placeholder).
  explicit FormParametersProvider(std::optional<std::string> userName);

  // A version-4 UUID made at construction.
  const std::string& id() const { return id_; }
  // The settings base file; none until the application sets one.
  const std::shared_ptr<const File>& file() const { return file_; }

  // {"file": the base file's resolved path or null}; overrides add their
  // keys after calling this.
  virtual nlohmann::ordered_json toJson() const;
  // Takes "file" (a null or missing one gives none) and removes it from
  // `map`. Overrides read their own keys and call this before they change
  // anything, so that a map that fails to read changes nothing.
  virtual void fromJson(nlohmann::ordered_json& map);
  // Whether a run may start.
  virtual bool doValidate() = 0;

  // Stores another file object (the very one held changes nothing), reads
  // its settings file and notifies the listeners. A settings file that cannot
  // be read (no JSON object, or keys the parameters refuse) throws; the
  // parameters keep their file and everything else, nobody is notified.
  void setFile(std::shared_ptr<const File> file);

  // Writes the settings file when the parameters hold keys besides "file":
  // to a temporary file in the same folder, renamed over the old one.
  // Failures throw.
  void doWriteToGuiJson() const;

  // "FormParametersProvider(id: <id>, file: <resolved path or null>)".
  std::string toString() const;

 private:
  void readFromGuiJson();

  std::string id_;
  std::shared_ptr<const File> file_;
  std::optional<std::string> userName_;
};
