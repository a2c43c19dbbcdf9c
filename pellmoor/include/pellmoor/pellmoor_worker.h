#pragma once

#include <functional>
#include <string>
#include <vector>

#include "pellmoor/filiaal.h"
#include "pellmoor/pellmoor_worker_parameters.h"
#include "pellmoor/vergaren.h"

class PdflibWrapper;
class RunOutputs;
class WorkerPort;

// The production job of one run, on the worker thread: the font check, one
// engine object, the worker port that takes the runner's abort, then two
// passes over the selected distribution lists with the gathering outputs,
// the pick lists and the carrier's address list in between. Everything the
// operator sees of it goes through the runner port of the parameters.
class PellmoorWorker {
 public:
  // Waits after each distribution list of either pass; one second in the
  // product, so that the operator can follow the log.
  using Pause = std::function<void()>;
  static void oneSecond();

  // Switches the worker thread's developer log off.
  explicit PellmoorWorker(const PellmoorWorkerParameters& parameters, Pause pause = oneSecond);

  // The job. Returns when everything is written, or throws; the worker port,
  // the engine object and the run's scratch folder are released on every
  // path out.
  void run();

  // Throws the engine's font report when "Arial.ttf" is in none of its font
  // search folders.
  static void checkFonts();

 private:
  void firstPass(PdflibWrapper& engine, WorkerPort& workerPort, Vergaren& gathering,
                 RunOutputs& runOutputs);
  void secondPass(PdflibWrapper& engine, WorkerPort& workerPort,
                  const std::vector<Filiaal>& pickListOrder, RunOutputs& runOutputs);
  void writeCarrierList(const Vergaren& gathering, const std::vector<Filiaal>& pickListOrder);
  // Before each list: the separator, the list's path in bold and the progress.
  void announceList(const std::filesystem::path& file, std::size_t number);
  // At the end of the run: a warning per customer spreadsheet the job went
  // without, and an error per output left out for a missing source file.
  void reportWhatWasMissing(const RunOutputs& runOutputs);

  PellmoorWorkerParameters parameters_;
  Pause pause_;
};

// The shops of the gathering in pick-list order: the gathering's own shops,
// with the general-package flags that the pick lists have set.
std::vector<Filiaal> pickListShops(const Vergaren& gathering,
                                   const std::vector<std::string>& shopNames);

// The worker entry handed to the runner: runs a PellmoorWorker with the
// parameters, which must be PellmoorWorkerParameters (std::invalid_argument
// otherwise). Whatever the job throws reaches the caller.
void myWorkerCallback(const WorkerParameters& parameters);
