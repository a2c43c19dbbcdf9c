/*
 * Checks how a customer is recognised from a path or a marker, and how the customer records are
 * read from spreadsheets and CSV files and stored as JSON. The parser tests first write a small
 * input file into a TestFolder, parse it, and compare the records by field or by their toString()
 * text. Bad structure, such as a missing sheet or header, is expected to throw, while a bad number
 * in a row becomes 0. The JSON test goes without files and pins the exact key order and the
 * defaults.
 */
#include <gtest/gtest.h>

#include "pellmoor/customer.h"
#include "pellmoor/customer_records.h"
#include "test_folder.h"

using json = nlohmann::ordered_json;

TEST(Customer, RecognisedFromAWholeFolderOfThePath) {
  struct Case {
    const char* path;
    Customer expected;
  };
  // A folder name counts as a whole and with its case: "Tovikx" and "tovik" both fall back to
  // Generic. A path holding both names gives Tovik, although Bramwick stands first in it.
  for (const Case& c : {Case{"/data/Tovik/week12", Customer::Tovik},
                        Case{"/data/Bramwick/week12", Customer::Bramwick},
                        Case{"/data/Tovikx/week12", Customer::Generic},
                        Case{"/data/tovik/week12", Customer::Generic},
                        Case{"/data/Bramwick/Tovik/week12", Customer::Tovik},
                        Case{"/data/week12", Customer::Generic}}) {
    EXPECT_EQ(CustomerExtension::fromPath(c.path), c.expected) << c.path;
  }
  // fromMarker() wants the bare name, while toString() puts "Customer." in front of it. The text
  // of toString() can therefore not be fed back in: "Customer.Bramwick" gives Generic.
  EXPECT_EQ(CustomerExtension::fromMarker("Bramwick"), Customer::Bramwick);
  EXPECT_EQ(CustomerExtension::fromMarker("Customer.Bramwick"), Customer::Generic);
  EXPECT_EQ(CustomerExtension::fromMarker("Other"), Customer::Generic);
  EXPECT_EQ(CustomerExtension::fromMarker(""), Customer::Generic);
  EXPECT_EQ(CustomerExtension::toString(Customer::Tovik), "Customer.Tovik");
  EXPECT_TRUE(CustomerExtension::groupsPackages(Customer::Bramwick));
  EXPECT_FALSE(CustomerExtension::groupsPackages(Customer::Generic));
}

TEST(TovikWinkelExemplarenParser, ReadsRowsBelowAHeaderRowFurtherDown) {
  TestFolder folder;
  const auto file = folder.file("winkels.xlsx");
  // Three rows stand above the header row, so the parser has to look for the headers instead of
  // taking the first row. The last two rows hold count cells that are empty, worded or padded with
  // blanks.
  writeXlsx(file, "Intekeningen Detailoverzicht",
            {{"Overzicht"},
             {""},
             {"week 12"},
             {"Foldercode", "Formule", "Klantnummer", "Winkel", "Promotienaam en mechanisme",
              "Artikelnummer", "Omschrijving", "AdviesAantal", "AantalDefinitief", "Regio"},
             {"F1", "Super", "000123", "Dorp", "1+1", "A1", "Kaart", "3", "12", "Noord"},
             {"F1", "Super", "000124", "Stad", "1+1", "A1", "Kaart", "-2", "12.0", "Zuid"},
             {"F1", "Super", "000125", "Stad", "1+1", "A1", "Kaart", "", "twaalf", ""},
             {"F1", "Super", "000126", "Stad", "1+1", "A1", "Kaart", " +7 ", "", ""}});
  const auto records = TovikWinkelExemplarenParser::parse(file);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].klantnummer, "000123");
  EXPECT_EQ(records[0].adviesAantal, 3);
  EXPECT_EQ(records[0].aantalDefinitief, 12);
  // Regio is not a field of the record, so its cell is kept by header name under unmatched.
  EXPECT_EQ(records[0].unmatched, (TextMap{{"Regio", "Noord"}}));
  EXPECT_EQ(records[1].adviesAantal, -2);
  // A count must be a whole number once blanks are trimmed: "12.0", "twaalf" and "" give 0, while
  // "-2" keeps its sign and " +7 " gives 7.
  EXPECT_EQ(records[1].aantalDefinitief, 0);
  EXPECT_EQ(records[2].adviesAantal, 0);
  EXPECT_EQ(records[2].aantalDefinitief, 0);
  EXPECT_EQ(records[3].adviesAantal, 7);
  EXPECT_EQ(records[3].aantalDefinitief, 0);
  EXPECT_EQ(records[0].toString(),
            "TovikWinkelExemplarenData(klantnummer=000123, adviesAantal=3, aantalDefinitief=12, "
            "foldercode=F1, formule=Super, winkel=Dorp, promotienaamEnMechanisme=1+1, "
            "artikelnummer=A1, omschrijving=Kaart)");
  // The unmatched columns do not make records different.
  EXPECT_EQ(records[0].copyWith({.unmatched = TextMap{{"Regio", "West"}}}).toString(),
            records[0].toString());
}

