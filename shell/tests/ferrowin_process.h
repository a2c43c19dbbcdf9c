#pragma once

#include <gio/gio.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// A copy of the bundle's layout in a folder of its own: the ferrowin program
// and, in lib/, the engine and plug-in libraries of the build and, when
// asked, the test application as lib/libpellmoor.so.
class TestBundle {
 public:
  TestBundle(const std::filesystem::path& folder, bool withApplication);
  std::filesystem::path program() const { return folder_ / "ferrowin"; }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

// One started ferrowin process, its standard error kept in a file and its
// test report read from another.
class FerrowinProcess {
 public:
  FerrowinProcess(const TestBundle& bundle, const std::string& name,
                  const std::vector<std::string>& arguments,
                  const std::map<std::string, std::string>& environment = {});
  ~FerrowinProcess();
  FerrowinProcess(const FerrowinProcess&) = delete;
  FerrowinProcess& operator=(const FerrowinProcess&) = delete;

  // Waits for the process to end; kills it and returns false after `timeout`.
  bool waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  bool running() const;
  int exitStatus() const;
  std::string standardError() const;
  // The report lines written so far, one JSON object each.
  std::vector<nlohmann::json> report() const;
  // The first report line of `event`, or null.
  nlohmann::json event(const std::string& name) const;

 private:
  GSubprocess* process_ = nullptr;
  std::filesystem::path stderrPath_;
  std::filesystem::path reportPath_;
  bool exited_ = false;
};
