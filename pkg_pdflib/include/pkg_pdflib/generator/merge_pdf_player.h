#pragma once

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// The page merging player.

class MergepdfPlayer : public PlayerForm<Mergepdf> {};
