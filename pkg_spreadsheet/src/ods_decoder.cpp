/*
 * Decodes the content.xml of an OpenDocument spreadsheet into tables of cell values and style
 * numbers. Styles are collected into a palette first, because the cells of the tables refer to
 * them by name. Each row is then read in its compact form, cut after its last value, and only
 * afterwards expanded by its repeat counts, with the row, column and cell limits tested before the
 * rows are stored.
 */
#include <algorithm>
#include <charconv>
#include <cstring>
#include <unordered_map>

#include "cell_numbers.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"
#include "workbook_decoders.h"
#include "xml_part.h"

namespace {

// The most blanks one "text:s" element may stand for.
constexpr std::int64_t kMaxSpaceRun = 1 << 20;

// An absent attribute means one. Zero is accepted, while an empty text, a negative number or
// trailing characters fail the read.
std::int64_t countAttribute(const pugi::xml_node& element, const char* name) {
  const pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) return 1;
  const std::string_view text = attribute.value();
  std::int64_t count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || count < 0) {
    throw SpreadsheetDecodeException("the count '" + std::string(text) + "' of '" + name +
                                     "' is not valid");
  }
  return count;
}

// Erases only the "\r" of each pair; a "\r" standing alone stays.
std::string withoutCrLf(std::string text) {
  for (std::size_t pos = text.find("\r\n"); pos != std::string::npos;
       pos = text.find("\r\n", pos)) {
    text.erase(pos, 1);
  }
  return text;
}

// The text of a paragraph: its text nodes and the text of its child elements,
// with the format's spaces, tabs and line breaks.
void appendString(const pugi::xml_node& element, std::string& text) {
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      text += withoutCrLf(child.value());
      continue;
    }
    if (child.type() != pugi::node_element) continue;
    const std::string_view name = child.name();
    if (name == "text:s") {
      const std::int64_t count = countAttribute(child, "text:c");
      // Tested before the append, since a few characters of XML could otherwise ask for a huge
      // string.
      if (count > kMaxSpaceRun) {
        throw SpreadsheetDecodeException("a run of " + intToText(count) + " blanks is too long");
      }
      text.append(static_cast<std::size_t>(count), ' ');
    } else if (name == "text:tab") {
      text += '\t';
    } else if (name == "text:line-break") {
      text += '\n';
    } else {
      // Any other element, such as a text:span, adds just the text found inside it, at whatever
      // depth.
      appendString(child, text);
    }
  }
}

std::string requiredText(const pugi::xml_node& cell, const char* name) {
  return requiredAttribute(cell, name).value();
}

CellValue readCell(const pugi::xml_node& cell) {
  // A cell without this attribute yields an empty type and so falls through to the paragraphs at
  // the end, as text cells do.
  const std::string_view type = cell.attribute("office:value-type").value();
  if (type == "float" || type == "percentage" || type == "currency") {
    CellValue value = readNumber(requiredText(cell, "office:value"));
    // A numeric cell with exactly this formula is read as a boolean. The value may arrive as a
    // whole number ("1") or as a floating-point one ("1.0"), so both forms are compared.
    if (std::strcmp(cell.attribute("table:formula").value(), "of:=TRUE()") == 0) {
      const bool isOne = std::holds_alternative<std::int64_t>(value)
                             ? std::get<std::int64_t>(value) == 1
                             : std::get<double>(value) == 1.0;
      return isOne;
    }
    return value;
  }
  if (type == "boolean") {
    return StringExtension::toLowerCase(requiredText(cell, "office:boolean-value")) == "true";
  }
  if (type == "date") return isoDateTimeNormalised(requiredText(cell, "office:date-value"));
  if (type == "time") {
    const std::string duration = requiredText(cell, "office:time-value");
    // Without this test the length computed below would wrap around for texts of fewer than three
    // characters.
    if (duration.size() < 3) {
      throw SpreadsheetDecodeException("the time '" + duration + "' is not valid");
    }
    // Cuts off the leading "PT" and the last character, then turns the unit letters into colons:
    // "PT12H30M15S" becomes "12H30M15" and then "12:30:15".
    std::string clock = duration.substr(2, duration.size() - 3);
    std::replace_if(
        clock.begin(), clock.end(), [](char c) { return c == 'H' || c == 'M' || c == '|'; }, ':');
    return clock;
  }
  bool hasParagraph = false;
  std::string text;
  for (const pugi::xml_node paragraph : cell.children("text:p")) {
    if (hasParagraph) text += '\n';
    hasParagraph = true;
    appendString(paragraph, text);
  }
  // A cell with no paragraph has no value, whereas one with an empty paragraph holds an empty
  // text, which counts as a value when parseTable looks for the end of the row.
  if (!hasParagraph) return std::monostate();
  return text;
}

// Covered cells, those hidden under a merged cell, count as well; skipping them would shift the
// cells to their right.
bool isCell(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  return node.type() == pugi::node_element &&
         (name == "table:table-cell" || name == "table:covered-table-cell");
}

// Serves a single decode call, which moves tables_ out. The archive and the budget are held by
// reference and must outlive the decoder.
class OdsDecoder {
 public:
  OdsDecoder(const ZipArchive& archive, CellBudget& budget) : archive_(archive), budget_(budget) {}

  DecodedTables decode() {
    const std::string member = "content.xml";
    const auto part = parseXmlPart(archive_.read(member), member);
    // Has to come before parseStyles, which numbers styles by the palette's size; styleOf relies
    // on 0 being the default.
    palette_.push_back(CellStyle());  // position 0: the default cell style
    parseStyles(part->document);
    forEachDescendant(part->document, "table:table",
                      [&](const pugi::xml_node& table) { parseTable(table); });
    return std::move(tables_);
  }

