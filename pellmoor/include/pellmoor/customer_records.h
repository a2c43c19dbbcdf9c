/*
 * Holds the rows of three customer spreadsheets as typed records, together with the enums that
 * name their sheets and columns. A file enters through one of the parse functions and comes out as
 * a vector of records, which can be turned into JSON and back, copied with changes or printed.
 * Each record's Parser alias ties its enums to the shared table parser, and the EnumNames
 * specialisations give the enumerators their texts. The two receipt item records keep their data
 * in a common base, while the shop-copies record is a plain struct.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pkg_core/enum_names.h"
#include "pkg_data_parser/data_parser.h"

// An insertion-ordered map of column header (or item name) to cell text.
using TextMap = std::vector<std::pair<std::string, std::string>>;

enum class TovikWinkelExemplarenSheetNames { intekeningenDetailoverzicht };
// The same names in the same order as the record's fields, apart from unmatched, which collects
// the columns outside this list. A new column needs an enumerator, a name in EnumNames, a field
// and an entry in Changes.
enum class TovikWinkelExemplarenDataHeaders {
  foldercode,
  formule,
  klantnummer,
  winkel,
  promotienaamEnMechanisme,
  artikelnummer,
  omschrijving,
  adviesAantal,
  aantalDefinitief
};
enum class TovikExtraBonItemsSheetNames { sheet1 };
enum class TovikExtraBonItemsDataHeaders { relatienummerWinkel };
enum class BramwickExtraBonItemsSheetNames { sheet1 };
enum class BramwickExtraBonItemsDataHeaders { relatienummerWinkel };

template <>
struct EnumNames<TovikWinkelExemplarenSheetNames> {
  static constexpr std::string_view type = "TovikWinkelExemplarenSheetNames";
  static constexpr std::array<std::string_view, 1> members = {"intekeningenDetailoverzicht"};
};
template <>
struct EnumNames<TovikWinkelExemplarenDataHeaders> {
  static constexpr std::string_view type = "TovikWinkelExemplarenDataHeaders";
  // Position decides which name belongs to which enumerator: winkel is enumerator 3 and the text
  // at index 3. Keep the array size in step as well: too small does not compile, too large leaves
  // empty names at the end.
  static constexpr std::array<std::string_view, 9> members = {"foldercode",
                                                              "formule",
                                                              "klantnummer",
                                                              "winkel",
                                                              "promotienaamEnMechanisme",
                                                              "artikelnummer",
                                                              "omschrijving",
                                                              "adviesAantal",
                                                              "aantalDefinitief"};
};
template <>
struct EnumNames<TovikExtraBonItemsSheetNames> {
  static constexpr std::string_view type = "TovikExtraBonItemsSheetNames";
  static constexpr std::array<std::string_view, 1> members = {"sheet1"};
};
template <>
struct EnumNames<TovikExtraBonItemsDataHeaders> {
  static constexpr std::string_view type = "TovikExtraBonItemsDataHeaders";
  static constexpr std::array<std::string_view, 1> members = {"relatienummerWinkel"};
};
template <>
struct EnumNames<BramwickExtraBonItemsSheetNames> {
  static constexpr std::string_view type = "BramwickExtraBonItemsSheetNames";
  static constexpr std::array<std::string_view, 1> members = {"sheet1"};
};
// Reads the same as the Tovik counterpart, but is needed separately because a specialisation
// belongs to exactly one enum type.
template <>
struct EnumNames<BramwickExtraBonItemsDataHeaders> {
  static constexpr std::string_view type = "BramwickExtraBonItemsDataHeaders";
  static constexpr std::array<std::string_view, 1> members = {"relatienummerWinkel"};
};

// One row of the Tovik shop-copies spreadsheet: what a shop ordered of a
// promotion's article.
struct TovikWinkelExemplarenData {
  using Parser = DataParser<TovikWinkelExemplarenSheetNames, TovikWinkelExemplarenDataHeaders,
                            TovikWinkelExemplarenData>;

  // The fields to replace in a copy. Each starts without a value, which differs from holding an
  // empty text or 0, so a caller can also ask for a field to be emptied.
  struct Changes {
    std::optional<std::string> foldercode = {};
    std::optional<std::string> formule = {};
    std::optional<std::string> klantnummer = {};
    std::optional<std::string> winkel = {};
    std::optional<std::string> promotienaamEnMechanisme = {};
    std::optional<std::string> artikelnummer = {};
    std::optional<std::string> omschrijving = {};
    std::optional<int> adviesAantal = {};
    std::optional<int> aantalDefinitief = {};
    std::optional<TextMap> unmatched = {};
  };

  std::string foldercode;
  std::string formule;
  std::string klantnummer;
  std::string winkel;
  std::string promotienaamEnMechanisme;
  std::string artikelnummer;
  std::string omschrijving;
  // The initialisers keep a default-constructed record defined; a plain int would otherwise hold
  // an arbitrary value, while the strings start empty by themselves.
  int adviesAantal = 0;
  int aantalDefinitief = 0;
  // Columns no header claims; not part of the text form.
  TextMap unmatched;

  static TovikWinkelExemplarenData fromRow(const Sheet::Row& row, int rowNumber,
                                           const Parser& parser);
  // Missing or null texts are empty, missing or null counts 0; a count that
  // is not an integer fails with nlohmann::json::type_error.
  static TovikWinkelExemplarenData fromJson(const nlohmann::ordered_json& map);
  // An ordered_json keeps its keys in the order they were added, where the library's default json
  // type sorts them by name.
  nlohmann::ordered_json toJson() const;
  TovikWinkelExemplarenData copyWith(const Changes& changes) const;
  std::string toString() const;
};

// One row of an extra receipt items spreadsheet: a shop number and its items
// (column header → cell). Blank items are dropped on construction.
class ExtraBonItemsData {
 public:
  const std::string& relatienummerWinkel() const { return relatienummerWinkel_; }
  // A vector of pairs rather than a map, so the column order is kept, a lookup is a linear search,
  // and the type itself does not prevent a repeated key.
  const TextMap& items() const { return items_; }
  const TextMap& unmatched() const { return unmatched_; }
  nlohmann::ordered_json toJson() const;

 protected:
  // Protected, so a record exists only as one of the customer types. The data is private to this
  // class and has no setters, so derived records get their values through here and the dropping of
  // blank items covers them all.
  ExtraBonItemsData(std::string relatienummerWinkel, TextMap items, TextMap unmatched);
  // className + "(relatienummerWinkel=" ... ", items={key: value, ...})".
  std::string toString(std::string_view className) const;
  // The parts of a record in the order of the constructor's parameters. The shared JSON reading
  // returns these instead of a finished object, since the base cannot know which customer type the
  // caller wants.
  struct Fields {
    std::string relatienummerWinkel;
    TextMap items;
    TextMap unmatched;
  };
  static Fields fieldsFromJson(const nlohmann::ordered_json& map);

 private:
  std::string relatienummerWinkel_;
  TextMap items_;
  TextMap unmatched_;
};

// Serves both customer types, as they have the same fields. A value for items stands for the whole
// map; there is no way to name a single item to change.
struct ExtraBonItemsChanges {
  std::optional<std::string> relatienummerWinkel = {};
  std::optional<TextMap> items = {};
  std::optional<TextMap> unmatched = {};
};

// Adds no data of its own. The separate type binds the parser to this customer's enums and
// supplies the class name of the text form. Nothing is virtual, so hold records by their concrete
// type.
class TovikExtraBonItemsData : public ExtraBonItemsData {
 public:
  using Parser = DataParser<TovikExtraBonItemsSheetNames, TovikExtraBonItemsDataHeaders,
                            TovikExtraBonItemsData>;
  TovikExtraBonItemsData(std::string relatienummerWinkel, TextMap items, TextMap unmatched)
      : ExtraBonItemsData(std::move(relatienummerWinkel), std::move(items), std::move(unmatched)) {}

  static TovikExtraBonItemsData fromRow(const Sheet::Row& row, int rowNumber, const Parser& parser);
  static TovikExtraBonItemsData fromJson(const nlohmann::ordered_json& map);
  TovikExtraBonItemsData copyWith(const ExtraBonItemsChanges& changes) const;
  // The qualification is required: this parameterless toString hides the base's version, so an
  // unqualified call with an argument would not compile.
  std::string toString() const { return ExtraBonItemsData::toString("TovikExtraBonItemsData"); }
};

class BramwickExtraBonItemsData : public ExtraBonItemsData {
 public:
  using Parser = DataParser<BramwickExtraBonItemsSheetNames, BramwickExtraBonItemsDataHeaders,
                            BramwickExtraBonItemsData>;
  BramwickExtraBonItemsData(std::string relatienummerWinkel, TextMap items, TextMap unmatched)
      : ExtraBonItemsData(std::move(relatienummerWinkel), std::move(items), std::move(unmatched)) {}

  static BramwickExtraBonItemsData fromRow(const Sheet::Row& row, int rowNumber,
                                           const Parser& parser);
  static BramwickExtraBonItemsData fromJson(const nlohmann::ordered_json& map);
  BramwickExtraBonItemsData copyWith(const ExtraBonItemsChanges& changes) const;
  std::string toString() const { return ExtraBonItemsData::toString("BramwickExtraBonItemsData"); }
};

// The parsers of the customers' spreadsheets (xlsx, xlsm, ods, csv, tsv).
// The spreadsheet's read errors and the table parser's exceptions
// (missing sheets, missing headers, repeated headers) pass to the caller.
namespace TovikWinkelExemplarenParser {
// The result is returned by value and errors are thrown, so a failed read gives the caller no
// partial list.
std::vector<TovikWinkelExemplarenData> parse(const std::filesystem::path& file);
}
namespace TovikExtraBonItemsParser {
std::vector<TovikExtraBonItemsData> parse(const std::filesystem::path& file);
}
namespace BramwickExtraBonItemsParser {
std::vector<BramwickExtraBonItemsData> parse(const std::filesystem::path& file);
}
