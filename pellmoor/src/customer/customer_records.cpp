/*
 * Turns rows of the customers' spreadsheets into records and converts those records to and from
 * JSON. Each parse function names its sheet and headers and hands them to parseTable, which lets
 * the data parser call the record's fromRow. For the two extra-items records a second pass,
 * unmatchedAsItems, moves the columns without a known header into the items. When JSON is read, an
 * absent or null field becomes an empty or zero value, while a text or count of the wrong type
 * throws.
 */
#include "pellmoor/customer_records.h"

#include <charconv>

#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "pkg_spreadsheet/spreadsheet.h"

using json = nlohmann::ordered_json;

namespace {

// A decimal integer with an optional sign, blanks around it ignored, else 0
// ("12.0", "", "twelve" give 0).
int countOfCell(const std::string& cell) {
  const std::string trimmed = StringExtension::trim(cell);
  // The view points into trimmed, so that string has to stay a named local for as long as the view
  // is used.
  std::string_view text = trimmed;
  // from_chars accepts a minus sign but no plus sign, so the plus is taken off by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so the end check demands that the
  // whole text was used: "12.0" stops at the dot after 12 and gives 0. A number too large for int
  // comes back as an error and gives 0 too.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
  return value;
}

// A value that is present but not a string makes get throw the library's type error.
std::string textOf(const json& map, const char* key) {
  if (!map.contains(key) || map.at(key).is_null()) return "";
  return map.at(key).get<std::string>();
}

int countOf(const json& map, const char* key) {
  if (!map.contains(key) || map.at(key).is_null()) return 0;
  const json& value = map.at(key);
  // get<int> alone would quietly turn 2.5 into 2 and true into 1, so the type is checked first.
  if (!value.is_number_integer()) {
    throw json::type_error::create(
        302,
        std::string("type must be an integer for \"") + key + "\", but is " + value.type_name(),
        &value);
  }
  return value.get<int>();
}

// The entries keep the order they have in the JSON object, because ordered_json does not sort its
// keys.
TextMap textMapOf(const json& map, const char* key) {
  TextMap entries;
  if (!map.contains(key) || map.at(key).is_null()) return entries;
  const json& object = map.at(key);
  if (!object.is_object()) {
    throw json::type_error::create(
        302,
        std::string("type must be an object for \"") + key + "\", but is " + object.type_name(),
        &object);
  }
  for (const auto& [name, value] : object.items()) {
    if (value.is_null()) {
      entries.emplace_back(name, "");
    } else if (value.is_string()) {
      entries.emplace_back(name, value.get<std::string>());
    } else {
      // Other types are kept as their JSON text, so the number 3 becomes "3". Strings do not come
      // this way, since dump would put quotes around them.
      entries.emplace_back(name, value.dump());
    }
  }
  return entries;
}

json textMapJson(const TextMap& entries) {
  json object = json::object();
  // If a name occurs twice in the list, the later value replaces the earlier one, because an
  // object holds a key once.
  for (const auto& [name, value] : entries) object[name] = value;
  return object;
}

// Looks at the values and not at the names; the values that stay are not trimmed.
TextMap withoutBlanks(TextMap entries) {
  std::erase_if(entries, [](const auto& entry) { return StringExtension::isBlank(entry.second); });
  return entries;
}

// Shared by the three parsers: Record supplies fromRow, SheetKey and HeaderKey are the enums that
// the two name maps refer to. The sheet with key value 0 is passed to the parser, which fits maps
// that hold a single sheet. The spreadsheet is read before the parser is built on it.
template <typename Record, typename SheetKey, typename HeaderKey>
std::vector<Record> parseTable(const std::filesystem::path& file, const json& sheetNames,
                               const json& headers) {
  Spreadsheet spreadsheet(file);
  spreadsheet.readSync();
  DataParser<SheetKey, HeaderKey, Record> parser(
      &Record::fromRow, jsonToMappedEnum<HeaderKey>(headers), static_cast<SheetKey>(0),
      jsonToMappedEnum<SheetKey>(sheetNames), spreadsheet);
  return parser.parse();
}

// The extra-items parsers turn every column but the shop number into an item.
template <typename Record>
std::vector<Record> unmatchedAsItems(std::vector<Record> records) {
  std::vector<Record> moved;
  moved.reserve(records.size());
  for (const Record& record : records) {
    // unmatched is set to an explicit empty map, because a change that is left out would keep the
    // old entries and the columns would then be present twice.
    moved.push_back(record.copyWith({.items = record.unmatched(), .unmatched = TextMap{}}));
  }
  return moved;
}

}  // namespace

