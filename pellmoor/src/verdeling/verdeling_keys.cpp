/*
 * Builds the lookups from cell text to row or column number for a sheet, and hands customer
 * records to the gathering of the shops on the list. The indexers are returned as functions that
 * capture just the column number by value, so they can outlive the call and run on a sheet later.
 */
#include "pellmoor/verdeling_keys.h"

namespace VerdelingKeys {

Sheet::Indexer rowIndexer(int firstColumn) {
  return [firstColumn](const Sheet& sheet) {
    IndexMap keys;
    // A column outside the sheet gives an empty index, so the lookup finds nothing instead of
    // failing.
    if (firstColumn < 0 || firstColumn >= sheet.getColumnCount()) return keys;
    for (int row = 0; row < sheet.getRowCount(); ++row) {
      keys.set(sheet.getCell(row, firstColumn), row);
    }
    return keys;
  };
}

Sheet::Indexer columnIndexer(int firstColumn) {
  return [firstColumn](const Sheet& sheet) {
    IndexMap keys;
    // Row 0 must exist because it supplies the keys. A firstColumn past the last column needs no
    // check, as the loop then does not run.
    if (firstColumn < 0 || sheet.getRowCount() == 0) return keys;
    for (int column = firstColumn; column < sheet.getColumnCount(); ++column) {
      keys.set(sheet.getCell(0, column), column);
    }
    return keys;
  };
}

void attachCustomerRecords(const Sheet& sheet, int vokIdColumn, int vokLinkColumn,
                           const PellmoorWorkerParameters& parameters, Vergaren& vergaren,
                           std::vector<std::string>& messages) {
  // vokLinkColumn is a condition only: both columns must be present, but the shop numbers come
  // from vokIdColumn.
  if (vokIdColumn < 0 || vokLinkColumn < 0) return;
  std::vector<std::string> shops;
  for (int row = 0; row < sheet.getRowCount(); ++row) {
    std::string shop = sheet.getCell(row, vokIdColumn);
    // Cells that start with "@" are annotations, not shop numbers.
    if (!shop.starts_with("@")) shops.push_back(std::move(shop));
  }
  if (!parameters.tovikWinkelExemplarenData.empty()) {
    // Shops form the outer loop, so records are added in list order, and per shop in the order of
    // the data. A shop on two rows is handled twice.
    for (const auto& shop : shops) {
      for (const auto& record : parameters.tovikWinkelExemplarenData) {
        if (record.klantnummer == shop) vergaren.addTovikWinkelExemplaren(shop, record, &messages);
      }
    }
  }
  if (!parameters.tovikExtraBonItemsData.empty()) {
    for (const auto& shop : shops) {
      for (const auto& record : parameters.tovikExtraBonItemsData) {
        if (record.relatienummerWinkel() == shop) {
          vergaren.addTovikExtraBonItems(shop, record, &messages);
        }
      }
    }
  }
  if (!parameters.bramwickExtraBonItemsData.empty()) {
    for (const auto& shop : shops) {
      for (const auto& record : parameters.bramwickExtraBonItemsData) {
        if (record.relatienummerWinkel() == shop) {
          vergaren.addBramwickExtraBonItems(shop, record, &messages);
        }
      }
    }
  }
}

}  // namespace VerdelingKeys
