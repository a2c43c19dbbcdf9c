#pragma once

#include <memory>
#include <string>

// The kit's own texts, one variant per language.
class PkgWidgetsText {
 public:
  virtual ~PkgWidgetsText() = default;
  virtual std::string aboutTooltip(const std::string& title) const = 0;
  virtual std::string clear() const = 0;
  virtual std::string versionInformationFailed() const = 0;

  // Whether the language (a locale's language code, deprecated codes mapped
  // to current ones) has texts: "en" and "nl".
  static bool isSupported(const std::string& languageCode);
  // The texts of "en" or "nl"; any other language throws
  // std::invalid_argument naming it.
  static const PkgWidgetsText& load(const std::string& languageCode);
};
