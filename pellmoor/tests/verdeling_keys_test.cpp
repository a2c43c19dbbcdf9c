/*
 * Checks two lookups over a distribution list: the sheet index, which finds rows by stack name and
 * columns by folder, and the matching of customer records to shops by number. The same small list
 * serves both. Its repeated STACK_1 and repeated pdf column show which entry wins, and its shop
 * numbers, with and without leading zeros, show that numbers are compared as text.
 */
#include "pellmoor/verdeling_keys.h"

#include <gtest/gtest.h>

#include "pkg_spreadsheet/verdeling_extension.h"
#include "test_folder.h"
#include "test_job.h"

namespace {

Sheet distributionList(bool withLink) {
  // Without the link the header is plain "Link", not an annotation; the cells stay the same.
  return Sheet::fromCells({
      {"", "", "", "@path+stacks", "pdf", "pdf"},
      {"@vokId", withLink ? "@vokLink" : "Link", "@vokDescription", "@file+DZ+digitaal", "a.pdf",
       "a.pdf"},
      {"001234", "L1", "Dorp", "STACK_1", "2", "1"},
      {"1235", "L2", "Stad", "STACK_2", "1", "0"},
      {"001236", "L3", "Markt", "STACK_1", "3", "1"},
  });
}

TEST(VerdelingKeys, RowsByStackNameAndColumnsByFolderLaterOneWins) {
  Sheet sheet = distributionList(true);
  const int first = VerdelingExtension::findFirstColumnIndex(sheet);
  ASSERT_EQ(first, 3);
  sheet.setIndexCallbacks(VerdelingKeys::rowIndexer(first), VerdelingKeys::columnIndexer(first));
  const auto& rows = sheet.index().rowKeys;
  EXPECT_EQ(rows.find("@path+stacks"), 0);
  EXPECT_EQ(rows.find("@file+DZ+digitaal"), 1);
  // STACK_1 stands in rows 2 and 4, and pdf in columns 4 and 5; the higher index is kept.
  EXPECT_EQ(rows.find("STACK_1"), 4);
  EXPECT_EQ(rows.find("STACK_2"), 3);
  EXPECT_FALSE(rows.contains("001234")) << "shop columns left of the first column are no keys";
  const auto& columns = sheet.index().columnKeys;
  EXPECT_EQ(columns.find("@path+stacks"), 3);
  EXPECT_EQ(columns.find("pdf"), 5);
  EXPECT_FALSE(columns.contains(""));

  Sheet empty = Sheet::fromCells({});
  empty.setIndexCallbacks(VerdelingKeys::rowIndexer(0), VerdelingKeys::columnIndexer(0));
  EXPECT_EQ(empty.index().rowKeys.size(), 0u);
  EXPECT_EQ(empty.index().columnKeys.size(), 0u);
}

TEST(VerdelingKeys, CustomerRecordsFindShopsByExactNumberOnlyWithIdAndLink) {
  TestFolder project("klanten/Tovik/week12");
  TestJob job(project.path());
  auto record = [](const std::string& shop, const std::string& article = "A1") {
    TovikWinkelExemplarenData data;
    data.klantnummer = shop;
    data.artikelnummer = article;
    return data;
  };
  // 1234 is not 001234, so of the three records two reach the first shop.
  job.parameters.tovikWinkelExemplarenData = {record("001234"), record("1234"),
                                              record("001234", "A2")};
  job.parameters.tovikExtraBonItemsData = {TovikExtraBonItemsData("1235", {{"Tasjes", "4"}}, {})};

  for (const bool withLink : {true, false}) {
    SCOPED_TRACE(withLink ? "with @vokLink" : "without @vokLink");
    const Sheet sheet = distributionList(withLink);
    Vergaren vergaren(job.parameters);
    // The arguments are the columns of number, link and description; -1 says that there is no link
    // column. The records then stay unattached, while the shops are still read.
    vergaren.readSheet(sheet, 0, withLink ? 1 : -1, 2);
    ASSERT_EQ(vergaren.filialen.size(), 3u);
    ASSERT_EQ(vergaren.filialen[0].name, "001234");
    std::vector<std::string> messages;
    VerdelingKeys::attachCustomerRecords(
        sheet, 0, VerdelingExtension::findVokLinkAnnotationColumnIndex(sheet), job.parameters,
        vergaren, messages);
    EXPECT_EQ(vergaren.filialen.at(0).tovikWinkelExemplaren().size(), withLink ? 2u : 0u);
    EXPECT_EQ(vergaren.filialen.at(1).tovikExtraBonItems().size(), withLink ? 1u : 0u);
    EXPECT_TRUE(vergaren.filialen.at(2).tovikWinkelExemplaren().empty());
    EXPECT_TRUE(messages.empty());
  }
}

}  // namespace
