#pragma once

#include "pkg_pdflib/generator/token_player.h"
#include "pkg_pdflib_tokens/script_tokens.h"

// Template players.

class TemplateblockPlayer : public PlayerForm<Templateblock> {};

class TemplateimagePlayer : public PlayerForm<Templateimage> {};

class TemplatepagePlayer : public PlayerForm<Templatepage> {};

class TemplatepdfPlayer : public PlayerForm<Templatepdf> {};

class TemplatetextPlayer : public PlayerForm<Templatetext> {};
