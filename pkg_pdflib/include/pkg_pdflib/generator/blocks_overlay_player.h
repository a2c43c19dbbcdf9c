#pragma once

#include <string>

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

class PdflibWrapper;

// Opens the blocks container of the page for its block children and, after
// them, draws the overlay its flags ask for: lines across the page along the
// edges of every Pdfblock, and the outline and name of every block, coloured
// by block kind.
class BlocksPlayer : public PlayerForm<Blocks> {
 public:
  void onBegin() override;
  void onEnd() override;

 private:
  struct Box {
    double llx, lly, urx, ury;
  };

  void _doDrawPageBoxes();
  void _doDrawPageBox(const Box& box, const Box& page);
  void _doDrawLine(double x1, double y1, double x2, double y2);
  void _doDrawFitboxes(double fontSize);
  void _doDrawInfoboxes(double fontSize);
  void _doDrawTextboxes(double fontSize);
  void _doDrawImageboxes(double fontSize);
  template <class Block>
  void _doDrawBoxesOf(double red, double green, double blue, double fontSize);
  void _doDrawFitBox(const Box& box, const std::string& label, double fontSize);
  void _doDrawBox(const Box& box);
  void _doDrawText(const std::string& label, double x, double y);
  template <class Block>
  Box boxOf(const Block& block);

  PdflibWrapper& pdf();
};
