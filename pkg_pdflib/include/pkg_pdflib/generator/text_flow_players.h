#pragma once

#include <string>

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// Text flow players.

// The text of a text token ready for the engine, and the option list that
// creates its textflow.
struct PreparedTextflow {
  std::string text;
  std::string createOptions;
};

// The CDATA texts of `children` joined by line feeds and converted from
// markup for the flow type "xhtml"; the option-list character declared in
// front of `textoptions` (unless they declare one); one trailing line feed
// dropped; the run's stylesheet put in front as a macro block unless the text
// defines macros itself. With `plainTextType`, the flow type "text" joins
// the texts by blanks and is not converted.
PreparedTextflow prepareTextflowText(ScriptController& controller, const TokenList& children,
                                     const std::string& flowtype, const std::string& textoptions,
                                     bool plainTextType);

// A flow of text fitted into the box between two corners; the box's
// lower-left corner is the origin it is turned about.
class TextflowPlayer : public PlayerForm<Textflow> {
 public:
  void onBegin() override;
  void onEnd() override;
};

// A flow of text fitted into a frame given by its origin and size, inside
// the frame's indents and the thickness of its first Border child.
class TextframePlayer : public PlayerForm<Textframe> {
 public:
  void onBegin() override;
  void onEnd() override;
};

class CdataPlayer : public PlayerForm<Cdata> {};
