#pragma once

#include <string>

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// Template players.

// The tokens that work on the template of the page they stand on (and, for
// Templatetext, on a loaded template it names). Problems with input files and
// block filling are reported and the play goes on; a block missing from the
// template ends the play.

class TemplateblockPlayer : public PlayerForm<Templateblock> {
 public:
  void onBegin() override;

 private:
  std::string _getTemplateFilename();
};

class TemplateimagePlayer : public PlayerForm<Templateimage> {
 public:
  void onBegin() override;
  void onEnd() override;

 private:
  std::string _getImageFilename();
};

class TemplatepagePlayer : public PlayerForm<Templatepage> {
 public:
  void onBegin() override;
};

class TemplatepdfPlayer : public PlayerForm<Templatepdf> {
 public:
  void onBegin() override;
  void onEnd() override;

 private:
  std::string _getPdfFilename();
};

// Sets its text into a block of a loaded template: by the engine's block
// filling, or as a textflow fitted into the block's rectangle.
class TemplatetextPlayer : public PlayerForm<Templatetext> {
 public:
  void onBegin() override;
  void onEnd() override;
};
