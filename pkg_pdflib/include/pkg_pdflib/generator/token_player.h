#pragma once

// The playing protocol of the player-form tokens.
//
// How a file adds the player of one token kind (say `Arc`):
//  1. The kind's player class is already declared, empty, in the header of
//     its group in this folder (`ArcPlayer` in shape_players.h); the list in
//     src/generator/player_token_factory.cpp maps each kind to that class,
//     so nothing else needs to change there.
//  2. Declare in the class the steps the kind has (`void onBegin() override;`
//     and/or `void onEnd() override;`) and any helpers it needs, and define
//     them in a source file of the group in pkg_pdflib/src/generator/ (every
//     .cpp there and in its sub-folders is built into pkg_pdflib; no CMake
//     change needed).
//  3. Inside a step: `controller()` is the run's ScriptController (engine
//     object `controller().pdflibWrapper()`, registry `controller().dictData()`,
//     the error pair `controller().dispatchError(message)`, an input file
//     checked and reported when missing `controller().canLocateOrReport(name)`
//     then opened as `controller().locateFileResource(name)`); the token's
//     fields are the data form's members (`this->x`), `parent` is the token
//     playing it, `children` are played between onBegin and onEnd by doPlay.
//  4. Tests go to pkg_pdflib/tests/generator/ (`*_test.cpp`, label unit, the
//     recording fake engine) or pkg_pdflib/tests/generator/engine/
//     (`*_test.cpp`, label engine, the real engine); both are picked up
//     without a CMake change. A player is made for a test with
//     `makePlayer<ArcPlayer>(controller)` or by reading a JSON map through
//     `controller.tokenFactory().fromJson(map)`.

#include <memory>
#include <string>

#include "pkg_pdflib_interfaces/i_token.h"

class ScriptController;

// What every player-form token adds to its data form: the run's controller,
// bound once, and the recursive playing order.
class TokenPlayer {
 public:
  virtual ~TokenPlayer() = default;

  // onBegin, then every child in order (its parent set to this token while it
  // plays), then onEnd. A failure ends the play at once.
  virtual void doPlay();
  // The token's work before its children; nothing by default.
  virtual void onBegin() {}
  // The token's work after its children; nothing by default.
  virtual void onEnd() {}

  // Normalises a file name taken from a script: a user prefix before "@"
  // dropped, network paths with backslashes, percent-decoding and the
  // option-list escapes undone. Remembered per thread.
  static std::string doCleanFilename(const std::string& name);

  ScriptController& controller() const;
  // Binds the run's controller; a second binding fails.
  void bindController(ScriptController& controller);

 protected:
  TokenPlayer() = default;
  TokenPlayer(const TokenPlayer&) = default;
  TokenPlayer& operator=(const TokenPlayer&) = default;

  // This player as a token of the tree.
  virtual IToken& token() = 0;
  // Plays one child with its parent set to this token while it plays; a
  // child that is not in the player form fails with a ScriptTypeError.
  void playChild(IToken* child);

 private:
  ScriptController* controller_ = nullptr;
};

// The player form of the data-form class `Data`: its fields and JSON form,
// and the playing protocol. A kind's player class derives from it.
template <class Data>
class PlayerForm : public Data, public TokenPlayer {
 protected:
  IToken& token() override { return *this; }
};

// A player of class P bound to the controller, with the data form's defaults
// (tests build single players with it; scripts are read by the factory).
template <class P>
std::shared_ptr<P> makePlayer(ScriptController& controller) {
  auto player = std::make_shared<P>();
  player->bindController(controller);
  return player;
}
