#pragma once

#include <string>
#include <vector>

#include "pellmoor/pellmoor_worker_parameters.h"
#include "pellmoor/vergaren.h"
#include "pkg_spreadsheet/sheet.h"

// How the rows and columns of a distribution list are looked up, and how the
// customers' spreadsheet records find the list's shops.
namespace VerdelingKeys {

// Each row keyed by its cell in the list's first column (the "@path"
// column): the path annotation keys row 0, the file annotation row 1, each
// stack name its data row. Of equal keys the later row wins.
Sheet::Indexer rowIndexer(int firstColumn);
// Each column from the first column on keyed by its path-row cell; of equal
// keys the later column wins.
Sheet::Indexer columnIndexer(int firstColumn);

// Attaches the parameters' customer records to the shops whose number stands
// in the "@vokId" column, by exact text; does nothing without a "@vokId" or
// a "@vokLink" column. Unknown shop numbers of records are reported in
// `messages` by the gathering.
void attachCustomerRecords(const Sheet& sheet, int vokIdColumn, int vokLinkColumn,
                           const PellmoorWorkerParameters& parameters, Vergaren& vergaren,
                           std::vector<std::string>& messages);

}  // namespace VerdelingKeys
