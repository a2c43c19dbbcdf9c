#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pkg_core/number_text.h"
#include "pkg_pdflib/generator/controller_listeners.h"
#include "pkg_pdflib/script_controller.h"
#include "wrapper_fixture.h"

// Writes every listener event and abort poll of a run as one line, in order.
class EventRecorder : public IControllerListener, public ITaskListener, public IAbortStatus {
 public:
  void onControllerStartDocument() override { events.push_back("start document"); }
  void onControllerEndDocument() override { events.push_back("end document"); }
  void onControllerStartPage() override { events.push_back("start page"); }
  void onControllerEndPage() override { events.push_back("end page"); }
  void onControllerError(const std::string& message) override {
    events.push_back("controller error " + message);
  }
  void onTaskProgression(int index, int count) override {
    events.push_back("progression " + intToText(index) + "/" + intToText(count));
  }
  void onTaskProgressValue(int percent) override {
    events.push_back("progress " + intToText(percent));
  }
  void onTaskFileCreated(const File& file) override {
    events.push_back("file created " + file.path());
  }
  void onTaskError(const std::string& message) override {
    events.push_back("task error " + message);
  }
  bool abort() override {
    events.push_back("abort poll");
    return abortAtPoll > 0 && ++polls >= abortAtPoll;
  }

  std::vector<std::string> events;
  // The poll (counted from 1) that answers true; 0 for never.
  int abortAtPoll = 0;
  int polls = 0;
};

// The fake engine (of generation 10 unless told), its wrapper with the calls of its
// construction forgotten, and a controller on it with a recorder of events.
struct PlayerSetup {
  explicit PlayerSetup(const std::string& version = "10_0_0")
      : setup(version), wrapper(setup.wrapper()) {
    setup.engine.clearLog();
  }

  std::unique_ptr<ScriptController> controllerFor(std::shared_ptr<const Pdflib> root) {
    auto controller = ScriptController::create(*wrapper, std::move(root));
    controller->addControllerListener(recorder);
    controller->addTaskListener(recorder);
    controller->addAbortProvider(recorder);
    return controller;
  }
  std::vector<std::string> calls() const { return setup.engine.calls(); }

  FakeEngineSetup setup;
  std::unique_ptr<PdflibWrapper> wrapper;
  EventRecorder recorder;
};
