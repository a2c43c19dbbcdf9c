/*
 * Decodes an Office Open XML workbook into tables of typed cells with style positions. XlsxDecoder
 * first reads the relationships, which tell where the styles, shared strings and worksheets lie,
 * then the styles and shared strings, and last the sheets, whose cells refer to both by position.
 * Each sheet is built row by row, padding the gaps between references, and is then cut to the area
 * that holds values and charged to the shared budget. Malformed numbers, references and positions
 * end the decoding with SpreadsheetDecodeException.
 */
#include <array>
#include <cstring>
#include <map>
#include <optional>

#include "cell_numbers.h"
#include "pkg_core/int_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "workbook_decoders.h"
#include "xml_part.h"

namespace {

constexpr const char* kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kStylesType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char* kWorksheetType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr const char* kSharedStringsType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";

// The 64 default indexed colours of the workbook format.
constexpr std::array<const char*, 64> kDefaultIndexedColors = {
    "FF000000", "FFFFFFFF", "FFFF0000", "FF00FF00", "FF0000FF", "FFFFFF00", "FFFF00FF", "FF00FFFF",
    "FF000000", "FFFFFFFF", "FFFF0000", "FF00FF00", "FF0000FF", "FFFFFF00", "FFFF00FF", "FF00FFFF",
    "FF800000", "FF008000", "FF000080", "FF808000", "FF800080", "FF008080", "FFC0C0C0", "FF808080",
    "FF9999FF", "FF993366", "FFFFFFCC", "FFCCFFFF", "FF660066", "FFFF8080", "FF0066CC", "FFCCCCFF",
    "FF000080", "FFFF00FF", "FFFFFF00", "FF00FFFF", "FF800080", "FF800000", "FF008080", "FF0000FF",
    "FF00CCFF", "FFCCFFFF", "FFCCFFCC", "FFFFFF99", "FF99CCFF", "FFFF99CC", "FFCC99FF", "FFFFCC99",
    "FF3366FF", "FF33CCCC", "FF99CC00", "FFFFCC00", "FFFF9900", "FFFF6600", "FF666699", "FF969696",
    "FF003366", "FF339966", "FF003300", "FF333300", "FF993300", "FF993366", "FF333399", "FF333333",
};

// How a number cell of a cell format is read.
enum class NumberKind { number, decimalOrDigits, text, date, time };

// A text read as an integer (white space around it ignored).
std::optional<std::int64_t> integerOf(std::string_view text) {
  return IntExtension::tryParse(text);
}

// The `what` text names the value in the error message, so it should read well after "the".
std::int64_t requiredInteger(std::string_view text, std::string_view what) {
  const auto value = integerOf(text);
  if (!value) {
    throw SpreadsheetDecodeException("the " + std::string(what) + " '" + std::string(text) +
                                     "' is not a whole number");
  }
  return *value;
}

// Classifies the format ids that the standard predefines; an id outside these ranges counts as a
// plain number.
NumberKind kindOfBuiltInFormat(std::int64_t id) {
  if ((id >= 14 && id <= 17) || id == 22) return NumberKind::date;
  if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) return NumberKind::time;
  return NumberKind::number;
}

// Codes are compared exactly, including case, except that "#0" may stand anywhere, as in
// "#,##0.00". An empty result lets the caller fall back on the format id.
std::optional<NumberKind> kindOfFormatCode(const std::string& code) {
  if (code == "General") return NumberKind::number;
  if (code == "0.0") return NumberKind::decimalOrDigits;
  if (code == "@") return NumberKind::text;
  if (code == "dd/mm/yy" || code == "dd/mm/yyyy") return NumberKind::date;
  if (code == "hh:mm:ss") return NumberKind::time;
  if (code.find("#0") != std::string::npos) return NumberKind::number;
  return std::nullopt;
}

// Column number of a cell reference: its letters, in upper case wherever they
// stand, as a bijective base-26 number; the characters after as many characters
// as there are letters must be a whole number.
std::int64_t columnOfReference(std::string_view reference) {
  std::int64_t column = 0;
  std::size_t letters = 0;
  for (const char c : reference) {
    const bool upper = c >= 'A' && c <= 'Z';
    const bool lower = c >= 'a' && c <= 'z';
    if (!upper && !lower) continue;
    ++letters;
    // "AB12" gives 1 for A, then 1 * 26 + 2 = 28 for B.
    column = column * 26 + ((upper ? c - 'A' : c - 'a') + 1);
    // Checked at each letter, so a long run of letters fails before the number can overflow.
    if (column > SpreadsheetDecoder::kMaxColumns) checkColumnNumber(column);
  }
  // "B7" has one letter, so "7" must be a whole number. For "7B" the remainder is "B", and the
  // reference is rejected.
  if (!integerOf(reference.substr(letters))) {
    throw SpreadsheetDecodeException("the cell reference '" + std::string(reference) +
                                     "' is not valid");
  }
  // Also catches a reference without letters, whose column is still 0.
  checkColumnNumber(column);
  return column;
}

