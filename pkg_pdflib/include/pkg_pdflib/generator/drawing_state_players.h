#pragma once

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// Drawing-state and transform players.

class FillPlayer : public PlayerForm<Fill> {};

class StrokePlayer : public PlayerForm<Stroke> {};

class StrokefillcontextPlayer : public PlayerForm<Strokefillcontext> {};

class SavePlayer : public PlayerForm<Save> {};

class GraphicsstatePlayer : public PlayerForm<Graphicsstate> {};

class RotatePlayer : public PlayerForm<Rotate> {};

class ScalePlayer : public PlayerForm<Scale> {};

class SkewPlayer : public PlayerForm<Skew> {};

class TranslatePlayer : public PlayerForm<Translate> {};
