/*
 * Keeps a shop's data together with four lists of entries, and turns them into JSON, a readable
 * report and a one-line text. Customer records pass a duplicate check when added singly, while
 * reading JSON fills the lists directly and keeps whatever the file holds, in its order. The
 * report and the one-line text use only the gathering entries; the customer records appear only in
 * the JSON.
 */
#include "pellmoor/filiaal.h"

#include <algorithm>

#include "../text_parts.h"
#include "pkg_core/string_extension.h"

using json = nlohmann::ordered_json;

namespace {

// Records count as equal when their text forms match, so a field left out of toString does not
// tell two records apart. The first one stays.
template <typename Record>
void appendUnlessEqual(std::vector<Record>& list, const Record& data) {
  const std::string text = data.toString();
  const bool present = std::any_of(list.begin(), list.end(),
                                   [&](const Record& entry) { return entry.toString() == text; });
  if (!present) list.push_back(data);
}

template <typename Record>
json arrayOf(const std::vector<Record>& list) {
  // Starts as an array so that an empty list is written as [] and not as null.
  json array = json::array();
  for (const Record& entry : list) array.push_back(entry.toJson());
  return array;
}

// The elements of an optional array member, each through the reader.
template <typename Reader>
void readArray(const json& map, const char* key, Reader read) {
  if (!map.contains(key) || map.at(key).is_null()) return;
  const json& array = map.at(key);
  // The library would also loop over an object's values, or once over a single value, so a wrong
  // type is refused here before any element is read.
  if (!array.is_array()) {
    throw json::type_error::create(
        302, std::string("type must be an array for \"") + key + "\", but is " + array.type_name(),
        &array);
  }
  for (const json& element : array) read(element);
}

// A report line: a tab and the entry's text form, shortened for stacks.
std::string formatReport(const VergaarInfo& entry) {
  std::string text = entry.toString();
  if (text.starts_with("stacks_")) {
    // Underscores go first, because only then does "_unknown" become the ", unknown" removed next.
    // "stacks_A4_unknown, x_1, Algemeen pakket, " ends as "A4, x, 1, Algemeen pakket,": the trim
    // takes the last blank, not the comma.
    text = StringExtension::replaceAll(text.substr(text.find('_') + 1), "_", ", ");
    text = StringExtension::trim(StringExtension::replaceAll(text, ", unknown", ""));
  }
  return "\t" + text;
}

}  // namespace

Filiaal::Filiaal(Customer customer, std::string link, std::string name, std::string description,
                 bool colorize, bool filiaalSpecifiek)
    : customer(customer),
      link(std::move(link)),
      name(std::move(name)),
      description(std::move(description)),
      colorize(colorize),
      filiaalSpecifiek(filiaalSpecifiek) {}

// The parameter order differs from the constructor's (link, name, description). All three are
// strings, so the compiler does not notice a swap.
Filiaal Filiaal::fromProjectRoot(const std::filesystem::path& projectRoot,
                                 const std::string& description, const std::string& link,
                                 const std::string& name) {
  return Filiaal(CustomerExtension::fromPath(projectRoot.string()), link, name, description, true);
}

Filiaal Filiaal::fromJson(const json& map) {
  // Missing and null are treated alike: no customer reads as the empty marker, no colorize as
  // true. Link, name and description are required, and at() throws without them.
  const json& customer = map.contains("customer") ? map.at("customer") : json();
  const json& colorize = map.contains("colorize") ? map.at("colorize") : json();
  Filiaal filiaal(
      CustomerExtension::fromMarker(customer.is_null() ? "" : customer.get<std::string>()),
      map.at("link").get<std::string>(), map.at("name").get<std::string>(),
      map.at("description").get<std::string>(), colorize.is_null() ? true : colorize.get<bool>());
  readArray(map, "info",
            [&](const json& element) { filiaal.info_.push_back(VergaarInfo::fromJson(element)); });
  readArray(map, "tovikWinkelExemplaren", [&](const json& element) {
    filiaal.tovikWinkelExemplaren_.push_back(TovikWinkelExemplarenData::fromJson(element));
  });
  readArray(map, "tovikExtraBonItems", [&](const json& element) {
    filiaal.tovikExtraBonItems_.push_back(TovikExtraBonItemsData::fromJson(element));
  });
  readArray(map, "bramwickExtraBonItems", [&](const json& element) {
    filiaal.bramwickExtraBonItems_.push_back(BramwickExtraBonItemsData::fromJson(element));
  });
  return filiaal;
}

// The filiaalSpecifiek flag is not written, so a shop read back has the constructor's default for
// it.
json Filiaal::toJson() const {
  json map = json::object();
  map["customer"] = CustomerExtension::marker(customer);
  map["link"] = link;
  map["name"] = name;
  map["description"] = description;
  map["colorize"] = colorize;
  map["info"] = arrayOf(info_);
  map["tovikWinkelExemplaren"] = arrayOf(tovikWinkelExemplaren_);
  map["tovikExtraBonItems"] = arrayOf(tovikExtraBonItems_);
  map["bramwickExtraBonItems"] = arrayOf(bramwickExtraBonItems_);
  return map;
}

void Filiaal::addTovikWinkelExemplarenData(const TovikWinkelExemplarenData& data) {
  appendUnlessEqual(tovikWinkelExemplaren_, data);
}

void Filiaal::addTovikExtraBonItemsData(const TovikExtraBonItemsData& data) {
  appendUnlessEqual(tovikExtraBonItems_, data);
}

void Filiaal::addBramwickExtraBonItemsData(const BramwickExtraBonItemsData& data) {
  appendUnlessEqual(bramwickExtraBonItems_, data);
}

std::string Filiaal::toReport() const {
  std::vector<std::string> lines;
  for (const VergaarInfo& entry : info_) lines.push_back(formatReport(entry));
  // Sorts the finished lines, not the stored entries, by area, then width, then the text after the
  // dimensions. A line with 10x20 (200) precedes one with 20x20 (400), 10x20 precedes 20x10 on
  // width, and lines without dimensions count as 0 and come first.
  std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
    return compareReportEntries(a, b) < 0;
  });
  return name + ", " + description + "\n" + TextParts::join(lines, "\n");
}

std::string Filiaal::toString() const {
  std::vector<std::string> parts = {CustomerExtension::toString(customer), link, name, description};
  for (const VergaarInfo& entry : info_) parts.push_back(entry.toString());
  return TextParts::join(parts, ", ");
}
