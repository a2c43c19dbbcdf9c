/*
 * Turns the packing data of one shop into the marked-up text of its pick list, and takes such a
 * text apart again into keys for comparing shops. toPicklist writes a heading and then one p
 * paragraph per line, calling a format function for each kind of data. filiaalEtiketHashes cuts at
 * the same p marker, so the two must change together. Outside text passes through markupText
 * before the tags go around it, which keeps a marker inside a name from being taken for a real
 * one.
 */
#include "pellmoor/picklist_text.h"

#include <algorithm>

#include "pkg_core/file_values.h"
#include "pkg_core/number_text.h"
#include "pkg_core/print_file_enums.h"
#include "pkg_core/string_extension.h"
#include "pkg_pdflib_templates/kiv_topvel_template.h"

namespace FiliaalPicklist {

namespace {

const std::string kBullet = "\xE2\x97\x8F";  // ●

// Outside text (shop names, labels, item names) as markup text, so that an
// "&", "<" or ">" in it is shown as written instead of breaking the flow.
std::string markupText(const std::string& text) {
  // One pass over the input, so the "&" of an entity just added is not escaped a second time.
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string paragraph(const std::string& line) {
  return "<p>" + line + "</p>";
}

std::vector<std::string> extraItemLines(const ExtraBonItemsData& data) {
  std::vector<std::string> lines;
  for (const auto& [header, value] : data.items()) {
    // A numeric value gets an "x": header "Tape" with value "3" becomes "Tape", a tab and "3x",
    // while "ja" stays as it is.
    lines.push_back(
        kBullet + " " +
        markupText(header + "\t" + value + (StringExtension::isNumeric(value) ? "x" : "")));
  }
  return lines;
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string getPakbonLabel(const Filiaal& filiaal, const LabelLookup& labelLookup,
                           const std::string& text, const std::vector<std::string>& tokens) {
  return labelLookup.getLabel(filiaal.customer, tokens, filiaal.name, text);
}

std::string formatPicklist(const Filiaal& filiaal, PicklistLabels& labels,
                           const VergaarInfo& entry) {
  std::string label = labels.label(filiaal, entry.info, entry.extra);
  const std::string dims = StringExtension::getDimensions(entry.info).value_or("");
  if (filiaal.customer == Customer::Tovik && dims == "594x840") label += ", ";

  std::string line;
  if (entry.aanduiding == "Algemeen pakket" || entry.aanduiding == "Filiaal specifiek") {
    line = label + "\t" + entry.aanduiding;
  } else {
    // Without an underscore find gives npos and substr keeps the whole aanduiding; "A_B" gives
    // "A".
    const std::string kind = entry.aanduiding.substr(0, entry.aanduiding.find('_'));
    line = kind + " " + label;
    // An empty dims is found in every label, so the dims part is added just when there are
    // dimensions and the label lacks them.
    if (label.find(dims) != std::string::npos) {
      line += "\t" + entry.verdubbeling;
    } else {
      line += ", " + dims + "\t" + entry.verdubbeling;
    }
  }

  // The index is taken from the unescaped line and names a b style of the stylesheet in
  // picklists.cpp; b0 puts the text after the bullet back to black.
  const std::int64_t color =
      KivTopvelTemplate::getBorderColorIndex(MediaSides::fromFile(File(entry.filename)), line);
  if (filiaal.colorize) {
    return "<b" + intToText(color) + "/>" + kBullet + "<b0/>" + " " + markupText(line);
  }
  return kBullet + " " + markupText(line);
}

std::string formatTovikWinkelExemplaar(const TovikWinkelExemplarenData& data) {
  const std::string& name = data.promotienaamEnMechanisme;
  // Cuts the name at the first bracket: "Actie (1+1)" with 12 copies gives "Actie", a tab and
  // "12".
  return kBullet + " " +
         markupText(trimmed(name.substr(0, name.find('('))) + "\t" +
                    intToText(data.aantalDefinitief));
}

std::vector<std::string> formatTovikExtraBonItems(const TovikExtraBonItemsData& data) {
  return extraItemLines(data);
}

std::vector<std::string> formatBramwickExtraBonItems(const BramwickExtraBonItemsData& data) {
  return extraItemLines(data);
}

std::string toPicklist(const Filiaal& filiaal, PicklistLabels& labels) {
  std::string text = "<h1>" + markupText(filiaal.name + ", " + filiaal.description) + "</h1>\n";
  for (const VergaarInfo& entry : filiaal.info()) {
    text += paragraph(formatPicklist(filiaal, labels, entry));
  }
  std::vector<std::string> copies;
  for (const auto& data : filiaal.tovikWinkelExemplaren()) {
    copies.push_back(paragraph(formatTovikWinkelExemplaar(data)));
  }
  // Sorted so that the same copies give the same text whatever order the data came in; the keys
  // made from this text keep its order and would otherwise differ.
  std::sort(copies.begin(), copies.end());
  for (const std::string& copy : copies) text += copy;
  for (const auto& data : filiaal.tovikExtraBonItems()) {
    for (const std::string& line : formatTovikExtraBonItems(data)) text += paragraph(line);
  }
  for (const auto& data : filiaal.bramwickExtraBonItems()) {
    for (const std::string& line : formatBramwickExtraBonItems(data)) text += paragraph(line);
  }
  return text;
}

// Drops all before the first p marker, so that the shop name in the heading does not make equal
// packages differ. Parts in which getQuantity finds a quantity go to second, the rest to first,
// each in text order. Without a paragraph the whole text, heading included, becomes the one part.
PackageKeys filiaalEtiketHashes(const std::string& picklist) {
  const std::string marker = "<p>";
  const auto first = picklist.find(marker);
  std::vector<std::string> parts;
  if (first == std::string::npos) {
    parts.push_back(picklist);
  } else {
    std::size_t start = first + marker.size();
    for (;;) {
      const auto next = picklist.find(marker, start);
      parts.push_back(picklist.substr(start, next == std::string::npos ? next : next - start));
      if (next == std::string::npos) break;
      start = next + marker.size();
    }
  }
  PackageKeys keys;
  for (const std::string& part : parts) {
    (StringExtension::getQuantity(part) ? keys.second : keys.first).push_back(part);
  }
  return keys;
}

}  // namespace FiliaalPicklist