// Decodes one workbook and is used once, since decode moves the tables out. The archive and budget
// are held by reference and must outlive it.
class XlsxDecoder {
 public:
  XlsxDecoder(const ZipArchive& archive, CellBudget& budget) : archive_(archive), budget_(budget) {}

  DecodedTables decode() {
    // The order matters: the relations supply the part names, and the cells read in parseContent
    // need the number kinds, cell styles and shared strings already in place.
    parseRelations();
    parseStyles();
    parseSharedStrings();
    parseContent();
    return std::move(tables_);
  }

 private:
  // A relationship target below "xl/", or from the archive root when it starts with "/".
  static std::string partPath(const std::string& target) {
    return target.starts_with('/') ? target.substr(1) : "xl/" + target;
  }

  void parseRelations() {
    const std::string member = "xl/_rels/workbook.xml.rels";
    // Without relationships no worksheet target is known, so any sheet the workbook lists fails
    // later in parseTable.
    if (!archive_.has(member)) return;
    const auto part = parseXmlPart(archive_.read(member), member);
    forEachDescendant(part->document, "Relationship", [&](const pugi::xml_node& relation) {
      const char* type = relation.attribute("Type").value();
      if (std::strcmp(type, kStylesType) == 0) {
        stylesTarget_ = relation.attribute("Target").value();
      } else if (std::strcmp(type, kSharedStringsType) == 0) {
        sharedStringsTarget_ = relation.attribute("Target").value();
      } else if (std::strcmp(type, kWorksheetType) == 0) {
        worksheetTargets_[relation.attribute("Id").value()] = relation.attribute("Target").value();
      }
    });
  }

  // Fills the lists that a cell's "s" attribute indexes. When the part is absent they stay empty,
  // and a number cell that has an "s" attribute is then refused by readNumberCell.
  void parseStyles() {
    if (!stylesTarget_) return;
    const std::string member = partPath(*stylesTarget_);
    if (!archive_.has(member)) return;
    const auto part = parseXmlPart(archive_.read(member), member);
    const pugi::xml_node root = part->document;

    const pugi::xml_node cellXfs = firstDescendant(root, "cellXfs");
    if (!cellXfs)
      throw SpreadsheetDecodeException("the styles part '" + member + "' has no cellXfs");
    for (const pugi::xml_node xf : cellXfs.children("xf")) {
      const pugi::xml_attribute id = xf.attribute("numFmtId");
      // Every xf adds an entry, even without an id, because cells refer to formats by their
      // position.
      numberFormatIds_.push_back(id ? requiredInteger(id.value(), "number format id") : 0);
    }

    if (const pugi::xml_node numFmts = firstDescendant(root, "numFmts")) {
      for (const pugi::xml_node format : numFmts.children("numFmt")) {
        const pugi::xml_attribute id = format.attribute("numFmtId");
        if (!id) continue;
        const pugi::xml_attribute code = format.attribute("formatCode");
        customFormats_[requiredInteger(id.value(), "number format id")] =
            code ? code.value() : "null";
      }
    }

    // The palette must be complete before the fills are read, since colorOf looks indexed colours
    // up in it.
    if (const pugi::xml_node indexed = firstDescendant(root, "indexedColors")) {
      for (const pugi::xml_node color : indexed.children("rgbColor")) {
        const pugi::xml_attribute rgb = color.attribute("rgb");
        indexedColors_.push_back(rgb ? rgb.value() : "null");
      }
    }
    // A palette of fewer than 64 colours goes behind the defaults, so positions 0 to 63 can always
    // be looked up.
    if (indexedColors_.size() < kDefaultIndexedColors.size()) {
      indexedColors_.insert(indexedColors_.begin(), kDefaultIndexedColors.begin(),
                            kDefaultIndexedColors.end());
    }

    // Cells carry only a background; of the fills' colours only bgColor is kept.
    forEachDescendant(root, "patternFill", [&](const pugi::xml_node& fill) {
      // A fill without child elements has no colour and is entered by its pattern type instead;
      // backgroundOf later turns "none" into white.
      if (!fill.first_child()) {
        const pugi::xml_attribute type = fill.attribute("patternType");
        backgroundColors_.push_back(type ? type.value() : "null");
        return;
      }
      for (const pugi::xml_node color : fill.children("bgColor")) {
        backgroundColors_.push_back(colorOf(color));
      }
    });

    // Runs after the fills are collected, because backgroundOf reads them. Without cellStyleXfs
    // the list stays empty, and parseCell then marks formatted cells with -1.
    if (firstDescendant(root, "cellStyleXfs")) {
      for (const pugi::xml_node xf : cellXfs.children("xf")) {
        cellStyles_.push_back(CellStyle{"FF000000", backgroundOf(fillNumber(xf))});
      }
    }

    for (const std::int64_t id : numberFormatIds_) {
      const auto custom = customFormats_.find(id);
      std::optional<NumberKind> kind;
      // A recognised custom code outranks the id. With an unrecognised code the id decides: 14 is
      // still a date, while 164 is a plain number.
      if (custom != customFormats_.end()) kind = kindOfFormatCode(custom->second);
      numberKinds_.push_back(kind.value_or(kindOfBuiltInFormat(id)));
    }
  }

