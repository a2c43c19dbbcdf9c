// The whole production job on a generated project, run through the headless
// driver, against writing the same stacks' pages through the engine alone in
// the same process: each written stack and print master is copied page by
// page (each source opened once per document, each page opened once and
// fitted onto a page of its own size), the path of the engine benchmark.
//
// Usage: job_bench <project folder> <scratch folder>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "pellmoor/job_driver.h"
#include "pellmoor/pellmoor_worker.h"
#include "pkg_core/number_text.h"
#include "pkg_pdflib/pdflib_wrapper.h"

namespace fs = std::filesystem;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

bool isOutputFolder(const std::string& name) {
  return name.starts_with("stacks_") || name.starts_with("drukken_") ||
         name.starts_with("printen_");
}

// The stacks and print masters the job wrote.
std::vector<fs::path> writtenOutputs(const fs::path& project) {
  std::vector<fs::path> outputs;
  for (const auto& folder : fs::directory_iterator(project)) {
    if (!folder.is_directory() || !isOutputFolder(folder.path().filename().string())) continue;
    for (const auto& file : fs::directory_iterator(folder.path())) {
      if (file.path().extension() == ".pdf") outputs.push_back(file.path());
    }
  }
  std::sort(outputs.begin(), outputs.end());
  return outputs;
}

long copyThroughTheEngine(const std::vector<fs::path>& outputs, const fs::path& scratch) {
  PdflibWrapper engine(false);
  long pages = 0;
  std::size_t number = 0;
  for (const fs::path& output : outputs) {
    const fs::path copy =
        scratch / ("copy_" + intToText(static_cast<std::int64_t>(++number)) + ".pdf");
    engine.begin_document(copy.string(), "");
    const int document = engine.open_pdi_document(output.string(), "");
    const int count = static_cast<int>(engine.pcos_get_number(document, "length:pages"));
    for (int page = 1; page <= count; ++page) {
      const int handle = engine.open_pdi_page(document, page, "cloneboxes=true");
      engine.begin_page_ext(10, 10, "");
      engine.fit_pdi_page(handle, "adjustpage=true cloneboxes=true");
      engine.end_page_ext("");
      engine.close_pdi_page(handle);
      ++pages;
    }
    engine.close_pdi_document(document);
    engine.end_document();
  }
  return pages;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: job_bench <project folder> <scratch folder>\n");
    return 2;
  }
  const fs::path project = fs::absolute(argv[1]);
  const fs::path scratch = fs::absolute(argv[2]);

  JobDriver driver;
  PellmoorWorkerParameters parameters = driver.parameters(project);
  for (const auto& entry : fs::directory_iterator(project)) {
    if (entry.path().filename().string().ends_with("_verdeling.tsv")) {
      parameters.selected.push_back(entry.path());
    }
  }
  std::sort(parameters.selected.begin(), parameters.selected.end());

  // The job's one-second pauses are counted, not slept.
  int pauses = 0;
  const auto jobStart = std::chrono::steady_clock::now();
  const JobDriver::Result result =
      driver.run(parameters, [&pauses](const PellmoorWorkerParameters& p) {
        PellmoorWorker(p, [&pauses] { ++pauses; }).run();
      });
  const double jobSeconds = secondsSince(jobStart);
  const double jobPeak = peakMegabytes();
  if (result.error) {
    try {
      std::rethrow_exception(result.error);
    } catch (const std::exception& error) {
      std::fprintf(stderr, "the job failed: %s\n", error.what());
    }
    return 1;
  }
  int errorLines = 0;
  for (const RunnerMessage& message : result.messages) {
    const std::string line = describeMessage(message);
    if (line.starts_with("error") || line.starts_with("exception")) {
      if (++errorLines <= 5) std::fprintf(stderr, "%s\n", line.c_str());
    }
  }

  const std::vector<fs::path> outputs = writtenOutputs(project);
  const auto engineStart = std::chrono::steady_clock::now();
  const long pages = copyThroughTheEngine(outputs, scratch);
  const double engineSeconds = secondsSince(engineStart);

  std::printf("distribution lists:            %zu\n", parameters.selected.size());
  std::printf("stacks and print masters:      %zu (%ld pages)\n", outputs.size(), pages);
  std::printf("error lines in the job's log:  %d\n", errorLines);
  std::printf("job wall time:                 %.2f s (without its pauses)\n", jobSeconds);
  std::printf("one-second pauses of the job:  %d (not included)\n", pauses);
  std::printf("job peak memory:               %.1f MB\n", jobPeak);
  std::printf("engine alone, same pages:      %.2f s\n", engineSeconds);
  std::printf("time ratio job/engine:         %.2f\n", jobSeconds / engineSeconds);
  return errorLines == 0 ? 0 : 1;
}
