// The whole production job on a generated project, run through the headless
// driver, against writing the same stacks' pages through the engine alone in
// the same process: the stacks and print masters of the job's lists, each
// written page by page the way the engine benchmark does (each source opened
// once per document, each source page once, fitted onto a page of its own
// size).
//
// Usage: job_bench <project folder> <scratch folder>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pellmoor/job_driver.h"
#include "pellmoor/pellmoor_worker.h"
#include "pellmoor/run_outputs.h"
#include "pellmoor/verdeling.h"
#include "pkg_core/number_text.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib_tokens/structure_tokens.h"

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

// The stacks and print masters of every list as the job builds them, read
// again without the job: each document's target and its pages.
std::vector<std::shared_ptr<Document>> stackDocuments(PdflibWrapper& engine,
                                                      const PellmoorWorkerParameters& parameters) {
  PellmoorWorkerParameters planning = parameters;
  planning.dryRunPicklists = true;  // nothing is removed
  RunOutputs runOutputs;
  std::vector<std::shared_ptr<Document>> documents;
  for (const fs::path& file : parameters.selected) {
    Vergaren vergaren(planning);
    Verdeling verdeling(engine, file, planning, vergaren, runOutputs);
    verdeling.read();
    for (const auto& document : verdeling.documents()) documents.push_back(document);
  }
  return documents;
}

// The engine benchmark's path: per document each source is opened once and
// each source page once, and placed on a page of its own size; a blank page
// is begun and ended. Kept a call of its own so that callgrind can count it.
[[gnu::noinline]] long writeThroughTheEngine(
    const std::vector<std::shared_ptr<Document>>& documents, const fs::path& scratch) {
  PdflibWrapper engine(false);
  long pages = 0;
  std::int64_t number = 0;
  for (const auto& document : documents) {
    // The document options of the job's stacks: optimised, linearised, with
    // object streams.
    engine.begin_document((scratch / ("stack_" + intToText(++number) + ".pdf")).string(),
                          document->options);
    std::map<std::string, int> sources;
    std::map<std::pair<std::string, int>, int> sourcePages;
    for (const TokenPtr& child : document->children) {
      if (const auto* merge = dynamic_cast<const Mergepdf*>(child.get())) {
        auto source = sources.find(merge->filename);
        if (source == sources.end()) {
          source =
              sources.emplace(merge->filename, engine.open_pdi_document(merge->filename, "")).first;
        }
        const auto key = std::make_pair(merge->filename, merge->page);
        auto page = sourcePages.find(key);
        if (page == sourcePages.end()) {
          page = sourcePages
                     .emplace(key,
                              engine.open_pdi_page(source->second, merge->page, "cloneboxes=true"))
                     .first;
        }
        engine.begin_page_ext(10, 10, "");
        engine.fit_pdi_page(page->second, "adjustpage=true cloneboxes=true");
        engine.end_page_ext("");
        ++pages;
      } else if (const auto* blank = dynamic_cast<const Page*>(child.get())) {
        engine.begin_page_ext(blank->width.json()->get<double>(),
                              blank->height.json()->get<double>(), "");
        engine.end_page_ext("");
        ++pages;
      }
    }
    for (const auto& [key, handle] : sourcePages) engine.close_pdi_page(handle);
    for (const auto& [file, handle] : sources) engine.close_pdi_document(handle);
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

  // The engine library is loaded once before either side runs, so that
  // neither pays for loading it.
  PdflibWrapper loaded(false);

  JobDriver driver;
  PellmoorWorkerParameters parameters = driver.parameters(project);
  for (const auto& entry : fs::directory_iterator(project)) {
    if (entry.path().filename().string().ends_with("_verdeling.tsv")) {
      parameters.selected.push_back(entry.path());
    }
  }
  std::sort(parameters.selected.begin(), parameters.selected.end());

  // The job's one-second pauses are counted, not slept.
  // The moments of the pauses split the run into its lists.
  std::vector<double> pauseTimes;
  std::vector<double> pausePeaks;
  const auto jobStart = std::chrono::steady_clock::now();
  const JobDriver::Result result = driver.run(parameters, [&](const PellmoorWorkerParameters& p) {
    PellmoorWorker(p, [&] {
      pauseTimes.push_back(secondsSince(jobStart));
      pausePeaks.push_back(peakMegabytes());
    }).run();
  });
  const int pauses = static_cast<int>(pauseTimes.size());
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

  std::vector<std::shared_ptr<Document>> documents;
  {
    PdflibWrapper planner(false);
    documents = stackDocuments(planner, parameters);
  }
  const auto engineStart = std::chrono::steady_clock::now();
  const long pages = writeThroughTheEngine(documents, scratch);
  const double engineSeconds = secondsSince(engineStart);

  std::printf("distribution lists:            %zu\n", parameters.selected.size());
  std::printf("stacks and print masters:      %zu (%ld pages)\n", documents.size(), pages);
  std::printf("error lines in the job's log:  %d\n", errorLines);
  std::printf("job wall time:                 %.2f s (without its pauses)\n", jobSeconds);
  std::printf("one-second pauses of the job:  %d (not included)\n", pauses);
  const std::size_t lists = parameters.selected.size();
  if (pauseTimes.size() == 2 * lists) {
    std::printf("  first pass:                  %.2f s\n", pauseTimes[lists - 1]);
    std::printf(
        "  gathering, pick lists, carrier list and the first list of the second pass: "
        "%.2f s\n",
        pauseTimes[lists] - pauseTimes[lists - 1]);
    std::printf("  second pass:                 %.2f s\n", jobSeconds - pauseTimes[lists - 1]);
    std::printf("  peak memory after each list: ");
    for (const double peak : pausePeaks) std::printf(" %.0f", peak);
    std::printf(" MB\n");
  }
  std::printf("job peak memory:               %.1f MB\n", jobPeak);
  std::printf("engine alone, same pages:      %.2f s\n", engineSeconds);
  std::printf("time ratio job/engine:         %.2f\n", jobSeconds / engineSeconds);
  return errorLines == 0 ? 0 : 1;
}
