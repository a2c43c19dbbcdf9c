#pragma once

#include <map>
#include <string>

class PdflibWrapper;

// The per-document registry of a script run. Only its spot colours exist so
// far: spot-colour name to the engine's spot-colour handle. The script
// player adds the rest of the registry here.
class DictData {
 public:
  std::map<std::string, int> spotColors;
  // Empties the registry when a document ends.
  void clear() { spotColors.clear(); }
};

// The state of one script run, as far as the engine colour values read it:
// the run's engine wrapper (borrowed) and its per-document registry. The
// script player builds the rest of the controller on this class.
class ScriptController {
 public:
  explicit ScriptController(PdflibWrapper& wrapper) : wrapper_(&wrapper) {}

  PdflibWrapper& wrapper() const { return *wrapper_; }
  DictData& dictData() { return dictData_; }
  const DictData& dictData() const { return dictData_; }

 private:
  PdflibWrapper* wrapper_;
  DictData dictData_;
};
