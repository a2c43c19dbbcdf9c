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
  // The about dialog's title and its buttons.
  virtual std::string aboutTitle(const std::string& title) const = 0;
  virtual std::string credits() const = 0;
  virtual std::string licence() const = 0;
  virtual std::string close() const = 0;
  // The file dialog's titles and buttons; "_" marks the access key.
  virtual std::string openFileTitle() const = 0;
  virtual std::string chooseFolderTitle() const = 0;
  virtual std::string openButton() const = 0;
  virtual std::string chooseButton() const = 0;
  virtual std::string cancelButton() const = 0;
  // The names a screen reader gives to parts without a text of their own.
  virtual std::string language() const = 0;
  virtual std::string scrollToTop() const = 0;
  virtual std::string busy() const = 0;
  virtual std::string loading() const = 0;
  virtual std::string darkMode() const = 0;
  virtual std::string lightMode() const = 0;
  virtual std::string editTag(const std::string& tag) const = 0;

  // Whether the language (a locale's language code, deprecated codes mapped
  // to current ones) has texts: "en" and "nl".
  static bool isSupported(const std::string& languageCode);
  // The texts of "en" or "nl"; any other language throws
  // std::invalid_argument naming it.
  static const PkgWidgetsText& load(const std::string& languageCode);
};