  std::string colorOf(const pugi::xml_node& color) const {
    const pugi::xml_attribute rgb = color.attribute("rgb");
    const pugi::xml_attribute indexed = color.attribute("indexed");
    // An rgb attribute wins over an indexed one; "null" stands for a colour that has neither.
    if (rgb || !indexed) return rgb ? rgb.value() : "null";
    const auto position = integerOf(indexed.value());
    if (position && *position >= 0 &&
        *position < static_cast<std::int64_t>(indexedColors_.size())) {
      return indexedColors_[*position];
    }
    // A position outside the palette is returned as its own text, which backgroundOf replaces with
    // white when it is a whole number.
    return indexed.value();
  }

  // Accepts a boolean spelling as well as a number: "true" in any case means 1, and other text
  // that is no number means 0.
  static std::int64_t fillNumber(const pugi::xml_node& xf) {
    const pugi::xml_attribute fillId = xf.attribute("fillId");
    if (!fillId) return 0;
    const std::string text = StringExtension::trim(fillId.value());
    if (const auto number = integerOf(text)) return *number;
    return StringExtension::equalsIgnoreCase(text, "true") ? 1 : 0;
  }

  // A number past the collected fills is looked up in the palette, and one past both gives white,
  // as do "none", an empty text and a bare whole number.
  std::string backgroundOf(std::int64_t fill) const {
    std::string background = "FFFFFFFF";
    if (fill >= 0 && fill < static_cast<std::int64_t>(backgroundColors_.size())) {
      background = backgroundColors_[fill];
    } else if (fill >= 0 && fill < static_cast<std::int64_t>(indexedColors_.size())) {
      background = indexedColors_[fill];
    }
    if (background == "none" || background.empty() || StringExtension::isInteger(background)) {
      background = "FFFFFFFF";
    }
    return background;
  }

  void parseSharedStrings() {
    if (!sharedStringsTarget_) return;
    const std::string member = partPath(*sharedStringsTarget_);
    if (!archive_.has(member)) return;
    const auto part = parseXmlPart(archive_.read(member), member);
    forEachDescendant(part->document, "si", [&](const pugi::xml_node& item) {
      std::string text;
      // Formatted text is split over several runs, which are joined here into one string.
      forEachDescendant(item, "t", [&](const pugi::xml_node& run) { text += elementText(run); });
      // An item without text is still entered, as cells refer to strings by position.
      sharedStrings_.push_back(std::move(text));
    });
  }

  void parseContent() {
    const std::string member = "xl/workbook.xml";
    const auto part = parseXmlPart(archive_.read(member), member);
    // Sheets are taken in workbook order, which becomes the order of the tables.
    forEachDescendant(part->document, "sheet",
                      [&](const pugi::xml_node& sheet) { parseTable(sheet); });
  }

