#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/pdf_files.h"
#include "ferrowin_test/run_command.h"
#include "pellmoor/job_driver.h"
#include "pellmoor/pellmoor_worker.h"
#include "pkg_core/string_extension.h"
#include "pkg_spreadsheet/spreadsheet.h"
#include "test_folder.h"

// Helpers of the tests that run the whole job on a project folder and read
// its outputs back with the poppler and qpdf tools.
namespace job_test {

namespace fs = std::filesystem;

inline std::string quoted(const fs::path& file) {
  return "'" + StringExtension::replaceAll(file.string(), "'", "'\\''") + "'";
}

inline int pdfPages(const fs::path& file) {
  return static_cast<int>(StringExtension::toInt(pdf_files::info(file, "Pages")));
}

// Whether qpdf finds the file sound; its report otherwise.
inline ::testing::AssertionResult passesQpdfCheck(const fs::path& file) {
  const std::string report = ferrowin_test::run("qpdf --check " + quoted(file));
  if (report.find("No syntax or stream encoding errors found") != std::string::npos) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << file << ": " << report;
}

// Every PDF below the folder.
inline std::vector<fs::path> pdfsBelow(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().extension() == ".pdf")
      files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

inline std::vector<std::string> describe(const std::vector<RunnerMessage>& messages) {
  std::vector<std::string> lines;
  for (const RunnerMessage& message : messages) lines.push_back(describeMessage(message));
  return lines;
}

// The frame of the run: registration, breadcrumbs, the bold path lines, the
// primary progress and the separators; what each step reports in between
// is left out.
inline std::vector<std::string> frameOf(const std::vector<RunnerMessage>& messages) {
  std::vector<std::string> frame;
  for (const std::string& line : describe(messages)) {
    if (line == "register" || line.starts_with("crumb: ") || line.starts_with("info*: ") ||
        line.starts_with("progress ") || line == "text: .") {
      frame.push_back(line);
    }
  }
  return frame;
}

inline std::vector<std::string> linesStartingWith(const std::vector<RunnerMessage>& messages,
                                                  const std::string& prefix) {
  std::vector<std::string> lines;
  for (const std::string& line : describe(messages)) {
    if (line.starts_with(prefix)) lines.push_back(line);
  }
  return lines;
}

// The run's failure as text; "" when it completed.
inline std::string errorText(const JobDriver::Result& result) {
  if (!result.error) return "";
  try {
    std::rethrow_exception(result.error);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "a value that is no exception";
  }
}

// The product's job with the pauses after each list left out.
inline JobDriver::Entry withoutPauses() {
  return
      [](const PellmoorWorkerParameters& parameters) { PellmoorWorker(parameters, [] {}).run(); };
}

inline Sheet firstSheet(const fs::path& file) {
  Spreadsheet spreadsheet(file);
  spreadsheet.readSync();
  return spreadsheet.getFirstSheet();
}

// The distribution lists of a project folder, by name.
inline std::vector<fs::path> distributionLists(const fs::path& project) {
  std::vector<fs::path> lists;
  for (const auto& entry : fs::directory_iterator(project)) {
    const std::string stem = entry.path().stem().string();
    if (entry.is_regular_file() && stem.ends_with("_verdeling")) lists.push_back(entry.path());
  }
  std::sort(lists.begin(), lists.end());
  return lists;
}

inline void writeFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::vector<std::string> textLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::string line;
  for (const char c : readText(file)) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// A copy of the generic example project below `below` in a folder of the
// test's own.
struct ProjectCopy {
  explicit ProjectCopy(const std::string& below = "2027/Fietsplein/week05/lenteactie")
      : folder(below), path(folder.path()) {
    fs::copy(fs::path(PELLMOOR_EXAMPLES) / "2027/Fietsplein/week05/lenteactie", path,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  fs::path list(const std::string& start) const {
    for (const fs::path& file : distributionLists(path)) {
      if (file.filename().string().starts_with(start)) return file;
    }
    ADD_FAILURE() << "no list " << start;
    return {};
  }
  TestFolder folder;
  fs::path path;
};

}  // namespace job_test
