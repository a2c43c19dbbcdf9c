#pragma once

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "pellmoor/run_outputs.h"
#include "pellmoor/verdeling.h"
#include "pellmoor/vergaren.h"
#include "test_folder.h"
#include "test_job.h"

// A project folder for the tests of the distribution-list processing: the
// job's parameters on it, the run's record of outputs, and helpers to write
// lists and read back what the job posted.
struct ProjectFixture {
  explicit ProjectFixture(const std::string& below = "orders/2024/Generic/week12/project",
                          const std::string& locale = "en_US")
      : folder(below), job(folder.path(), locale) {}

  const std::filesystem::path& root() const { return folder.path(); }

  // A distribution list as tab-separated text.
  std::filesystem::path writeList(const std::string& name,
                                  const std::vector<std::vector<std::string>>& rows) const {
    std::string text;
    for (const auto& row : rows) {
      for (std::size_t i = 0; i < row.size(); ++i) text += (i > 0 ? "\t" : "") + row[i];
      text += "\n";
    }
    return folder.write(name, text);
  }

  // Every text the job posted so far, in order: plain texts, log lines and
  // the text form of exceptions.
  std::vector<std::string> posted() {
    job.parameters.sendPort.send(ClearEvent{});
    std::vector<std::string> lines;
    for (;;) {
      const RunnerMessage message = *job.port.receive();
      if (std::holds_alternative<ClearEvent>(message)) return lines;
      if (const auto* text = std::get_if<std::string>(&message)) lines.push_back(*text);
      if (const auto* line = std::get_if<KivLogInfo>(&message)) lines.push_back(line->message());
      if (const auto* error = std::get_if<ExceptionEvent>(&message)) {
        lines.push_back(error->exception.toString());
      }
    }
  }

  TestFolder folder;
  TestJob job;
  RunOutputs runOutputs;
};

inline bool containsLine(const std::vector<std::string>& lines, const std::string& line) {
  for (const auto& candidate : lines) {
    if (candidate == line) return true;
  }
  return false;
}
