#pragma once

#include <string>

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// Placed-content players.

// Each saves the graphics state, moves (turns, scales) the coordinate system
// to its box and fits its file there; the children draw in that system, and
// the end step restores the state.

class ImagePlayer : public PlayerForm<Image> {
 public:
  void onBegin() override;
  void onEnd() override;

 private:
  std::string _getImageFilename();
};

class PdfPlayer : public PlayerForm<Pdf> {
 public:
  void onBegin() override;
  void onEnd() override;

 private:
  std::string _getPdfFilename();
};

class SvgPlayer : public PlayerForm<Svg> {
 public:
  void onBegin() override;
  void onEnd() override;

 private:
  std::string _getSvgFilename();
};
