#pragma once

#include <string>
#include <utility>

// The four texts that identify a build.
class KivBuildVersion {
 public:
  KivBuildVersion(std::string packageName, std::string build, std::string revision,
                  std::string version)
      : packageName_(std::move(packageName)),
        build_(std::move(build)),
        revision_(std::move(revision)),
        version_(std::move(version)) {}

  // The record that stands in where none is provided.
  static KivBuildVersion defaultRecord() {
    return KivBuildVersion("unknown", "Build 1970-01-01 - 00:00:00", "Revision 0", "Version 0.0.0");
  }

  const std::string& packageName() const { return packageName_; }
  // "Build 2026-09-29 - 01:16:27"
  const std::string& build() const { return build_; }
  // "Revision 42"
  const std::string& revision() const { return revision_; }
  // "Version 1.2.3"
  const std::string& version() const { return version_; }

  // The year of the build text: its second blank-separated word up to the
  // first "-" ("2026" of "Build 2026-09-29 - 01:16:27"); empty when the text
  // has no second word.
  std::string buildYear() const;

  friend bool operator==(const KivBuildVersion&, const KivBuildVersion&) = default;

 private:
  std::string packageName_;
  std::string build_;
  std::string revision_;
  std::string version_;
};
