#pragma once

#include <string>

#include "pellmoor/pellmoor_worker_parameters.h"
#include "pkg_pdflib/generator/controller_listeners.h"

// Turns the player's created files and document progress into the operator's
// log lines and the secondary progress bar.
class StackTaskListener : public ITaskListener {
 public:
  explicit StackTaskListener(const PellmoorWorkerParameters& parameters)
      : parameters_(parameters) {}

  void onTaskProgression(int index, int count) override;
  void onTaskProgressValue(int) override {}
  void onTaskFileCreated(const File& file) override;
  void onTaskError(const std::string&) override {}

 private:
  const PellmoorWorkerParameters& parameters_;
};

// Turns the player's errors into error lines of the operator's log.
class StackControllerListener : public IControllerListener {
 public:
  explicit StackControllerListener(const PellmoorWorkerParameters& parameters)
      : parameters_(parameters) {}

  void onControllerStartDocument() override {}
  void onControllerEndDocument() override {}
  void onControllerStartPage() override {}
  void onControllerEndPage() override {}
  void onControllerError(const std::string& message) override;

 private:
  const PellmoorWorkerParameters& parameters_;
};