 private:
  void parseStyles(const pugi::xml_node& root) {
    forEachDescendant(root, "style:style", [&](const pugi::xml_node& style) {
      const std::string name = requiredText(style, "style:name");
      requiredAttribute(style, "style:family");
      const pugi::xml_node properties = firstDescendant(style, "style:table-cell-properties");
      // Such a style gets no entry, so cells that name it fall back to position 0.
      if (!properties) return;
      CellStyle cellStyle;
      if (const pugi::xml_attribute color = properties.attribute("fo:background-color")) {
        std::string background = color.value();
        // "#ffcc00" loses its hash, is put in upper case and gets an opaque alpha in front:
        // "FFFFCC00".
        if (const auto hash = background.find('#'); hash != std::string::npos) {
          background.erase(hash, 1);
        }
        cellStyle.background = "FF" + StringExtension::toUpperCase(background);
      }
      // When a name occurs twice the later style overwrites the earlier one in its slot, so
      // numbers already given stay valid.
      const auto [entry, inserted] = styleIds_.try_emplace(name, palette_.size());
      if (inserted) {
        palette_.push_back(cellStyle);
      } else {
        palette_[entry->second] = cellStyle;
      }
    });
  }

  // One cell element as written, before its repeat count is applied.
  struct ReadCell {
    CellValue value;
    std::int32_t style;
    std::int64_t repeat;
  };

  void parseTable(const pugi::xml_node& element) {
    const std::string name = StringExtension::trim(requiredText(element, "table:name"));
    SpreadsheetTable& table = enterTable(tables_, name);
    // Each table gets the whole palette, so the style numbers of its cells can be used as
    // positions without translation.
    table.styles = palette_;

    std::int64_t pendingEmptyRows = 0;
    std::int64_t cells = 0;
    forEachDescendant(element, "table:table-row", [&](const pugi::xml_node& rowElement) {
      const std::int64_t rowRepeat = countAttribute(rowElement, "table:number-rows-repeated");
      std::vector<ReadCell> read;
      std::size_t valued = 0;  // cells up to and including the last one with a value
      for (pugi::xml_node cell = rowElement.first_child(); cell; cell = cell.next_sibling()) {
        if (!isCell(cell)) continue;
        read.push_back(
            {readCell(cell), styleOf(cell), countAttribute(cell, "table:number-columns-repeated")});
        if (!std::holds_alternative<std::monostate>(read.back().value)) valued = read.size();
      }
      // Drops the trailing cells without a value, styled or not, before the expansion, so a long
      // repeated filler at the end of a row costs nothing and does not widen the table.
      read.resize(valued);
      // The sum is capped at kMaxRows + 1, which is still enough to exceed the row limit if a row
      // with values comes later.
      if (read.empty()) {
        // Empty rows count only when a row with values follows.
        pendingEmptyRows =
            std::min<std::int64_t>(pendingEmptyRows + rowRepeat, SpreadsheetDecoder::kMaxRows + 1);
        return;
      }

      std::vector<CellValue> values;
      std::vector<std::int32_t> styles;
      for (const ReadCell& cell : read) {
        // Looks at the width the row would reach before any copies are made: 3 values so far and a
        // repeat of 4 test column 7. A repeat of 0 is tested as 1.
        checkColumnNumber(static_cast<std::int64_t>(values.size()) +
                          std::max<std::int64_t>(cell.repeat, 1));
        values.insert(values.end(), static_cast<std::size_t>(cell.repeat), cell.value);
        styles.insert(styles.end(), static_cast<std::size_t>(cell.repeat), cell.style);
      }
      // A row repeated zero times adds nothing, and the empty rows held back stay pending for the
      // next one.
      if (rowRepeat == 0) return;
      table.maxCols = std::max(table.maxCols, static_cast<int>(values.size()));

      // The limits come before the rows grow. cells is the running total of this table with
      // repeats included: 3 values in 1000 repeated rows add 3000.
      checkRows(table.rows.size(), pendingEmptyRows + rowRepeat);
      cells += static_cast<std::int64_t>(values.size()) * rowRepeat;
      budget_.check(cells);
      // The empty rows held back go in ahead of this row. rows and cellStyles grow together so
      // that a position means the same cell in both.
      table.rows.resize(table.rows.size() + pendingEmptyRows);
      table.cellStyles.resize(table.cellStyles.size() + pendingEmptyRows);
      pendingEmptyRows = 0;
      // Makes all but one of the repeats as copies; the last takes over the vectors themselves.
      for (std::int64_t copy = 1; copy < rowRepeat; ++copy) {
        table.rows.push_back(values);
        table.cellStyles.push_back(styles);
      }
      table.rows.push_back(std::move(values));
      table.cellStyles.push_back(std::move(styles));
      table.maxRows = static_cast<int>(table.rows.size());
    });
    normaliseTable(table, budget_);
  }

  static void checkRows(std::size_t present, std::int64_t more) {
    const std::int64_t total = static_cast<std::int64_t>(present) + more;
    if (total > SpreadsheetDecoder::kMaxRows) checkRowNumber(total);
  }

  // A missing or unknown style name gives 0, the default style.
  std::int32_t styleOf(const pugi::xml_node& cell) const {
    const pugi::xml_attribute name = cell.attribute("table:style-name");
    if (!name) return 0;
    const auto entry = styleIds_.find(name.value());
    return entry == styleIds_.end() ? 0 : static_cast<std::int32_t>(entry->second);
  }

  const ZipArchive& archive_;
  CellBudget& budget_;
  DecodedTables tables_;
  std::vector<CellStyle> palette_;
  std::unordered_map<std::string, std::size_t> styleIds_;
};

}  // namespace

DecodedTables decodeOds(const ZipArchive& archive, CellBudget& budget) {
  return OdsDecoder(archive, budget).decode();
}
