/*
 * Exercises the gathering of shops end to end: shops come in from a distribution list, from stored
 * JSON or by hand, entries are attached to them by shop name, and the result is merged, stored or
 * turned into a text report. The Vergaren tests first build a project folder, then a job on its
 * path, then a Vergaren from the job's parameters, so the plain file names they pass end up under
 * that folder. The final test needs no folder and calls the comparison of report lines directly.
 */
#include <gtest/gtest.h>

#include "pellmoor/vergaren.h"
#include "pkg_spreadsheet/spreadsheet.h"
#include "pkg_spreadsheet/verdeling_extension.h"
#include "test_folder.h"
#include "test_job.h"

using json = nlohmann::ordered_json;

namespace {

// Reads the shops of a distribution list file into the gathering.
void readShops(Vergaren& vergaren, const std::filesystem::path& file) {
  Spreadsheet spreadsheet(file);
  spreadsheet.readSync();
  const Sheet sheet = spreadsheet.getFirstSheet();
  // The columns are found by their annotation in the sheet, not at fixed positions, which lets one
  // test below leave out the link and description columns.
  vergaren.readSheet(sheet, VerdelingExtension::findVokIdAnnotationColumnIndex(sheet),
                     VerdelingExtension::findVokLinkAnnotationColumnIndex(sheet),
                     VerdelingExtension::findVokDescriptionAnnotationColumnIndex(sheet));
}

// The third field is fixed and the fourth is empty, which explains the "Filiaal specifiek, , " in
// the expected texts.
VergaarInfo entry(const std::string& info, const std::string& filename = "f.pdf",
                  std::vector<std::string> extra = {}) {
  return {info, filename, "Filiaal specifiek", "", std::move(extra)};
}

// One item with a variable count. The unmatched columns are a separate argument so that a test can
// change them alone.
TovikExtraBonItemsData tasjes(const std::string& shop, const std::string& count,
                              TextMap unmatched = {}) {
  return TovikExtraBonItemsData(shop, {{"Tasjes", count}}, std::move(unmatched));
}

}  // namespace

TEST(Vergaren, ShopsFromADistributionListFirstRowWins) {
  TestFolder project("klanten/Tovik/week12");
  TestJob job(project.path());
  // Three data rows give two shops, because 000123 occurs twice: its later row (L9, Anders) must
  // not replace L1 and "Dorp, Markt".
  const auto list = project.write("week12_verdeling.tsv",
                                  "\t\t\t@path+stacks_A5\n"
                                  "@vokId\t@vokLink\t@vokDescription\tAantal\n"
                                  "000123\tL1\tDorp, Markt\t10\n"
                                  "000124\tL2\tStad\t5\n"
                                  "000123\tL9\tAnders\t3\n");
  Vergaren vergaren(job.parameters);
  readShops(vergaren, list);
  ASSERT_EQ(vergaren.filialen.size(), 2u);
  const Filiaal& first = vergaren.filialen[0];
  EXPECT_EQ(first.name, "000123");
  EXPECT_EQ(first.link, "L1");
  EXPECT_EQ(first.description, "Dorp, Markt");
  // The list names no customer; it is expected from the project path, which contains Tovik.
  EXPECT_EQ(first.customer, Customer::Tovik);
  EXPECT_TRUE(first.colorize);

  vergaren.addVergaarInfo("000123", entry("stacks_A5_ez"));
  vergaren.addVergaarInfo("000123", entry("stacks_A5_ez"));
  // No shop has this name, so the call must neither add a shop nor touch the two entries of
  // 000123.
  vergaren.addVergaarInfo("999999", entry("stacks_A5_ez"));
  EXPECT_EQ(vergaren.filialen[0].info().size(), 2u) << "entries are never de-duplicated";
  // The text holds customer, link, name and description, then four fields for each entry. The
  // fourth field is empty, so the text ends in a comma and a blank.
  EXPECT_EQ(vergaren.filialen[0].toString(),
            "Customer.Tovik, L1, 000123, Dorp, Markt, stacks_A5_ez, f.pdf, Filiaal specifiek, , "
            "stacks_A5_ez, f.pdf, Filiaal specifiek, ");

  std::vector<std::string> messages;
  vergaren.addTovikExtraBonItems("000124", tasjes("000124", "2"), &messages);
  // Differing only in unmatched columns: the same entry.
  vergaren.addTovikExtraBonItems("000124", tasjes("000124", "2", {{"x", "y"}}), &messages);
  // A different count makes a new entry, so three calls leave two entries. The dropped repeat is
  // not reported as a message either.
  vergaren.addTovikExtraBonItems("000124", tasjes("000124", "3"), &messages);
  EXPECT_EQ(vergaren.filialen[1].tovikExtraBonItems().size(), 2u);
  EXPECT_TRUE(messages.empty());
}

