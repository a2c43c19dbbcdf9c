/*
 * Converts between YAML nodes and ordered JSON, deciding the type of each scalar from its text.
 * kindOf is the single place where a node is classified, and the lookup, the scalar conversion and
 * the recursive toOrderedJson all build on it. In the other direction writeYaml walks a JSON value
 * and quotes strings that would otherwise be read back as another type, using the same patterns as
 * kindOf.
 */
#include "yaml_value.h"

#include <charconv>
#include <regex>

#include "pkg_core/number_text.h"

namespace {

// yaml-cpp tags an unquoted scalar with a question mark. Quoted scalars carry another tag, so "42"
// in quotes stays text while a bare 42 is a number.
bool isPlain(const YAML::Node& node) {
  return node.Tag() == "?";
}

const std::regex& nullPattern() {
  // The empty last alternative makes an empty plain scalar count as null.
  static const std::regex pattern("^(null|Null|NULL|~|)$");
  return pattern;
}
const std::regex& flagPattern() {
  static const std::regex pattern("^(true|True|TRUE|false|False|FALSE)$");
  return pattern;
}
const std::regex& integerPattern() {
  static const std::regex pattern("^([-+]?[0-9]+|0o[0-7]+|0x[0-9a-fA-F]+)$");
  return pattern;
}
const std::regex& realPattern() {
  static const std::regex pattern(
      R"(^([-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?|[-+]?\.(inf|Inf|INF)|\.(nan|NaN|NAN))$)");
  return pattern;
}

OrderedJson scalarValue(const YAML::Node& node) {
  const std::string& text = node.Scalar();
  switch (kindOf(node)) {
    case YamlKind::nothing:
      return nullptr;
    case YamlKind::flag:
      // The flag pattern has already matched, so the first letter is enough to tell true from
      // false.
      return text[0] == 't' || text[0] == 'T';
    case YamlKind::integer: {
      long long value = 0;
      int base = 10;
      // std::from_chars accepts neither a leading plus nor a base prefix, so both are skipped:
      // 0x1F is read from index 2 in base 16 and gives 31, and 0o17 gives 15 in base 8.
      std::size_t start = text[0] == '+' ? 1 : 0;
      if (text.rfind("0o", 0) == 0) base = 8, start = 2;
      if (text.rfind("0x", 0) == 0) base = 16, start = 2;
      auto [end, ec] = std::from_chars(text.data() + start, text.data() + text.size(), value, base);
      if (ec == std::errc()) return value;
      // A decimal integer too large for long long is read as a double instead, so
      // 99999999999999999999 becomes about 1e20.
      [[fallthrough]];
    }
    case YamlKind::real: {
      if (text.find("inf") != std::string::npos || text.find("Inf") != std::string::npos ||
          text.find("INF") != std::string::npos) {
        return text[0] == '-' ? -std::numeric_limits<double>::infinity()
                              : std::numeric_limits<double>::infinity();
      }
      // A dot followed by a non-digit can only be a NaN spelling here, because infinity was
      // handled above and .5 has a digit after its dot.
      if (text.find('.') == 0 && text.size() > 1 &&
          !std::isdigit(static_cast<unsigned char>(text[1]))) {
        return std::numeric_limits<double>::quiet_NaN();
      }
      double value = 0;
      const std::size_t start = text[0] == '+' ? 1 : 0;
      std::from_chars(text.data() + start, text.data() + text.size(), value);
      return value;
    }
    default:
      return text;
  }
}

// Must cover every pattern that kindOf tests, or a string such as 0x10 would be written bare and
// come back as a number.
bool looksLikeOtherThanText(const std::string& text) {
  return std::regex_match(text, nullPattern()) || std::regex_match(text, flagPattern()) ||
         std::regex_match(text, integerPattern()) || std::regex_match(text, realPattern());
}

// The empty check comes first because front() and back() need at least one character.
bool needsQuotes(const std::string& text) {
  if (text.empty() || looksLikeOtherThanText(text)) return true;
  static const std::string leadingIndicators = "-?:,[]{}#&*!|>'\"%@`";
  if (leadingIndicators.find(text.front()) != std::string::npos) return true;
  if (text.front() == ' ' || text.back() == ' ') return true;
  // A colon with a space would start a mapping value, a space with # would start a comment, and a
  // trailing colon would turn the text into a key.
  return text.find(": ") != std::string::npos || text.find(" #") != std::string::npos ||
         text.find('\n') != std::string::npos || text.back() == ':';
}

void emit(YAML::Emitter& out, const OrderedJson& value) {
  if (value.is_object()) {
    out << YAML::BeginMap;
    for (const auto& [key, item] : value.items()) {
      out << YAML::Key;
      // Keys pass through the same string branch as values, so a key spelled true is quoted as
      // well.
      emit(out, OrderedJson(key));
      out << YAML::Value;
      emit(out, item);
    }
    out << YAML::EndMap;
  } else if (value.is_array()) {
    out << YAML::BeginSeq;
    for (const auto& item : value) emit(out, item);
    out << YAML::EndSeq;
  } else if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (needsQuotes(text)) {
      out << YAML::DoubleQuoted << text;
    } else {
      out << text;
    }
  } else if (value.is_boolean()) {
    out << (value.get<bool>() ? "true" : "false");
  } else if (value.is_number_integer()) {
    out << intToText(value.get<long long>());
  } else if (value.is_number()) {
    out << doubleToText(value.get<double>());
  } else {
    out << YAML::Null;
  }
}

}  // namespace

