/*
 * Ties each block or annotation token type to a player class that adds nothing of its own to the
 * PlayerForm template.
 */
#pragma once

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// Block and annotation players.

class AnnotationPlayer : public PlayerForm<Annotation> {};

class ImageblockPlayer : public PlayerForm<Imageblock> {};

class InfoblockPlayer : public PlayerForm<Infoblock> {};

class PdfblockPlayer : public PlayerForm<Pdfblock> {};

class TextblockPlayer : public PlayerForm<Textblock> {};