TEST(Vergaren, CustomerEntriesForUnknownShopsAreReportedToTheSink) {
  TestFolder project;
  TestJob job(project.path());
  const auto list = project.write("v.tsv",
                                  "\t@path+stacks_A5\n"
                                  "@vokId\tAantal\n"
                                  "000123\t10\n");
  Vergaren vergaren(job.parameters);
  // With no shops read, each of the four calls further down meets an unknown name.
  readShops(vergaren, list);
  EXPECT_TRUE(vergaren.isEmpty()) << "a list without a description column adds no shops";

  std::vector<std::string> messages;
  vergaren.addTovikWinkelExemplaren("000123", TovikWinkelExemplarenData{}, &messages);
  vergaren.addTovikExtraBonItems("000124", tasjes("000124", "1"), &messages);
  vergaren.addBramwickExtraBonItems("000125", BramwickExtraBonItemsData("000125", {}, {}),
                                    &messages);
  // Called without a sink: the unknown shop is passed over quietly, and 000126 is missing from the
  // expected messages.
  vergaren.addBramwickExtraBonItems("000126", BramwickExtraBonItemsData("000126", {}, {}));
  EXPECT_EQ(messages, (std::vector<std::string>{"Tovik winkel exemplaren: 000123 not found",
                                                "Tovik Extra bon items: 000124 not found",
                                                "Bramwick extra bon items: 000125 not found"}));
}

TEST(Vergaren, MergeCreatesMissingShopsForThisProject) {
  TestFolder project("Bramwick/week3");
  TestJob job(project.path());
  Vergaren whole(job.parameters);
  // The arguments here run description, link, name, while the Filiaal constructor used below takes
  // link, name, description.
  whole.filialen.push_back(Filiaal::fromProjectRoot(project.path(), "Dorp", "", "1"));

  Vergaren stored(job.parameters);
  Filiaal foreign(Customer::Tovik, "L", "2", "Stad", false);
  foreign.addInfo(entry("stacks_A4"));
  foreign.addTovikExtraBonItemsData(tasjes("2", "1"));
  stored.filialen.push_back(foreign);
  // Shares only the name "1" with the shop in whole. The merge must match on that, keep the
  // description "Dorp" and still take over the entry.
  Filiaal known(Customer::Generic, "", "1", "Other description", false);
  known.addInfo(entry("stacks_A3"));
  stored.filialen.push_back(known);

  std::vector<std::string> messages;
  whole.merge(stored, &messages);
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(whole.filialen.size(), 2u);
  EXPECT_EQ(whole.filialen[0].description, "Dorp");
  EXPECT_EQ(whole.filialen[0].info().size(), 1u);
  const Filiaal& created = whole.filialen[1];
  // Customer and colorize are not copied from the stored shop (Tovik, false): the new shop gets
  // the customer of this project and colorize true. Link and entries do carry over.
  EXPECT_EQ(created.customer, Customer::Bramwick);
  EXPECT_TRUE(created.colorize);
  EXPECT_EQ(created.link, "L");
  EXPECT_EQ(created.info().size(), 1u);
  EXPECT_EQ(created.tovikExtraBonItems().size(), 1u);
}

