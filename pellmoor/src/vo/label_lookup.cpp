/*
 * Finds a readable product label for the words of a file name and a text, per customer. Each
 * customer has a table of keys and labels; clear() fills the tables with the built-in ones and
 * fromJson() lays its own labels over those. A lookup puts the words in one lower-case string with
 * "_" around each, collects the keys whose parts all occur in it, and takes the longest. Without a
 * match the label is made from the text itself.
 */
#include "pellmoor/label_lookup.h"

#include <algorithm>
#include <stdexcept>

#include "../text_parts.h"
#include "pkg_core/string_extension.h"
#include "pkg_core/text_answers.h"
#include "pkg_core/utf16.h"

using json = nlohmann::ordered_json;

namespace {

// The tables are function statics, so the returned reference stays valid. Generic has no built-in
// labels: it yields fallback text until fromJson() adds some.
const LabelLookup::Table& builtInTable(Customer customer) {
  static const LabelLookup::Table generic;
  // Entry order matters: of two matching keys with the same length, matchedLabel takes the later
  // one.
  static const LabelLookup::Table tovik = {
      {"80x78,ez,digitaal", "OTC kaart 80x78"},
      {"90x90,ez,digitaal,schoonsnijden", "Wobbler 90x90 vierkant"},
      {"90x90,ez,digitaal,stansen", "Wobbler 90x90 ruitvorm"},
      {"100x100,ez,digitaal,schoonsnijden", "Wobbler 100x100 vierkant"},
      {"100x100,ez,digitaal,stansen", "Wobbler 100x100 rond"},
      {"100x370,dzzb,digitaal", "Schapbanier DZ 100x370"},
      {"120x450,dzzb,digitaal", "Schapbanier DZ 120x450"},
      {"130x78,ez,digitaal", "Schapkaarten 130x78"},
      {"148x205,dz,digitaal", "A5 kaarten DZ 148x205"},
      {"148x205,dzab,digitaal", "A5 kaarten DZ 148x205"},
      {"148x205,dzzb,digitaal", "A5 kaarten DZ 148x205"},
      {"148x210,dzzb,digitaal,150,hv,silk", "A5 kaarten DZ 148x210"},
      {"148x210,dzzb,offset", "A5 kaarten DZ 148x210"},
      {"148x210,ez,digitaal,90,hvo", "A5 kaarten EZ 148x210"},
      {"210x297", "A4 Kaart lokaal"},
      {"210x297,dzzb,digitaal", "A4 kaarten DZ 210x297"},
      {"210x297,ez,digitaal", "A4 kaarten EZ 210x297"},
      {"296x210", "A5 Info folder"},
      {"297x420,ez,digitaal", "A3 kaarten EZ 297x420"},
      {"350x26,ez,digitaal", "Schapstrook EZ 350x26"},
      {"350x43,ez,digitaal", "Schapstrook EZ 350x43"},
      {"400x500", "Topkaart Display"},
      {"420x420", "Vloersticker 420x420"},
      {"420x594", "A2 420x594"},
      {"450x615", "Plafontflap 450x615"},
      {"500x500", "Raamsticker 500x500"},
      {"594x840", "Stoepbordposter 594x840"},
      {"700x300,ez,digitaal", "Raamsticker 700x300"},
      {"780x340", "Plafondhanger 780x340"},
      {"850x300,ez,groot_formaat", "Raamsticker 850x300"},
      {"850x300,ez,grootformaat", "Raamsticker 850x300"},
      {"1000x300", "Raamsticker 1000x300"},
      {"1000x300,ez,digitaal", "Raamsticker 1000x300"},
  };
  static const LabelLookup::Table bramwick = {
      {"74x105,ez", "Prijskaartjes A7 (74x105)"},   {"78x110,dz", "Prijskaartjes dz (78x110)"},
      {"78x110,dzab", "Prijskaartjes dz (78x110)"}, {"78x110,ez", "Prijskaartjes ez (78x110)"},
      {"210x297,ez", "A4 kaarten (210x297)"},       {"297x420,ez", "A3 kaarten (297x420)"},
      {"480x345,ez", "Insteekkaarten (480x345)"},   {"500x700,ez", "Posters (500x700)"},
      {"700x500,ez", "Posters (700x500)"},
  };
  switch (customer) {
    case Customer::Tovik:
      return tovik;
    case Customer::Bramwick:
      return bramwick;
    case Customer::Generic:
      break;
  }
  return generic;
}

// An empty list of needles counts as a match.
bool containsAll(const std::string& haystack, const std::vector<std::string>& needles) {
  return std::all_of(needles.begin(), needles.end(), [&](const std::string& needle) {
    return haystack.find(needle) != std::string::npos;
  });
}

// The needles of a key are worked out once per key text: every shop's pick
// list asks for the labels of the same products.

// Every token of the key, "_" and "," both separating, in the full haystack.
bool matchesTokens(const std::string& key, const std::string& fullHaystack) {
  // One cache per thread, so no lock is needed. The needles depend on the key text alone, so they
  // hold for whichever customer's table the key came from.
  thread_local TextAnswers<std::vector<std::string>> needles;
  return containsAll(fullHaystack, needles(key, [](std::string_view text) {
                       std::vector<std::string> tokens;
                       for (const std::string& part :
                            TextParts::split(StringExtension::replaceAll(text, "_", ","), ",")) {
                         const std::string token = StringExtension::trim(part);
                         if (!token.empty()) {
                           // The "_" on both sides makes it match whole words: "_78x110_" is not
                           // found in "_178x110_". Neighbouring words may share one "_", so
                           // "_78x110_ez_" contains both "_78x110_" and "_ez_".
                           tokens.push_back("_" + StringExtension::toLowerCase(token) + "_");
                         }
                       }
                       return tokens;
                     }));
}

// Every ","-separated part of the key, "_" kept, in the short haystack.
bool matchesParts(const std::string& key, const std::string& shortHaystack) {
  thread_local TextAnswers<std::vector<std::string>> needles;
  return containsAll(
      shortHaystack, needles(key, [](std::string_view text) {
        std::vector<std::string> parts;
        for (const std::string& part : TextParts::split(text, ",")) {
          // Here "groot_formaat" stays one needle, "_groot_formaat_", so its words must be
          // adjacent and in that order. An empty part is kept too and becomes "__", where
          // matchesTokens drops it.
          parts.push_back("_" + StringExtension::toLowerCase(StringExtension::trim(part)) + "_");
        }
        return parts;
      }));
}

std::string fallbackLabel(const std::string& text) {
  std::string rest = text;
  // "stacks_80x78_ez" becomes "80x78, ez": the prefix goes, and each remaining "_" turns into a
  // comma and a space.
  if (rest.starts_with("stacks_")) rest = rest.substr(rest.find('_') + 1);
  return StringExtension::replaceAll(rest, "_", ", ");
}

}  // namespace

