#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "pkg_pdflib/generator/text_flow_players.h"
#include "pkg_pdflib/script_controller.h"
#include "player_test_support.h"

// A controller on the fake engine with a recorder of its events, and input
// files in the test's work folder.
struct PlaceSetup {
  PlaceSetup() : controller(*s.wrapper) {
    controller.addControllerListener(s.recorder);
    controller.addTaskListener(s.recorder);
  }

  // Makes an (empty) input file and answers its path.
  std::string file(const std::string& name) {
    const std::string path = s.setup.package.work() + "/" + name;
    std::ofstream(path) << "%PDF-1.7";
    return path;
  }
  // The engine calls so far without the search-path queries of the file look-up.
  std::vector<std::string> calls() const {
    std::vector<std::string> kept;
    for (const std::string& call : s.calls()) {
      if (call.find("searchpath") == std::string::npos && !call.starts_with("PDF_get_string")) {
        kept.push_back(call);
      }
    }
    return kept;
  }
  // A CDATA child in the player form.
  TokenPtr cdata(const std::string& text) {
    auto token = makePlayer<CdataPlayer>(controller);
    token->text = text;
    return token;
  }
  void clear() {
    s.setup.engine.clearLog();
    s.recorder.events.clear();
  }
  FakeLibrary& engine() { return s.setup.engine; }
  const std::vector<std::string>& events() const { return s.recorder.events; }

  PlayerSetup s;
  ScriptController controller;
};