  void parseTable(const pugi::xml_node& sheet) {
    const std::string name = StringExtension::trim(requiredAttribute(sheet, "name").value());
    // Looked up by namespace, since a document may bind any prefix to it.
    const pugi::xml_attribute id = attributeInNamespace(sheet, "id", kRelationshipsNamespace);
    if (!id) throw SpreadsheetDecodeException("the sheet '" + name + "' has no relationship id");
    const auto target = worksheetTargets_.find(id.value());
    if (target == worksheetTargets_.end()) {
      throw SpreadsheetDecodeException("the sheet '" + name + "' is not a worksheet");
    }
    // The reference stays valid through this method because no other table is entered before it
    // ends.
    SpreadsheetTable& table = enterTable(tables_, name);
    // Because of this entry, cell format n is stored as position n + 1.
    table.styles.push_back(CellStyle());  // position 0: the default cell style
    table.styles.insert(table.styles.end(), cellStyles_.begin(), cellStyles_.end());

    const std::string member = partPath(target->second);
    const auto part = parseXmlPart(archive_.read(member), member);
    const pugi::xml_node worksheet = firstDescendant(part->document, "worksheet");
    // A missing worksheet or sheetData element gives a null node, whose loop does nothing, so the
    // table ends up empty.
    const pugi::xml_node sheetData = worksheet.child("sheetData");
    // Running total for this sheet, which lets an oversized sheet fail while it is being read; the
    // budget itself is charged in normaliseTable.
    std::int64_t cells = 0;
    for (const pugi::xml_node row : sheetData.children("row")) parseRow(table, row, cells);
    normaliseTable(table, budget_);
  }

  // Appends one row to the table. Rows are expected in ascending order, since the number only pads
  // the gap before a row and never moves back to an earlier place.
  void parseRow(SpreadsheetTable& table, const pugi::xml_node& row, std::int64_t& cells) {
    const std::int64_t number = requiredInteger(requiredAttribute(row, "r").value(), "row number");
    checkRowNumber(number);
    std::vector<CellValue> values;
    std::vector<std::int32_t> styles;
    bool hasValue = false;
    for (const pugi::xml_node cell : row.children("c")) {
      // parseCell stands on the left so that it runs for every cell; the other way round, the
      // first value would stop the rest from being read.
      hasValue = parseCell(table, cell, values, styles) || hasValue;
    }
    if (hasValue) {
      // With two rows present and row number 5, the table is padded to four rows, so this one
      // lands at index 4.
      if (static_cast<std::int64_t>(table.rows.size()) < number - 1) {
        table.rows.resize(number - 1);
        table.cellStyles.resize(number - 1);
      }
      // Counts the padded cells too, and must read the size before the values are moved away.
      cells += static_cast<std::int64_t>(values.size());
      budget_.check(cells);
      table.rows.push_back(std::move(values));
      table.cellStyles.push_back(std::move(styles));
      // Only rows with a value raise maxRows, so trailing rows without one are cut by
      // normaliseTable.
      table.maxRows = std::max(table.maxRows, static_cast<int>(table.rows.size()));
    } else {
      // A row without values takes one empty place, and its own cells and styles are dropped.
      table.rows.emplace_back();
      table.cellStyles.emplace_back();
    }
    // Appended rows can carry the table past the limit although each row number was valid, so the
    // length is checked as well.
    if (table.rows.size() > static_cast<std::size_t>(SpreadsheetDecoder::kMaxRows)) {
      checkRowNumber(static_cast<std::int64_t>(table.rows.size()));
    }
  }

  // Answers whether the cell added a value.
  bool parseCell(SpreadsheetTable& table, const pugi::xml_node& cell,
                 std::vector<CellValue>& values, std::vector<std::int32_t>& styles) {
    const std::int64_t column = columnOfReference(requiredAttribute(cell, "r").value());
    // Fills skipped columns with empty cells and no style. For D2 after A2 the length goes from 1
    // to 3, and D2 then takes index 3. This presumes that the references of a row ascend.
    if (static_cast<std::int64_t>(values.size()) < column - 1) {
      values.resize(column - 1);
      styles.resize(column - 1, -1);
    }
    // An element without content adds nothing here; a later cell pads its column as a gap, so its
    // style is lost.
    if (!cell.first_child()) return false;

    CellValue value = readValue(cell);
    const bool hasValue = !std::holds_alternative<std::monostate>(value);
    values.push_back(std::move(value));

    const pugi::xml_attribute styleAttribute = cell.attribute("s");
    const std::int64_t style =
        styleAttribute ? requiredInteger(styleAttribute.value(), "cell format") : -1;
    // A cell without a format gets 0, the default style, whereas a format with no entry gets -1,
    // no style at all.
    if (style == -1) {
      styles.push_back(0);
    } else if (style >= 0 && style < static_cast<std::int64_t>(cellStyles_.size())) {
      styles.push_back(static_cast<std::int32_t>(style + 1));
    } else {
      styles.push_back(-1);
    }
    // Only cells with a value widen the table. An empty string counts as a value, as it is not the
    // empty alternative.
    if (hasValue) table.maxCols = std::max(table.maxCols, static_cast<int>(values.size()));
    return hasValue;
  }