// Resets to the built-in labels rather than to empty tables. Each table is a copy, so changes made
// by fromJson() do not reach the statics.
void LabelLookup::clear() {
  tables.clear();
  for (const Customer customer : {Customer::Generic, Customer::Tovik, Customer::Bramwick}) {
    tables.emplace_back(customer, builtInTable(customer));
  }
}

// The reference points into tables, so it must not be kept across a call to clear() or fromJson().
// A customer without a table throws.
LabelLookup::Table& LabelLookup::table(Customer customer) {
  for (auto& [owner, table] : tables) {
    if (owner == customer) return table;
  }
  throw std::out_of_range("No label table for " + CustomerExtension::toString(customer));
}

const LabelLookup::Table& LabelLookup::table(Customer customer) const {
  // Casting away const is allowed here because the other overload does not modify anything; it
  // merely returns a mutable reference, which becomes const again.
  return const_cast<LabelLookup*>(this)->table(customer);
}

// The JSON type is the ordered one, so labels are written in table order, which is what decides
// between keys of equal length.
json LabelLookup::toJson() const {
  json map = json::object();
  for (const auto& [customer, table] : tables) {
    json labels = json::object();
    for (const auto& [key, label] : table) labels[key] = label;
    map[std::string(enumName(customer))] = std::move(labels);
  }
  return map;
}