// Must keep the signature that parseTable passes to the parser; the unnamed int is not used here.
TovikWinkelExemplarenData TovikWinkelExemplarenData::fromRow(const Sheet::Row& row, int,
                                                             const Parser& parser) {
  using H = TovikWinkelExemplarenDataHeaders;
  TovikWinkelExemplarenData data;
  data.foldercode = parser.getField(row, H::foldercode);
  data.formule = parser.getField(row, H::formule);
  data.klantnummer = parser.getField(row, H::klantnummer);
  data.winkel = parser.getField(row, H::winkel);
  data.promotienaamEnMechanisme = parser.getField(row, H::promotienaamEnMechanisme);
  data.artikelnummer = parser.getField(row, H::artikelnummer);
  data.omschrijving = parser.getField(row, H::omschrijving);
  // Counts go through countOfCell, so an empty or non-numeric cell gives 0 and does not stop the
  // import.
  data.adviesAantal = countOfCell(parser.getField(row, H::adviesAantal));
  data.aantalDefinitief = countOfCell(parser.getField(row, H::aantalDefinitief));
  data.unmatched = parser.getUnmatched(row);
  return data;
}

// The keys must stay equal to those in toJson. A key that differs is taken as absent, so the field
// would come back empty or 0 without an error.
TovikWinkelExemplarenData TovikWinkelExemplarenData::fromJson(const json& map) {
  TovikWinkelExemplarenData data;
  data.foldercode = textOf(map, "foldercode");
  data.formule = textOf(map, "formule");
  data.klantnummer = textOf(map, "klantnummer");
  data.winkel = textOf(map, "winkel");
  data.promotienaamEnMechanisme = textOf(map, "promotienaamEnMechanisme");
  data.artikelnummer = textOf(map, "artikelnummer");
  data.omschrijving = textOf(map, "omschrijving");
  data.adviesAantal = countOf(map, "adviesAantal");
  data.aantalDefinitief = countOf(map, "aantalDefinitief");
  data.unmatched = textMapOf(map, "unmatched");
  return data;
}

json TovikWinkelExemplarenData::toJson() const {
  json map = json::object();
  map["foldercode"] = foldercode;
  map["formule"] = formule;
  map["klantnummer"] = klantnummer;
  map["winkel"] = winkel;
  map["promotienaamEnMechanisme"] = promotienaamEnMechanisme;
  map["artikelnummer"] = artikelnummer;
  map["omschrijving"] = omschrijving;
  map["adviesAantal"] = adviesAantal;
  map["aantalDefinitief"] = aantalDefinitief;
  map["unmatched"] = textMapJson(unmatched);
  return map;
}

// Each field of changes is optional: one that is not set keeps the current value, while one set to
// an empty text or 0 does replace it. With just klantnummer given, the other fields are copied
// unchanged.
TovikWinkelExemplarenData TovikWinkelExemplarenData::copyWith(const Changes& changes) const {
  TovikWinkelExemplarenData copy = *this;
  copy.foldercode = changes.foldercode.value_or(foldercode);
  copy.formule = changes.formule.value_or(formule);
  copy.klantnummer = changes.klantnummer.value_or(klantnummer);
  copy.winkel = changes.winkel.value_or(winkel);
  copy.promotienaamEnMechanisme =
      changes.promotienaamEnMechanisme.value_or(promotienaamEnMechanisme);
  copy.artikelnummer = changes.artikelnummer.value_or(artikelnummer);
  copy.omschrijving = changes.omschrijving.value_or(omschrijving);
  copy.adviesAantal = changes.adviesAantal.value_or(adviesAantal);
  copy.aantalDefinitief = changes.aantalDefinitief.value_or(aantalDefinitief);
  copy.unmatched = changes.unmatched.value_or(unmatched);
  return copy;
}

// The unmatched columns are left out of this text.
std::string TovikWinkelExemplarenData::toString() const {
  return "TovikWinkelExemplarenData(klantnummer=" + klantnummer +
         ", adviesAantal=" + intToText(adviesAantal) +
         ", aantalDefinitief=" + intToText(aantalDefinitief) + ", foldercode=" + foldercode +
         ", formule=" + formule + ", winkel=" + winkel +
         ", promotienaamEnMechanisme=" + promotienaamEnMechanisme +
         ", artikelnummer=" + artikelnummer + ", omschrijving=" + omschrijving + ")";
}

// Blank values are dropped here and not in a parser, so maps that come from JSON or from copyWith
// are filtered in the same way as those from a sheet.
ExtraBonItemsData::ExtraBonItemsData(std::string relatienummerWinkel, TextMap items,
                                     TextMap unmatched)
    : relatienummerWinkel_(std::move(relatienummerWinkel)),
      items_(withoutBlanks(std::move(items))),
      unmatched_(withoutBlanks(std::move(unmatched))) {}

json ExtraBonItemsData::toJson() const {
  json map = json::object();
  map["relatienummerWinkel"] = relatienummerWinkel_;
  map["items"] = textMapJson(items_);
  map["unmatched"] = textMapJson(unmatched_);
  return map;
}

