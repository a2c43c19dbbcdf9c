#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "pellmoor/customer.h"
#include "pellmoor/customer_records.h"
#include "pellmoor/label_lookup.h"
#include "pellmoor/pellmoor_text.h"
#include "pkg_simple_runner/worker_parameters.h"

// Everything a production job receives from the form for one run. It is built
// on the user-interface thread and copied to the worker, which only reads it;
// later changes in the form do not reach a running job.
struct PellmoorWorkerParameters : WorkerParameters {
  PellmoorWorkerParameters(RunnerSendPort sendPort, std::shared_ptr<const SimpleRunnerText> text,
                           std::shared_ptr<const PellmoorText> pellmoorText)
      : WorkerParameters(std::move(sendPort), std::move(text)),
        pellmoorText(std::move(pellmoorText)) {}

  std::filesystem::path projectRoot;
  // The distribution lists the operator selected, in the form's file order.
  std::vector<std::filesystem::path> selected;
  // All other distribution lists of the project, in the same order.
  std::vector<std::filesystem::path> unselected;
  Customer customer = Customer::Generic;
  LabelLookup labelLookup;
  // The language of the job's own messages.
  std::shared_ptr<const PellmoorText> pellmoorText;
  std::vector<TovikWinkelExemplarenData> tovikWinkelExemplarenData;
  std::vector<TovikExtraBonItemsData> tovikExtraBonItemsData;
  std::vector<BramwickExtraBonItemsData> bramwickExtraBonItemsData;
  // The customer's spreadsheets chosen in the form whose rows the job goes
  // without: they could not be read or gave no rows.
  std::vector<std::filesystem::path> unusedSpreadsheets;
  // No removal of earlier outputs and no second pass.
  bool dryRunPicklists = false;
};
