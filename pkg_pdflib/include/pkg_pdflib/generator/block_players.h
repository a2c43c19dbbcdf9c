#pragma once

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// Block and annotation players.

// A block token builds its block dictionary in its begin step and adds it to
// the page's blocks container in its end step, under the block's name.

class AnnotationPlayer : public PlayerForm<Annotation> {
 public:
  void onEnd() override;
};

class ImageblockPlayer : public PlayerForm<Imageblock> {
 public:
  void onBegin() override;
  void onEnd() override;
  // The block dictionary while it is built; -1 before the token is played.
  int blockHandle = -1;
};

class InfoblockPlayer : public PlayerForm<Infoblock> {
 public:
  void onBegin() override;
  void onEnd() override;
  int blockHandle = -1;
};

class PdfblockPlayer : public PlayerForm<Pdfblock> {
 public:
  void onBegin() override;
  void onEnd() override;
  int blockHandle = -1;
};

class TextblockPlayer : public PlayerForm<Textblock> {
 public:
  void onBegin() override;
  void onEnd() override;
  int blockHandle = -1;
};
