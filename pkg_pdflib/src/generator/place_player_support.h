#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pkg_pdflib_interfaces/i_token.h"

class Page;
class PdflibWrapper;
class ScriptController;

// Steps shared by the players that read files and place them on a page.
namespace place_support {

// True, after reporting "File does not exist: " and the name to both
// listener kinds, when `name` cannot be located; false when it can.
bool reportedMissing(ScriptController& controller, const std::string& name);

// A new graphics state with the fill opacity made current, unless the
// opacity is exactly 1.
void applyOpacity(PdflibWrapper& wrapper, double alpha);

// The template named by the Page the token stands on; a token that stands on
// no Page fails the play.
const std::string& pageTemplateName(const IToken* parent, std::string_view kind);

// The texts of the CDATA children, in order; other children are passed over.
std::vector<std::string> cdataTexts(const TokenList& children);

// "true" or "false".
std::string flagText(bool value);

// The engine handle of the PDF at `path` for the current document: opened at
// its first placing (with the run's "inmemory" choice) and kept until the
// document ends, which closes it. -1 when the engine cannot open it; that is
// reported with the engine's message ("Could not open pdi document ...").
int documentPdi(ScriptController& controller, const std::string& path);

}  // namespace place_support
