/*
 * Checks whether a text is a well-formed URI or relative reference and wraps it unchanged if so.
 * parse splits the text into components with one regular expression, then checks each part against
 * its own set of allowed characters. A failed check gives an empty optional instead of an
 * exception.
 */
#include "pkg_manifest/uri_reference.h"

#include <cctype>
#include <regex>

namespace {

// The cast matters because std::isalnum is undefined for negative char values, which bytes above
// 127 can be.
bool isUnreserved(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' ||
         c == '~';
}

bool isSubDelimiter(char c) {
  static const std::string delimiters = "!$&'()*+,;=";
  return delimiters.find(c) != std::string::npos;
}

bool isHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Every character is unreserved, a sub-delimiter, one of `extra`, or part of
// a well-formed percent escape.
bool consistsOf(const std::string& text, const std::string& extra) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%') {
      // Two characters must follow the percent sign: %20 passes, while a text ending in %2 fails.
      if (i + 2 >= text.size()) return false;
      if (!isHex(text[i + 1]) || !isHex(text[i + 2])) return false;
      i += 2;
      continue;
    }
    if (!isUnreserved(c) && !isSubDelimiter(c) && extra.find(c) == std::string::npos) {
      return false;
    }
  }
  return true;
}

bool isValidHost(const std::string& host) {
  // A lone opening bracket fails the back() test, so the substr below has at least two characters
  // to work with. Empty brackets are refused as well.
  if (!host.empty() && host.front() == '[') {
    if (host.back() != ']') return false;
    const std::string literal = host.substr(1, host.size() - 2);
    if (literal.empty()) return false;
    for (char c : literal) {
      if (!isHex(c) && c != ':' && c != '.' && c != 'v' && c != 'V' && !isUnreserved(c) &&
          !isSubDelimiter(c)) {
        return false;
      }
    }
    return true;
  }
  return consistsOf(host, "");
}

bool isValidAuthority(const std::string& authority) {
  std::string rest = authority;
  // The last @ ends the user information. An earlier one stays in that part and makes it fail,
  // since only a colon is allowed there as an extra.
  const auto at = rest.rfind('@');
  if (at != std::string::npos) {
    if (!consistsOf(rest.substr(0, at), ":")) return false;
    rest = rest.substr(at + 1);
  }
  std::string host = rest;
  const auto closing = rest.rfind(']');
  const auto colon = rest.rfind(':');
  // A colon starts a port only after the closing bracket. In [::1]:80 the bracket is at 4 and the
  // last colon at 5, so the port is 80; in [::1] the last colon is at 2 and belongs to the host.
  // An empty port is accepted.
  if (colon != std::string::npos && (closing == std::string::npos || colon > closing)) {
    host = rest.substr(0, colon);
    for (char c : rest.substr(colon + 1)) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
  }
  return isValidHost(host);
}

}  // namespace

// Groups 2, 4, 5, 7 and 9 hold scheme, authority, path, query and fragment. The groups around them
// tell an absent component from an empty one.
std::optional<UriReference> UriReference::parse(const std::string& text) {
  // The component split of the generic syntax.
  static const std::regex components(
      R"(^(([^:/?#]+):)?(//([^/?#]*))?([^?#]*)(\?([^#]*))?(#(.*))?$)");
  std::smatch match;
  if (!std::regex_match(text, match, components)) return std::nullopt;
  if (match[1].matched) {
    static const std::regex scheme("^[A-Za-z][A-Za-z0-9+.-]*$");
    if (!std::regex_match(match[2].str(), scheme)) return std::nullopt;
  } else {
    // In a relative reference the first path segment holds no colon.
    const std::string path = match[5];
    const auto colon = path.find(':');
    // A slash before the colon makes the path acceptable: ./a:b passes with the slash at 1 and the
    // colon at 3, while :b is refused.
    if (colon != std::string::npos && path.find('/') > colon && !match[3].matched) {
      return std::nullopt;
    }
  }
  if (match[3].matched && !isValidAuthority(match[4])) return std::nullopt;
  if (!consistsOf(match[5], ":@/")) return std::nullopt;
  if (match[6].matched && !consistsOf(match[7], ":@/?")) return std::nullopt;
  if (match[8].matched && !consistsOf(match[9], ":@/?")) return std::nullopt;
  return UriReference(text);
}
