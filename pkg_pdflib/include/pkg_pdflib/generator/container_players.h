/*
 * Gives each grouping token type a distinct player class with an empty body, so its behaviour is
 * exactly what the PlayerForm template provides.
 */
#pragma once

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// The kinds that only carry their children.

class ColorsPlayer : public PlayerForm<Colors> {};

class FontsPlayer : public PlayerForm<Fonts> {};

class GraphicsstatesPlayer : public PlayerForm<Graphicsstates> {};

class LayersPlayer : public PlayerForm<Layers> {};

class MasterpagesPlayer : public PlayerForm<Masterpages> {};

class TemplatesPlayer : public PlayerForm<Templates> {};