TEST(Vergaren, GatheringFilesRoundTripInTheVergarenFolder) {
  TestFolder project("Tovik/week12");
  TestJob job(project.path());
  Vergaren vergaren(job.parameters);
  // A missing file is no error and leaves the gathering empty.
  vergaren.readJson("week12_vergaarlijst.json");
  EXPECT_TRUE(vergaren.isEmpty());
  EXPECT_TRUE(std::filesystem::is_directory(project.file("vergaren")))
      << "reading a missing file still creates the folder";

  Filiaal shop = Filiaal::fromProjectRoot(project.path(), "Dorp", "L1", "000123");
  shop.addInfo(entry("stacks_A5_ez", "row1"));
  shop.addInfo(entry("stacks_A4_dz", "row2", {"150", "silk"}));
  TovikWinkelExemplarenData copies;
  copies.klantnummer = "000123";
  copies.aantalDefinitief = 12;
  shop.addTovikWinkelExemplarenData(copies);
  shop.addBramwickExtraBonItemsData(BramwickExtraBonItemsData("000123", {{"Pen", "1"}}, {}));
  vergaren.filialen.push_back(shop);
  vergaren.writeJson("week12_vergaarlijst.json");

  const std::string written = readText(project.file("vergaren/week12_vergaarlijst.json"));
  // Compares the raw text, which pins the two-space indentation and the order of the keys, not
  // just the values.
  EXPECT_TRUE(written.starts_with("[\n  {\n    \"customer\": \"Tovik\",\n    \"link\": \"L1\","))
      << written;
  const json stored = json::parse(written);
  EXPECT_EQ(stored[0]["info"][0]["extra"], "") << "no extra tokens: the empty text";
  EXPECT_EQ(stored[0]["info"][1]["extra"], "150_silk");

  Vergaren back(job.parameters);
  back.readJson("week12_vergaarlijst.json");
  ASSERT_EQ(back.filialen.size(), 1u);
  EXPECT_EQ(back.filialen[0].toJson(), stored[0]);
  // An entry without extra tokens does not come back identical: {} is stored as "" and read as one
  // empty token. Both forms give the same JSON, so the comparison above still holds.
  EXPECT_EQ(back.filialen[0].info()[0].extra, std::vector<std::string>{""});
  // The file of the distribution list week12_verdeling.tsv.
  EXPECT_EQ(Vergaren::gatheringFileName("/p/week12_verdeling.tsv"), "week12_vergaarlijst.json");
  // The part after the last underscore is replaced: a_b_c becomes a_b plus _vergaarlijst. A name
  // without an underscore is kept whole.
  EXPECT_EQ(Vergaren::gatheringFileName("/p/a_b_c.xlsx"), "a_b_vergaarlijst.json");
  EXPECT_EQ(Vergaren::gatheringFileName("/p/lijst.tsv"), "lijst_vergaarlijst.json");
}

TEST(Vergaren, StoredShopsWithDefaultsOrFaults) {
  TestFolder project;
  TestJob job(project.path());
  // The array element 5 is not an object and is skipped, so two shops remain. A null or unknown
  // customer becomes Generic or is tolerated, and a missing colorize counts as true.
  project.write("vergaren/a.json",
                R"([{"link":"","name":"7","description":"D","customer":null},)"
                R"( 5, {"link":"","name":"8","description":"E","customer":"Nobody",)"
                R"("colorize":false,"info":[{"info":"x","extra":null}]}])");
  Vergaren vergaren(job.parameters);
  vergaren.readJson("a.json");
  ASSERT_EQ(vergaren.filialen.size(), 2u);
  EXPECT_EQ(vergaren.filialen[0].customer, Customer::Generic);
  EXPECT_TRUE(vergaren.filialen[0].colorize);
  EXPECT_FALSE(vergaren.filialen[1].colorize);
  // Null and absent fields of an entry read as empty text.
  EXPECT_EQ(vergaren.filialen[1].info()[0].toString(), "x, , , ");

  project.write("vergaren/object.json", R"({"name":"7"})");
  project.write("vergaren/broken.json", R"([{"name":"7")");
  project.write("vergaren/number.json", R"([{"link":"","name":7,"description":""}])");
  project.write("vergaren/count.json",
                R"([{"link":"","name":"7","description":"","tovikWinkelExemplaren":)"
                R"([{"adviesAantal":"3"}]}])");
  // An object at the top level, cut-off JSON, a number as name and a text as count all throw.
  // json::exception is the base of both the parse and the type errors.
  for (const char* file : {"object.json", "broken.json", "number.json", "count.json"}) {
    EXPECT_THROW(vergaren.readJson(file), json::exception) << file;
  }
}

