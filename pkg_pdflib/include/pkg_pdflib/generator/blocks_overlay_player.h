#pragma once

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// The block overlay player.

class BlocksPlayer : public PlayerForm<Blocks> {};
