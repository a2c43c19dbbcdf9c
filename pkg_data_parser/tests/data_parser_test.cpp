/*
 * Runs the table parser on small CSV files written to the temporary folder, and checks the records
 * it returns or the exact message of its refusal. Most tests go through two helpers, one that
 * parses a text to the end and one that expects a given exception. The parser is built directly
 * where a test needs its state after a failure.
 */
#include "pkg_data_parser/data_parser.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>

#include "pkg_core/number_text.h"

enum class SheetKey { orders, extras };
enum class HeaderKey { shop, copies, note };

// The specialisations stand outside the unnamed namespace, because a template can only be
// specialised in a namespace that encloses it.
template <>
struct EnumNames<SheetKey> {
  static constexpr std::string_view type = "SheetKey";
  static constexpr auto members = std::to_array<std::string_view>({"orders", "extras"});
};

template <>
struct EnumNames<HeaderKey> {
  static constexpr std::string_view type = "HeaderKey";
  static constexpr auto members = std::to_array<std::string_view>({"shop", "copies", "note"});
};

namespace {

struct Order {
  int row;
  std::string shop;
  std::string copies;
  std::vector<std::pair<std::string, std::string>> unmatched;
};

using Parser = DataParser<SheetKey, HeaderKey, Order>;

// Owns one CSV file, which is removed with the object, so the object must live until the
// spreadsheet has been read.
class TempCsv {
 public:
  explicit TempCsv(const std::string& content) {
    std::random_device random;
    // Two random numbers in the name keep test runs that share the temporary folder from
    // overwriting each other's files.
    path_ = std::filesystem::temp_directory_path() /
            ("parser-" + intToText(random()) + intToText(random()) + ".csv");
    // The temporary stream is destroyed at the end of this statement, so the content is written
    // out before anyone reads the path.
    std::ofstream(path_) << content;
  }
  ~TempCsv() { std::filesystem::remove(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Two texts stand for the shop, so a complete header row needs three keys although the map has
// four entries.
const MappedEnum<HeaderKey> kHeaders = jsonToMappedEnum<HeaderKey>(nlohmann::ordered_json::parse(
    R"({"Filiaal": "shop", "Winkel": "shop", "Aantal": "copies", "Opmerking": "note"})"));
const MappedEnum<SheetKey> kOneSheet = {{"Sheet1", SheetKey::orders}};

Order parseOrder(const Sheet::Row& row, int number, Parser& parser) {
  return {number, parser.getField(row, HeaderKey::shop), parser.getField(row, HeaderKey::copies),
          parser.getUnmatched(row)};
}

std::vector<Order> parseCsv(const std::string& content,
                            const MappedEnum<SheetKey>& sheets = kOneSheet) {
  TempCsv csv(content);
  Spreadsheet spreadsheet(csv.path());
  // The parser only looks at what has been read, so reading comes before parsing.
  spreadsheet.readSync();
  Parser parser(parseOrder, kHeaders, SheetKey::orders, sheets, spreadsheet);
  return parser.parse();
}

template <typename Exception>
std::string refusalOf(const std::string& content, const MappedEnum<SheetKey>& sheets = kOneSheet) {
  // Only the expected exception is caught. Another kind leaves the helper and fails the test with
  // its own message.
  try {
    parseCsv(content, sheets);
  } catch (const Exception& error) {
    EXPECT_TRUE(error.stackTrace().empty());
    return error.what();
  }
  ADD_FAILURE() << "no refusal";
  return {};
}

TEST(DataParser, FindsTheHeaderRowBelowTitlesAndParsesEveryRowBelowIt) {
  // The header stands in row 2 with its columns in another order than the map: shop is column 1,
  // note 2 and copies 3. Columns 0 and 4 are left over.
  const std::vector<Order> orders = parseCsv(
      "Bestelling week 12;;;;\n"
      ";;;;\n"
      "x;Winkel;Opmerking;Aantal;\n"
      "left;12;a;3;right\n"
      ";;;;\n"
      "l2;14;b;5;r2\n");
  ASSERT_EQ(orders.size(), 3u);
  EXPECT_EQ(orders[0].row, 3);
  EXPECT_EQ(orders[0].shop, "12");
  EXPECT_EQ(orders[0].copies, "3");
  // Two unclaimed columns: "x" and the unnamed last one.
  EXPECT_EQ(orders[0].unmatched,
            (std::vector<std::pair<std::string, std::string>>{{"x", "left"}, {"", "right"}}));
  EXPECT_EQ(orders[1].shop, "");  // empty rows inside the table are passed on
  EXPECT_EQ(orders[2].row, 5);
}

TEST(DataParser, UnnamedExtraColumnsLeaveTheRightHandCell) {
  // Both unnamed columns share the empty header text, so the right cell replaces the left one.
  const std::vector<Order> orders = parseCsv(
      "Filiaal;;Aantal;;Opmerking\n"
      "7;first;2;second;n\n");
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0].unmatched,
            (std::vector<std::pair<std::string, std::string>>{{"", "second"}}));
}

TEST(DataParser, HeaderSearchPicksTheUpperCompleteRowOrNamesWhatTheBestRowLacks) {
  std::string eleventhRow;
  // Ten title rows fill indexes 0 to 9, the whole search range. The complete header at index 10 is
  // not looked at, so all three keys count as missing.
  for (int row = 0; row < 10; ++row) eleventhRow += "title;;\n";
  eleventhRow += "Filiaal;Aantal;Opmerking\n1;2;3\n";
  EXPECT_EQ(refusalOf<MissingHeadersException>(eleventhRow),
            "MissingHeadersException({HeaderKey.shop, HeaderKey.copies, HeaderKey.note})");

  // Rows 1 and 3 hold two wanted headers each; the later one counts.
  EXPECT_EQ(refusalOf<MissingHeadersException>("t;;\n"
                                               "Filiaal;Aantal;\n"
                                               "t;;\n"
                                               "Aantal;Opmerking;\n"
                                               "1;2;3\n"),
            "MissingHeadersException({HeaderKey.shop})");

  // Both upper rows hold every wanted key, as Winkel also means the shop. The upper one becomes
  // the header and the other is parsed as a record.
  const std::vector<Order> orders = parseCsv(
      "Filiaal;Aantal;Opmerking\n"
      "Winkel;Aantal;Opmerking\n"
      "9;8;7\n");
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[0].shop, "Winkel");
}

TEST(DataParser, RepeatedHeaderTextsAreRefused) {
  // Extra belongs to no key, yet repeating it is refused. The two empty cells at the end are not
  // reported.
  EXPECT_EQ(refusalOf<DuplicateHeadersException>(
                "Filiaal;Aantal;Opmerking;Extra;Extra;;\n1;2;3;4;5;;x\n"),
            "DuplicateHeadersException({Extra})");
  // Here a wanted header is repeated. The header search accepts the row, so the refusal comes from
  // the check that follows it.
  EXPECT_EQ(refusalOf<DuplicateHeadersException>("Aantal;Filiaal;Aantal;Opmerking\n1;2;3;4\n"),
            "DuplicateHeadersException({Aantal})");
  // Two empty header cells are no repetition.
  EXPECT_EQ(parseCsv("Filiaal;;Aantal;;Opmerking\n1;2;3;4;5\n").size(), 1u);
}

TEST(DataParser, EverySheetOfTheMapMustBePresent) {
  // Only the orders sheet would be parsed, but the map also names Extra, so the table is refused
  // before its headers are searched.
  const MappedEnum<SheetKey> twoSheets = {{"Sheet1", SheetKey::orders},
                                          {"Extra", SheetKey::extras}};
  EXPECT_EQ(refusalOf<MissingSheetsException>("Filiaal;Aantal;Opmerking\n", twoSheets),
            "MissingSheetsException({SheetKey.extras})");
}

TEST(DataParser, RowParserFailuresPassOn) {
  TempCsv csv("Filiaal;Aantal;Opmerking\n1;2;3\n");
  Spreadsheet spreadsheet(csv.path());
  spreadsheet.readSync();
  Parser parser(
      [](const Sheet::Row&, int, Parser&) -> Order { throw std::runtime_error("bad row"); },
      kHeaders, SheetKey::orders, kOneSheet, spreadsheet);
  EXPECT_THROW(parser.parse(), std::runtime_error);
  // The indexes are set before the first row is parsed, so they can still be read after the row
  // parser has thrown.
  EXPECT_EQ(parser.headerRowIndex(), 0);
  EXPECT_EQ(parser.headerIndexes().at(HeaderKey::note), 2);
}

TEST(DataParser, MappedEnumsRefuseUnknownNames) {
  // The text X may be anything. The refusal is about "nothing", which is not a member of
  // HeaderKey.
  EXPECT_THROW(jsonToMappedEnum<HeaderKey>(nlohmann::ordered_json::parse(R"({"X": "nothing"})")),
               std::invalid_argument);
}

}  // namespace
