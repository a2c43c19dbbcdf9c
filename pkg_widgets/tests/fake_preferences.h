/*
 * Looks keys up with find, so reading an unknown one adds nothing, and tests can compare the
 * public map with exactly what was set.
 */
#pragma once

#include <map>
#include <string>

#include "pkg_core_ui/i_application.h"

// The operator's stored choices, kept in memory.
class FakePreferences : public IApplication {
 public:
  std::map<std::string, std::string> stored;
  std::string getCookie(const std::string& key) override {
    const auto found = stored.find(key);
    return found == stored.end() ? "" : found->second;
  }
  void setCookie(const std::string& key, const std::string& value) override { stored[key] = value; }
};