TEST(Vergaren, ReportSortsLinesSmallFormatsFirst) {
  TestFolder project;
  TestJob job(project.path());
  Vergaren vergaren(job.parameters);
  Filiaal shop = Filiaal::fromProjectRoot(project.path(), "Dorp", "", "000123");
  // Added out of order on purpose. The report puts the line without dimensions first, then 148x210
  // (area 31080), then 297x420 (124740); r1 and r2 tie on size and are ordered by the following
  // text.
  shop.addInfo({"stacks_297x420_ez_unknown", "r1", "Filiaal specifiek", "", {}});
  shop.addInfo({"stacks_148x210_dz", "r2", "Algemeen pakket", "", {}});
  shop.addInfo({"offset", "poster.pdf", "poster.pdf", "3x", {}});
  shop.addInfo({"stacks_148x210_dz", "r1", "Algemeen pakket", "", {}});
  vergaren.filialen.push_back(shop);
  // A shop without entries still gets its heading line.
  vergaren.filialen.push_back(Filiaal::fromProjectRoot(project.path(), "Stad", "", "000124"));
  vergaren.writeReport();
  EXPECT_EQ(readText(project.file("vergaren/vergaarlijst.txt")),
            "000123, Dorp\n"
            "\toffset, poster.pdf, poster.pdf, 3x\n"
            "\t148x210, dz, r1, Algemeen pakket,\n"
            "\t148x210, dz, r2, Algemeen pakket,\n"
            "\t297x420, ez, r1, Filiaal specifiek,\n"
            "000124, Stad\n");
}

TEST(ReportOrder, AreaThenWidthThenTheTextAfterTheDimensions) {
  EXPECT_LT(compareReportEntries("\tzonder maat", "\t148x210, a"), 0);
  EXPECT_LT(compareReportEntries("\t148 X 210, a", "\t297x420, a"), 0);
  // Both areas are 40000, so width 100 goes before 400 although b follows a.
  EXPECT_LT(compareReportEntries("\t100x400, b", "\t400x100, a"), 0) << "equal areas: by width";
  EXPECT_LT(compareReportEntries("\tA 148x210, a", "\tB 148x210, b"), 0);
  // With the pair above, this shows that text before the dimensions is ignored: A would otherwise
  // sort before B.
  EXPECT_GT(compareReportEntries("\tA 148x210, b", "\tB 148x210, a"), 0);
  EXPECT_EQ(compareReportEntries("\t148x210", "\t148x210"), 0);
  // An unreadable number counts as 0 instead of failing the report.
  EXPECT_LT(compareReportEntries("\tv.x.y", "\t1x1"), 0);
  // The first complete "width x height" counts: an "x" without a number
  // after it starts none, blanks around the "x" are allowed.
  EXPECT_GT(compareReportEntries("\t12 x stuks, 30x40", "\t20x20"), 0);
  // Tabs count as blanks too, so these lines are equal in order though their texts differ.
  EXPECT_EQ(compareReportEntries("\tkaart 10\tx\t20, a", "\tkaart 10 x 20, a"), 0);
  // "5x," has no number after the x, so 4x3 counts: 12 against 9.
  EXPECT_GT(compareReportEntries("\t5x, 4x3", "\t3x3"), 0);
}
