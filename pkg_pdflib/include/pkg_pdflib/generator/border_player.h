#pragma once

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// Draws a frame of four sides, and a background inside them, in the box of
// the token that holds it, taking (0, 0) as the box's corner with its top
// side along y = 0. The graphics state is saved when it begins and restored
// when it ends.
class BorderPlayer : public PlayerForm<Border> {
 public:
  void onBegin() override;
  void onEnd() override;
};
