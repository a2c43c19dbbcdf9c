#pragma once

#include <string>

#include "pkg_core/file_values.h"

// Told about the documents and pages of a script run, and about the problems
// that do not stop it. The controller calls one callback at a time, on the
// thread that plays the script, and goes on when it returns.
class IControllerListener {
 public:
  virtual ~IControllerListener() = default;
  virtual void onControllerStartDocument() = 0;
  virtual void onControllerEndDocument() = 0;
  virtual void onControllerStartPage() = 0;
  virtual void onControllerEndPage() = 0;
  virtual void onControllerError(const std::string& message) = 0;
};

// Told about the progress of a script run, the files it finished and the
// problems that do not stop it.
class ITaskListener {
 public:
  virtual ~ITaskListener() = default;
  // index counts the documents from 1; count is their number.
  virtual void onTaskProgression(int index, int count) = 0;
  virtual void onTaskProgressValue(int percent) = 0;
  virtual void onTaskFileCreated(const File& file) = 0;
  virtual void onTaskError(const std::string& message) = 0;
};

// Asked between the documents of a run whether the run is to stop.
class IAbortStatus {
 public:
  virtual ~IAbortStatus() = default;
  virtual bool abort() = 0;
};

class IAbortStatusProvider {
 public:
  virtual ~IAbortStatusProvider() = default;
  virtual void addAbortProvider(IAbortStatus& status) = 0;
};
