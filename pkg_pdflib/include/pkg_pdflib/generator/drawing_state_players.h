#pragma once

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_interfaces/i_token_graphics.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// Drawing-state and transform players.
//
// Graphics tokens (the shapes and Strokefillcontext) share one drawing
// context: the outermost of them saves the graphics state when it begins and
// restores it when it ends, and each paints the path it holds at its end as
// its Fill and Stroke children asked: fill and stroke, fill, stroke or not at
// all.

// The graphics flags that Fill and Stroke children set on their graphics
// token while they play; never set back.
class GraphicsFlags : public ITokenGraphics {
 public:
  void setMustFill(bool flag) override { mustFill_ = flag; }
  void setMustStroke(bool flag) override { mustStroke_ = flag; }
  bool mustFill() const { return mustFill_; }
  bool mustStroke() const { return mustStroke_; }

 private:
  bool mustFill_ = false;
  bool mustStroke_ = false;
};

// Sets the fill colour and its opacity and has the graphics token filled.
class FillPlayer : public PlayerForm<Fill> {
 public:
  void onBegin() override;
};

// Sets the line style, the stroke colour and its opacity and has the graphics
// token stroked.
class StrokePlayer : public PlayerForm<Stroke> {
 public:
  void onBegin() override;
};

// Gathers the paths of its shapes into one path painted at its end.
class StrokefillcontextPlayer : public PlayerForm<Strokefillcontext>, public GraphicsFlags {
 public:
  void onBegin() override;
  void onEnd() override;
};

class SavePlayer : public PlayerForm<Save> {
 public:
  void onBegin() override;
  void onEnd() override;
};

// Makes a graphics state of the document's registry current.
class GraphicsstatePlayer : public PlayerForm<Graphicsstate> {
 public:
  void onBegin() override;
};

class RotatePlayer : public PlayerForm<Rotate> {
 public:
  void onBegin() override;
};

class ScalePlayer : public PlayerForm<Scale> {
 public:
  void onBegin() override;
};

class SkewPlayer : public PlayerForm<Skew> {
 public:
  void onBegin() override;
};

class TranslatePlayer : public PlayerForm<Translate> {
 public:
  void onBegin() override;
};
