#pragma once

#include <map>
#include <string>

#include "pkg_pdflib/generator/insertion_ordered_map.h"
#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// Resource players.

// Each resource is entered into the run's registry under its name; a font,
// master page or template file that cannot be found is reported and skipped.

class LoadfontPlayer : public PlayerForm<Loadfont> {
 public:
  void onBegin() override;

 private:
  std::string _getFontFilename();
};

class LoadmasterpagePlayer : public PlayerForm<Loadmasterpage> {
 public:
  void onBegin() override;

 private:
  std::string _getMasterFilename();
};

class LoadtemplatePlayer : public PlayerForm<Loadtemplate> {
 public:
  void onBegin() override;

 private:
  std::string _getTemplateFilename();
  InsertionOrderedMap<std::string, std::string> _getInfo(int handle);
};

class MakegraphicsstatePlayer : public PlayerForm<Makegraphicsstate> {
 public:
  void onBegin() override;
};

class MakelayerPlayer : public PlayerForm<Makelayer> {
 public:
  void onBegin() override;
};

class MakespotcolorPlayer : public PlayerForm<Makespotcolor> {
 public:
  void onBegin() override;
};

// Draws its children on a layer that a Makelayer of the document defined.
class LayerPlayer : public PlayerForm<Layer> {
 public:
  void onBegin() override;
  void onEnd() override;
};

class StylesheetPlayer : public PlayerForm<Stylesheet> {
 public:
  void onBegin() override;
};
