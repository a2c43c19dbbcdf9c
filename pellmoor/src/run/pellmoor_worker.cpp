/*
 * Carries out a whole production run in two passes over the selected lists. The first pass gathers
 * what each shop receives and merges it with the stored gatherings of the unselected lists. From
 * that total the report, the pick lists and the carrier list are made, and the shop order of the
 * pick lists then sorts the second pass. The passes share one PDF engine, and RunOutputs, which
 * remembers across them what was written or left out. Progress, warnings and errors go to the send
 * port.
 */
#include "pellmoor/pellmoor_worker.h"

#include <chrono>
#include <limits>
#include <stdexcept>
#include <thread>

#include "pellmoor/dpd_verzendlijst.h"
#include "pellmoor/picklists.h"
#include "pellmoor/run_outputs.h"
#include "pellmoor/run_scratch_folder.h"
#include "pellmoor/verdeling.h"
#include "pkg_core/file_extension.h"
#include "pkg_core/kiv_logger.h"
#include "pkg_core/string_extension.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_simple_runner/send_port_extension.h"
#include "pkg_simple_runner/worker_port.h"

namespace {

// The colon is part of the match: "ERROR: x" counts, "error in x" does not.
bool isErrorMessage(const std::string& message) {
  return StringExtension::toLowerCase(message).find("error:") != std::string::npos;
}

}  // namespace

void PellmoorWorker::oneSecond() {
  std::this_thread::sleep_for(std::chrono::seconds(1));
}

PellmoorWorker::PellmoorWorker(const PellmoorWorkerParameters& parameters, Pause pause)
    : parameters_(parameters), pause_(std::move(pause)) {
  // The operator's log is fed by the runner port alone.
  Logger::root().setLevel(Level("OFF", std::numeric_limits<int>::max()));
}

// An empty report means that the font was found. run() calls this first, so a missing font stops
// the job before it touches a file.
void PellmoorWorker::checkFonts() {
  std::string report;
  {
    PdflibWrapper probe(false);
    report = probe.getFontsAvailableReport({"Arial.ttf"});
  }
  if (!report.empty()) throw std::runtime_error(report);
}

void PellmoorWorker::run() {
  checkFonts();
  // Declared in this order, the port closes before the engine object goes.
  PdflibWrapper engine(false);
  WorkerPort workerPort(parameters_);
  SendPortExtension::sendBreadCrumb(parameters_.sendPort, parameters_.text->preparing());

  Vergaren gathering(parameters_);
  RunOutputs runOutputs;
  // What killed runs left: their scratch folders and the files they were
  // writing under temporary names in the folders every run writes.
  RunScratchFolder::removeAbandoned();
  runOutputs.removeLeftovers(parameters_.projectRoot);
  runOutputs.removeLeftovers(gathering.folder());
  // These lists are not processed again; their JSON from an earlier run is read, so the totals and
  // pick lists still cover them.
  for (const std::filesystem::path& file : parameters_.unselected) {
    Vergaren stored(parameters_);
    stored.readJson(Vergaren::gatheringFileName(file));
    gathering.merge(stored);
  }
  firstPass(engine, workerPort, gathering, runOutputs);

  SendPortExtension::sendBreadCrumb(parameters_.sendPort, parameters_.text->processing());
  gathering.writeReport();
  // Written before writePicklists sets filiaalSpecifiek, so the JSON does not hold the marks of
  // this run.
  gathering.writeJson("vergaarlijst.json");
  std::vector<std::string> shopNames;
  {
    // The block ends the folder's life as soon as both PDFs are done, also when one of the calls
    // throws.
    RunScratchFolder scratchFolder;
    VergarenPicklists::writePicklists(gathering, engine, shopNames, scratchFolder);
    VergarenPicklists::writePicklistsImposition(gathering, engine, scratchFolder);
  }
  // Needs the names filled in by writePicklists; they stay empty for a customer whose packages are
  // not grouped, and then so does this order.
  const std::vector<Filiaal> pickListOrder = pickListShops(gathering, shopNames);
  writeCarrierList(gathering, pickListOrder);

  if (parameters_.dryRunPicklists) {
    parameters_.sendPort.send(std::string("."));
    SendPortExtension::sendWarning(parameters_.sendPort, "Dry-run picklists");
  } else {
    secondPass(engine, workerPort, pickListOrder, runOutputs);
  }
  // Comes last so that files left out in either pass are known; an abort of the second pass
  // returns normally and still gets here.
  reportWhatWasMissing(runOutputs);
}