// Starts again from the built-in labels, so the JSON can add or replace labels but not remove one.
// An empty label does switch a key off in effect, as matchedLabel treats it as no match. An error
// thrown halfway leaves the members read so far in place.
void LabelLookup::fromJson(const json& map) {
  clear();
  for (const auto& [member, value] : map.items()) {
    // A member that carries no known marker ends up in the Generic table.
    Customer customer = Customer::Generic;
    for (const Customer candidate : {Customer::Tovik, Customer::Bramwick, Customer::Generic}) {
      const std::string marker = "/" + CustomerExtension::marker(candidate) + "/";
      // With slashes added on both sides the marker must be a whole path part: for a marker "m",
      // the member "x/m" fits and "xm" does not.
      if (("/" + member + "/").find(marker) != std::string::npos) {
        customer = candidate;
        break;
      }
    }
    if (!value.is_object()) {
      throw json::type_error::create(302,
                                     "type must be an object for the labels of \"" + member +
                                         "\", but is " + value.type_name(),
                                     &value);
    }
    Table& labels = table(customer);
    for (const auto& [key, label] : value.items()) {
      // Throws when the label is not a string.
      const std::string text = label.get<std::string>();
      auto existing = std::find_if(labels.begin(), labels.end(),
                                   [&](const auto& entry) { return entry.first == key; });
      if (existing != labels.end()) {
        // A replaced label keeps its place in the table, while a new key goes to the end, where it
        // wins from an earlier key of the same length.
        existing->second = text;
      } else {
        labels.emplace_back(key, text);
      }
    }
  }
}

// Matching does not look at name, so one result of matchedLabel can serve several names through
// labelFor.
std::string LabelLookup::getLabel(Customer customer, const std::vector<std::string>& tokens,
                                  const std::string& name, const std::string& text) const {
  return labelFor(matchedLabel(customer, tokens, text), name, text);
}

std::optional<std::string> LabelLookup::matchedLabel(Customer customer,
                                                     const std::vector<std::string>& tokens,
                                                     const std::string& text) const {
  const Table& labels = table(customer);
  const std::string shortHaystack = StringExtension::toLowerCase("_" + text + "_");
  // Text "Offset" with tokens "420x594" and "a" gives "_offset_420x594_a_". The short form holds
  // the text alone.
  const std::string fullHaystack =
      StringExtension::toLowerCase("_" + text + "_" + TextParts::join(tokens, "_") + "_");

  std::vector<const std::pair<std::string, std::string>*> matches;
  for (const auto& entry : labels) {
    if (matchesTokens(entry.first, fullHaystack) || matchesParts(entry.first, shortHaystack)) {
      matches.push_back(&entry);
    }
  }
  if (matches.empty()) return std::nullopt;

  const std::pair<std::string, std::string>* chosen = matches.front();
  for (const auto* match : matches) {
    // The longest key is the most specific: "210x297" and "210x297,ez,digitaal" can both match,
    // and the second wins. The ">=" lets a later key win a tie.
    if (utf16Length(match->first) >= utf16Length(chosen->first)) chosen = match;
  }
  std::string label = chosen->second;
  // A key can be a variant of another. If "420x594" has label "A2" and "420x594_mat" has label
  // "Mat", and "mat" is among the tokens, the result is "A2 (Mat)". The built-in
  // "850x300,ez,groot_formaat" also has a "_", but there is no key "850x300,ez,groot", so it keeps
  // its plain label.
  const std::size_t lastSeparator = chosen->first.rfind('_');
  if (matches.size() >= 2 && lastSeparator != std::string::npos) {
    const std::string variant = chosen->first.substr(lastSeparator + 1);
    const std::string base = chosen->first.substr(0, lastSeparator);
    const auto baseMatch = std::find_if(matches.begin(), matches.end(),
                                        [&](const auto* match) { return match->first == base; });
    if (std::find(tokens.begin(), tokens.end(), variant) != tokens.end() &&
        baseMatch != matches.end()) {
      label = (*baseMatch)->second + " (" + chosen->second + ")";
    }
  }
  if (label.empty()) return std::nullopt;
  return label;
}

std::string LabelLookup::labelFor(const std::optional<std::string>& matched,
                                  const std::string& name, const std::string& text) {
  // Each "{name}" in the label is filled in; an empty name simply removes the placeholder.
  if (matched) return StringExtension::replaceAll(*matched, "{name}", name);
  // The fallback uses the text only, so the tokens do not show up in it.
  return fallbackLabel(text);
}