  static std::string valueText(const pugi::xml_node& cell) {
    const pugi::xml_node v = cell.child("v");
    if (!v) {
      throw SpreadsheetDecodeException(std::string("the cell ") + cell.attribute("r").value() +
                                       " has no value");
    }
    return elementText(v);
  }

  CellValue readValue(const pugi::xml_node& cell) const {
    // Empty when the attribute is missing; such a cell, like one of any type not handled here, is
    // read as a number.
    const std::string_view type = cell.attribute("t").value();
    if (type == "s") {
      const std::int64_t position = requiredInteger(valueText(cell), "shared string position");
      if (position < 0 || position >= static_cast<std::int64_t>(sharedStrings_.size())) {
        throw SpreadsheetDecodeException("the shared string " + intToText(position) +
                                         " does not exist");
      }
      return sharedStrings_[position];
    }
    if (type == "b") return valueText(cell) == "1";
    // Error codes such as "#N/A" and the text results of formulas are kept as plain text.
    if (type == "e" || type == "str") return valueText(cell);
    if (type == "inlineStr") {
      const pugi::xml_node text = firstDescendant(cell, "t");
      if (!text) {
        throw SpreadsheetDecodeException(std::string("the cell ") + cell.attribute("r").value() +
                                         " has no inline text");
      }
      return elementText(text);
    }
    return readNumberCell(cell);
  }

  // The "s" attribute picks the number kind, so the same stored number can become a number, a
  // text, a date or a time.
  CellValue readNumberCell(const pugi::xml_node& cell) const {
    const std::string text = valueText(cell);
    const pugi::xml_attribute styleAttribute = cell.attribute("s");
    if (!styleAttribute) return readNumber(text);
    const std::int64_t format = requiredInteger(styleAttribute.value(), "cell format");
    // Stricter than parseCell, which tolerates an unknown format: without its number kind the
    // value cannot be interpreted.
    if (format < 0 || format >= static_cast<std::int64_t>(numberKinds_.size())) {
      throw SpreadsheetDecodeException("the cell format " + intToText(format) + " of the cell " +
                                       cell.attribute("r").value() + " does not exist");
    }
    switch (numberKinds_[format]) {
      case NumberKind::number:
        return readNumber(text);
      case NumberKind::decimalOrDigits: {
        const double value = readDouble(text);
        const std::string written = doubleToText(value);
        // A value written as "3.0" becomes the text "3", while 2.5 stays a number.
        if (written.ends_with(".0")) return written.substr(0, written.rfind('.'));
        return value;
      }
      case NumberKind::text:
        // The stored characters are returned unparsed, so leading zeros and long digit strings
        // survive.
        return text;
      case NumberKind::date:
        return serialToIsoDateTime(readDouble(text));
      case NumberKind::time:
        return serialToTimeOfDay(readDouble(text));
    }
    return readNumber(text);
  }

  const ZipArchive& archive_;
  CellBudget& budget_;
  DecodedTables tables_;
  // Worksheet part targets by relationship id, the key that a sheet element carries.
  std::map<std::string, std::string> worksheetTargets_;
  std::optional<std::string> stylesTarget_;
  std::optional<std::string> sharedStringsTarget_;
  // Number format id of each xf in cellXfs; numberKinds_ has the same order and length.
  std::vector<std::int64_t> numberFormatIds_;
  std::map<std::int64_t, std::string> customFormats_;
  std::vector<std::string> indexedColors_;
  std::vector<std::string> backgroundColors_;
  // Either empty or one style per xf, in the same order as numberKinds_.
  std::vector<CellStyle> cellStyles_;
  std::vector<NumberKind> numberKinds_;
  std::vector<std::string> sharedStrings_;
};

}  // namespace

DecodedTables decodeXlsx(const ZipArchive& archive, CellBudget& budget) {
  // The decoder is a temporary, but the tables are moved out of it and own their data.
  return XlsxDecoder(archive, budget).decode();
}