void PellmoorWorker::reportWhatWasMissing(const RunOutputs& runOutputs) {
  const RunnerSendPort& port = parameters_.sendPort;
  const PellmoorText& text = *parameters_.pellmoorText;
  if (parameters_.unusedSpreadsheets.empty() && runOutputs.leftOut().empty()) return;
  port.send(std::string("."));
  for (const std::filesystem::path& spreadsheet : parameters_.unusedSpreadsheets) {
    SendPortExtension::sendWarning(
        port, text.choose("Spreadsheet niet gebruikt, de job liep zonder zijn rijen: ",
                          "Spreadsheet not used, the job ran without its rows: ") +
                  spreadsheet.string());
  }
  for (const std::string& output : runOutputs.leftOut()) {
    SendPortExtension::sendError(
        port, text.choose("Niet geschreven, een bronbestand ontbreekt of is onleesbaar: ",
                          "Not written, a source file is missing or unreadable: ") +
                  output);
  }
}

// number counts from 1 and is sent before the list is worked on: the second of five lists sends
// progress 2 of 5.
void PellmoorWorker::announceList(const std::filesystem::path& file, std::size_t number) {
  const RunnerSendPort& port = parameters_.sendPort;
  if (number > 1) port.send(std::string("."));
  port.send(
      KivLogInfo(ErrorSeverity::info, FileExtension::resolvedPath(File(file.string())), true));
  port.send(std::string("."));
  port.send(ProgressEvent{static_cast<int>(number), static_cast<int>(parameters_.selected.size()),
                          false});
}

void PellmoorWorker::firstPass(PdflibWrapper& engine, WorkerPort& workerPort, Vergaren& gathering,
                               RunOutputs& runOutputs) {
  std::size_t number = 0;
  for (const std::filesystem::path& file : parameters_.selected) {
    announceList(file, ++number);
    Vergaren listGathering(parameters_);
    Verdeling verdeling(engine, file, parameters_, listGathering, runOutputs);
    verdeling.read();
    verdeling.write(true);
    // Stored per list under the name that a later run reads back when this list is unselected.
    listGathering.writeJson(Vergaren::gatheringFileName(file));
    // merge() is handed the messages too, so they are reported after it and not before.
    gathering.merge(listGathering, &verdeling.messages);
    for (const std::string& message : verdeling.messages) {
      if (isErrorMessage(message)) {
        SendPortExtension::sendError(parameters_.sendPort, message);
      } else {
        SendPortExtension::sendWarning(parameters_.sendPort, message);
      }
    }
    pause_();
    // Looked at between lists, so a list in progress is finished. The return leaves the pass only:
    // run() still writes the pick lists from what was gathered so far.
    if (workerPort.isAborted()) return;
  }
}

void PellmoorWorker::secondPass(PdflibWrapper& engine, WorkerPort& workerPort,
                                const std::vector<Filiaal>& pickListOrder, RunOutputs& runOutputs) {
  std::size_t number = 0;
  for (const std::filesystem::path& file : parameters_.selected) {
    // An abort of the first pass, or one while the pick lists were written,
    // stops the job before any further list.
    if (workerPort.isAborted()) return;
    announceList(file, ++number);
    Vergaren listGathering(parameters_);
    Verdeling verdeling(engine, file, parameters_, listGathering, runOutputs);
    verdeling.read();
    // Belongs between read and write: the files must be known before they can be put in pick list
    // order, and sorted before they are written.
    verdeling.changeFileSorting(pickListOrder);
    verdeling.write(false);
    pause_();
  }
}

// Sorting and writing follow the removal of empty entries, and the removed ones are reported once
// the list has been written.
void PellmoorWorker::writeCarrierList(const Vergaren& gathering,
                                      const std::vector<Filiaal>& pickListOrder) {
  DpdVerzendlijst list(parameters_);
  list.read();
  list.removeWhenEmpty(gathering);
  list.sort(pickListOrder);
  list.write();
  list.reportRemoved();
}

// Returns copies in the order of shopNames: names B, A with shops A, B, C give B, A. The first
// shop of a name is taken, and a name without a shop is skipped.
std::vector<Filiaal> pickListShops(const Vergaren& gathering,
                                   const std::vector<std::string>& shopNames) {
  std::vector<Filiaal> shops;
  shops.reserve(shopNames.size());
  for (const std::string& name : shopNames) {
    for (const Filiaal& filiaal : gathering.filialen) {
      if (filiaal.name == name) {
        shops.push_back(filiaal);
        break;
      }
    }
  }
  return shops;
}

void myWorkerCallback(const WorkerParameters& parameters) {
  // A pointer cast gives null for another parameter type, which allows the clear message below
  // instead of a bad_cast.
  const auto* pellmoorParameters = dynamic_cast<const PellmoorWorkerParameters*>(&parameters);
  if (pellmoorParameters == nullptr) {
    throw std::invalid_argument("The production job needs PellmoorWorkerParameters");
  }
  PellmoorWorker(*pellmoorParameters).run();
}
