#pragma once

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// Resource players.

class LoadfontPlayer : public PlayerForm<Loadfont> {};

class LoadmasterpagePlayer : public PlayerForm<Loadmasterpage> {};

class LoadtemplatePlayer : public PlayerForm<Loadtemplate> {};

class MakegraphicsstatePlayer : public PlayerForm<Makegraphicsstate> {};

class MakelayerPlayer : public PlayerForm<Makelayer> {};

class MakespotcolorPlayer : public PlayerForm<Makespotcolor> {};

class LayerPlayer : public PlayerForm<Layer> {};

class StylesheetPlayer : public PlayerForm<Stylesheet> {};