TEST(TovikWinkelExemplarenParser, MissingHeadersAndSheetsAreRefused) {
  TestFolder folder;
  const auto wrongSheet = folder.file("blad.xlsx");
  writeXlsx(wrongSheet, "Blad1", {{"Foldercode"}});
  EXPECT_THROW(TovikWinkelExemplarenParser::parse(wrongSheet), MissingSheetsException);
  const auto noHeaders = folder.file("kop.xlsx");
  // Two known headers and a data row are not enough; the absent headers make the parser throw.
  writeXlsx(noHeaders, "Intekeningen Detailoverzicht", {{"Foldercode", "Formule"}, {"F1", "S"}});
  EXPECT_THROW(TovikWinkelExemplarenParser::parse(noHeaders), MissingHeadersException);
}

TEST(ExtraBonItemsParsers, EveryOtherColumnBecomesAnItemWithoutBlanks) {
  TestFolder folder;
  // The first row has an empty Stickers cell and the second a single space under Tasjes. Both
  // count as blank, which leaves one item per shop.
  const auto file = folder.write("extra.csv",
                                 "Relatienummer winkel,Tasjes,Stickers\n"
                                 "000123,2,\n"
                                 "000124, ,5\n");
  const auto tovik = TovikExtraBonItemsParser::parse(file);
  ASSERT_EQ(tovik.size(), 2u);
  EXPECT_EQ(tovik[0].relatienummerWinkel(), "000123");
  EXPECT_EQ(tovik[0].items(), (TextMap{{"Tasjes", "2"}}));
  EXPECT_TRUE(tovik[0].unmatched().empty());
  EXPECT_EQ(tovik[1].toString(),
            "TovikExtraBonItemsData(relatienummerWinkel=000124, items={Stickers: 5})");
  const auto bramwick = BramwickExtraBonItemsParser::parse(file);
  ASSERT_EQ(bramwick.size(), 2u);
  EXPECT_EQ(bramwick[0].toString(),
            "BramwickExtraBonItemsData(relatienummerWinkel=000123, items={Tasjes: 2})");

  const auto xlsx = folder.file("extra.xlsx");
  writeXlsx(xlsx, "Blad1", {{"Relatienummer winkel", "Tasjes"}, {"000123", "2"}});
  EXPECT_THROW(BramwickExtraBonItemsParser::parse(xlsx), MissingSheetsException);
  // Items are keyed by header, so a second Tasjes column would compete for the same key.
  const auto repeated = folder.write("dubbel.csv", "Relatienummer winkel,Tasjes,Tasjes\n1,2,3\n");
  EXPECT_THROW(TovikExtraBonItemsParser::parse(repeated), DuplicateHeadersException);
}

TEST(CustomerRecords, JsonRoundTripAndDefaults) {
  TovikWinkelExemplarenData data;
  data.klantnummer = "000123";
  data.aantalDefinitief = 4;
  data.unmatched = {{"Regio", "Noord"}};
  const json stored = data.toJson();
  // Comparing the dumped text also pins the key order, because ordered_json keeps the order of
  // insertion. Fields never set appear as "" or 0 instead of being left out.
  EXPECT_EQ(stored.dump(),
            R"({"foldercode":"","formule":"","klantnummer":"000123","winkel":"",)"
            R"("promotienaamEnMechanisme":"","artikelnummer":"","omschrijving":"",)"
            R"("adviesAantal":0,"aantalDefinitief":4,"unmatched":{"Regio":"Noord"}})");
  const auto back = TovikWinkelExemplarenData::fromJson(stored);
  EXPECT_EQ(back.toString(), data.toString());
  // toString() leaves unmatched out, so it needs a comparison of its own.
  EXPECT_EQ(back.unmatched, data.unmatched);

  const auto sparse = TovikWinkelExemplarenData::fromJson(
      json::parse(R"({"klantnummer":"7","adviesAantal":null})"));
  EXPECT_EQ(sparse.klantnummer, "7");
  EXPECT_EQ(sparse.adviesAantal, 0);
  // JSON is stricter than the spreadsheet: 1.5 and the text "1" throw here, where a bad cell
  // becomes 0.
  EXPECT_THROW(TovikWinkelExemplarenData::fromJson(json::parse(R"({"aantalDefinitief":1.5})")),
               json::type_error);
  EXPECT_THROW(TovikWinkelExemplarenData::fromJson(json::parse(R"({"aantalDefinitief":"1"})")),
               json::type_error);

  // Blank and null items are dropped on loading, so they do not come back in toJson() either.
  const auto items = BramwickExtraBonItemsData::fromJson(
      json::parse(R"({"relatienummerWinkel":"9","items":{"a":"1","b":" ","c":null}})"));
  EXPECT_EQ(items.items(), (TextMap{{"a", "1"}}));
  EXPECT_EQ(items.toJson().dump(),
            R"({"relatienummerWinkel":"9","items":{"a":"1"},"unmatched":{}})");
}
