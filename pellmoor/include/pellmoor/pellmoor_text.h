#pragma once

#include <memory>
#include <string>

// The language of the texts that reach the operator. The texts are not kept
// here: every place that shows one holds its Dutch and its English wording
// and asks the instance which to take. Instances are immutable and may be
// shared with the worker thread, which keeps the language of the run's start.
class PellmoorText {
 public:
  virtual ~PellmoorText() = default;
  virtual bool isDutch() const = 0;
  // The Dutch wording for the Dutch texts, the English one otherwise.
  const std::string& choose(const std::string& dutch, const std::string& english) const {
    return isDutch() ? dutch : english;
  }
};

class PellmoorTextEn : public PellmoorText {
 public:
  bool isDutch() const override { return false; }
};

class PellmoorTextNl : public PellmoorText {
 public:
  bool isDutch() const override { return true; }
};

// The texts of a locale ("nl_NL", "en-US", "en"), chosen by its language
// code after mapping deprecated codes to their replacements. Any language
// but English and Dutch fails with std::runtime_error naming the locale.
std::shared_ptr<const PellmoorText> lookupPellmoorText(const std::string& locale);

// Makes the application's texts for the locale model; never asks to be
// reloaded when that model is rebuilt.
class PellmoorTextDelegate {
 public:
  bool isSupported(const std::string& locale) const;
  std::shared_ptr<const PellmoorText> load(const std::string& locale) const {
    return lookupPellmoorText(locale);
  }
  bool shouldReload() const { return false; }
};
