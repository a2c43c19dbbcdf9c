/*
 * Gives three token kinds the inherited playing order, adding no steps of their own.
 */
#pragma once

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// Placed-content players.

class ImagePlayer : public PlayerForm<Image> {};

class PdfPlayer : public PlayerForm<Pdf> {};

class SvgPlayer : public PlayerForm<Svg> {};