// The derived record passes its own class name, so both can share this text. Items a=1 and b=2
// appear as "items={a: 1, b: 2}"; the unmatched map is not shown.
std::string ExtraBonItemsData::toString(std::string_view className) const {
  std::string text =
      std::string(className) + "(relatienummerWinkel=" + relatienummerWinkel_ + ", items={";
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i > 0) text += ", ";
    text += items_[i].first + ": " + items_[i].second;
  }
  return text + "})";
}

// Returns the loose parts instead of a record, so that each derived fromJson can move them into
// its own type.
ExtraBonItemsData::Fields ExtraBonItemsData::fieldsFromJson(const json& map) {
  return {textOf(map, "relatienummerWinkel"), textMapOf(map, "items"), textMapOf(map, "unmatched")};
}

TovikExtraBonItemsData TovikExtraBonItemsData::fromRow(const Sheet::Row& row, int,
                                                       const Parser& parser) {
  // The items start empty and the other columns go into unmatched; unmatchedAsItems moves them
  // over after the whole table has been parsed.
  return {parser.getField(row, TovikExtraBonItemsDataHeaders::relatienummerWinkel),
          {},
          parser.getUnmatched(row)};
}

TovikExtraBonItemsData TovikExtraBonItemsData::fromJson(const json& map) {
  Fields fields = fieldsFromJson(map);
  return {std::move(fields.relatienummerWinkel), std::move(fields.items),
          std::move(fields.unmatched)};
}

// Builds a new record through the constructor, so blank values in changed maps are dropped here as
// well.
TovikExtraBonItemsData TovikExtraBonItemsData::copyWith(const ExtraBonItemsChanges& changes) const {
  return {changes.relatienummerWinkel.value_or(relatienummerWinkel()),
          changes.items.value_or(items()), changes.unmatched.value_or(unmatched())};
}

// Same steps as for the Tovik record, but with the Bramwick header enum, so the two record types
// cannot be mixed up in a call.
BramwickExtraBonItemsData BramwickExtraBonItemsData::fromRow(const Sheet::Row& row, int,
                                                             const Parser& parser) {
  return {parser.getField(row, BramwickExtraBonItemsDataHeaders::relatienummerWinkel),
          {},
          parser.getUnmatched(row)};
}

BramwickExtraBonItemsData BramwickExtraBonItemsData::fromJson(const json& map) {
  Fields fields = fieldsFromJson(map);
  return {std::move(fields.relatienummerWinkel), std::move(fields.items),
          std::move(fields.unmatched)};
}

BramwickExtraBonItemsData BramwickExtraBonItemsData::copyWith(
    const ExtraBonItemsChanges& changes) const {
  return {changes.relatienummerWinkel.value_or(relatienummerWinkel()),
          changes.items.value_or(items()), changes.unmatched.value_or(unmatched())};
}

namespace TovikWinkelExemplarenParser {
std::vector<TovikWinkelExemplarenData> parse(const std::filesystem::path& file) {
  // The left texts must match the spreadsheet, the right ones must match the enumerator names that
  // jsonToMappedEnum looks up. Every inner list is a pair that starts with a string, which makes
  // the JSON library build an object; an entry of another shape would turn the whole map into an
  // array.
  return parseTable<TovikWinkelExemplarenData, TovikWinkelExemplarenSheetNames,
                    TovikWinkelExemplarenDataHeaders>(
      file, {{"Intekeningen Detailoverzicht", "intekeningenDetailoverzicht"}},
      {{"Foldercode", "foldercode"},
       {"Formule", "formule"},
       {"Klantnummer", "klantnummer"},
       {"Winkel", "winkel"},
       {"Promotienaam en mechanisme", "promotienaamEnMechanisme"},
       {"Artikelnummer", "artikelnummer"},
       {"Omschrijving", "omschrijving"},
       {"AdviesAantal", "adviesAantal"},
       {"AantalDefinitief", "aantalDefinitief"}});
}
}  // namespace TovikWinkelExemplarenParser

namespace TovikExtraBonItemsParser {
std::vector<TovikExtraBonItemsData> parse(const std::filesystem::path& file) {
  // Just the shop number has a known header. The remaining columns come back as unmatched and so
  // become the items, whatever their captions are.
  return unmatchedAsItems(parseTable<TovikExtraBonItemsData, TovikExtraBonItemsSheetNames,
                                     TovikExtraBonItemsDataHeaders>(
      file, {{"Sheet1", "sheet1"}}, {{"Relatienummer winkel", "relatienummerWinkel"}}));
}
}  // namespace TovikExtraBonItemsParser

namespace BramwickExtraBonItemsParser {
std::vector<BramwickExtraBonItemsData> parse(const std::filesystem::path& file) {
  // Works as the Tovik parser above, with the shop number as the one mapped column.
  return unmatchedAsItems(parseTable<BramwickExtraBonItemsData, BramwickExtraBonItemsSheetNames,
                                     BramwickExtraBonItemsDataHeaders>(
      file, {{"Sheet1", "sheet1"}}, {{"Relatienummer winkel", "relatienummerWinkel"}}));
}
}  // namespace BramwickExtraBonItemsParser
