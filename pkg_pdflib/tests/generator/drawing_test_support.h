#pragma once

#include <memory>
#include <string>
#include <vector>

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"
#include "pkg_pdflib_interfaces/i_token_factory.h"
#include "wrapper_fixture.h"

// A controller on the recording fake engine, with helpers that read player
// tokens from JSON and play them.
class DrawingPlayersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    controller.topdown = false;
    setup.engine.clearLog();
  }

  // The player tree of a JSON map.
  TokenPtr read(const std::string& json) {
    TokenFactoryScope scope(controller.tokenFactory());
    return controller.tokenFactory().fromJson(ScriptJson::parse(json));
  }

  // Plays a token read from JSON; `parent`, when given, holds it as if it were
  // played as that token's child.
  TokenPtr play(const std::string& json, IToken* parent = nullptr) {
    TokenPtr token = read(json);
    token->parent = parent;
    dynamic_cast<TokenPlayer&>(*token).doPlay();
    return token;
  }

  // The engine calls so far, without the queries with which expressions
  // learn the engine's facts.
  std::vector<std::string> calls() const {
    std::vector<std::string> drawing;
    for (std::string& call : setup.engine.calls()) {
      if (!call.starts_with("PDF_info_") && !call.starts_with("PDF_get_")) {
        drawing.push_back(std::move(call));
      }
    }
    return drawing;
  }

  FakeEngineSetup setup;
  std::unique_ptr<PdflibWrapper> wrapper = setup.wrapper();
  ScriptController controller{*wrapper};
};