// The order of tests matters. Containers are settled before the tag is looked at, quoted scalars
// become text before a pattern is tried, and integer comes before real because the real pattern
// also matches 42.
YamlKind kindOf(const YAML::Node& node) {
  if (!node.IsDefined() || node.IsNull()) return YamlKind::nothing;
  if (node.IsSequence()) return YamlKind::list;
  if (node.IsMap()) return YamlKind::map;
  if (!isPlain(node)) return YamlKind::text;
  const std::string& text = node.Scalar();
  if (std::regex_match(text, nullPattern())) return YamlKind::nothing;
  if (std::regex_match(text, flagPattern())) return YamlKind::flag;
  if (std::regex_match(text, integerPattern())) return YamlKind::integer;
  if (std::regex_match(text, realPattern())) return YamlKind::real;
  return YamlKind::text;
}

// Only text keys can match, so a bare key 1 is not found under "1" but a quoted one is. The first
// match wins on duplicates. A key whose value is null still returns a node, unlike a missing key,
// which returns an empty optional.
std::optional<YAML::Node> valueAt(const YAML::Node& map, const std::string& key) {
  for (const auto& entry : map) {
    if (kindOf(entry.first) == YamlKind::text && entry.first.Scalar() == key) return entry.second;
  }
  return std::nullopt;
}

OrderedJson toOrderedJson(const YAML::Node& node) {
  switch (kindOf(node)) {
    case YamlKind::list: {
      OrderedJson list = OrderedJson::array();
      for (const auto& item : node) list.push_back(toOrderedJson(item));
      return list;
    }
    case YamlKind::map: {
      OrderedJson map = OrderedJson::object();
      for (const auto& entry : node) {
        const OrderedJson key = toOrderedJson(entry.first);
        // JSON keys must be strings, so other keys use their JSON text: 1 becomes "1" and true
        // becomes "true". A later entry with the same resulting key replaces the earlier value.
        map[key.is_string() ? key.get<std::string>() : key.dump()] = toOrderedJson(entry.second);
      }
      return map;
    }
    default:
      return scalarValue(node);
  }
}

std::string writeYaml(const OrderedJson& value) {
  YAML::Emitter out;
  out.SetIndent(2);
  emit(out, value);
  // The emitter owns the buffer; the return value copies it before the emitter is destroyed.
  return out.c_str();
}
