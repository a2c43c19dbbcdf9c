#pragma once

#include <memory>

#include "pkg_pdflib/generator/controller_listeners.h"

class Pdflib;
class PdflibWrapper;

// Plays a script root with no listeners of the caller's: every event is
// ignored except the controller errors, which go to the standard error
// stream, one line each; it never asks for an abort.
class GeneratorRunner : public IControllerListener, public ITaskListener, public IAbortStatus {
 public:
  // Plays the root on the given engine object, or on an engine object of its
  // own (with its defaults) that is deleted again, also when playing fails.
  static void run(std::shared_ptr<const Pdflib> root, PdflibWrapper* pdflibWrapper = nullptr);

  void onControllerStartDocument() override {}
  void onControllerEndDocument() override {}
  void onControllerStartPage() override {}
  void onControllerEndPage() override {}
  void onControllerError(const std::string& message) override;
  void onTaskProgression(int, int) override {}
  void onTaskProgressValue(int) override {}
  void onTaskFileCreated(const File&) override {}
  void onTaskError(const std::string&) override {}
  bool abort() override { return false; }
};
