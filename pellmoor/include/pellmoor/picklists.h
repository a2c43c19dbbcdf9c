#pragma once

#include <string>
#include <vector>

#include "pellmoor/vergaren.h"

class PdflibWrapper;
class RunScratchFolder;

// The A5 pick lists of a gathering: one landscape page per shop in
// "picklists A5.pdf" of the project's "vergaren" folder.
namespace VergarenPicklists {

// Writes the pick lists through the player and answers the number of pages
// (a summary page included). For customers with their own packages the shops
// with equal pick lists are grouped, the largest group becomes the general
// package, and the shop numbers are appended to `shopOrder` in page order.
// Player failures are sent to the runner and the job goes on. The player's
// intermediate file gets a name of its own in the run's scratch folder.
int writePicklists(Vergaren& vergaren, PdflibWrapper& pdflibWrapper,
                   std::vector<std::string>& shopOrder, RunScratchFolder& scratchFolder);

// Imposes "picklists A5.pdf" two-up on A4 in cut-and-stack order: one file
// "picklists A4_NNN.pdf" per stack, through a template "imposition.pdf" made
// in the scratch folder. Nothing happens when there is no A5 file.
void writePicklistsImposition(Vergaren& vergaren, PdflibWrapper& pdflibWrapper,
                              RunScratchFolder& scratchFolder);

}  // namespace VergarenPicklists
