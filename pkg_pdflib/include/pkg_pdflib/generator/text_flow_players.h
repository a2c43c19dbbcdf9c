#pragma once

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// Text flow players.

class TextflowPlayer : public PlayerForm<Textflow> {};

class TextframePlayer : public PlayerForm<Textframe> {};

class CdataPlayer : public PlayerForm<Cdata> {};
