#pragma once

#include <optional>
#include <string>
#include <vector>

#include "pkg_widgets/kiv_selectors.h"

// File and folder dialogs that answer at once with the prepared path.
class AnsweringDialogs : public KivPathDialogs {
 public:
  void pickFile(const std::string&, const std::string&, const std::vector<std::string>&,
                Done done) override {
    done(next, nullptr);
  }
  void pickDirectory(const std::string&, Done done) override { done(next, nullptr); }
  std::optional<std::string> next;
};
