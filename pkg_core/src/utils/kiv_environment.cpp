/*
 * Works out the package server address from an environment file, the process environment and a
 * built-in default. The file is searched from the working folder upwards; without one, the default
 * is used at once and the process environment is not read. A file in braces is parsed as JSON, and
 * one that yields no address there is read as KEY=value lines laid over the process variables. The
 * outcome is stored once per thread.
 */
#include "pkg_core/kiv_environment.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>

#include "pkg_core/file_extension.h"
#include "pkg_core/string_extension.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Environment = std::map<std::string, std::string, std::less<>>;

// Anything that exists and is not a folder counts, and a failed status query counts as absent, so
// the upward search simply goes on.
bool existsAsFile(const std::string& path) {
  std::error_code error;
  const auto status = fs::status(path, error);
  return !error && fs::exists(status) && !fs::is_directory(status);
}

std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw fs::filesystem_error("Cannot open file", path,
                               std::error_code(errno, std::generic_category()));
  }
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The environment file in the working folder or the nearest folder above it.
std::optional<File> findUpwards(const File& file) {
  // Starting from the resolved working folder gives the search real parent folders to climb
  // through; "." alone has none in its text.
  File candidate = FileExtension::withParent(file, DirectoryExtension::resolvedDir(Directory(".")));
  while (!existsAsFile(candidate.path())) {
    const std::string name = FileExtension::getName(candidate);
    const Directory above = DirectoryExtension::parent(FileExtension::parent(candidate));
    File next = FileExtension::withParent(File(name), above);
    if (next.path() == candidate.path()) return std::nullopt;  // the root has been asked
    candidate = std::move(next);
  }
  return candidate;
}

// Strings come back without their quotes, other values as JSON text: 5 gives "5" and null gives
// "null".
std::string jsonText(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

Environment processEnvironment() {
  Environment variables;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view definition(*entry);
    const auto equals = definition.find('=');
    if (equals == std::string_view::npos) continue;
    // The split is at the first "=", so a value may itself contain that character.
    variables[std::string(definition.substr(0, equals))] =
        std::string(definition.substr(equals + 1));
  }
  return variables;
}

bool isNameStart(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
}

bool isNamePart(char ch) {
  return isNameStart(ch) || (ch >= '0' && ch <= '9');
}

// Replaces $NAME and ${NAME} by their values (empty when undefined); "\$"
// stands for a literal dollar sign.
std::string interpolate(std::string_view value, const Environment& variables) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == '$') {
      out += '$';
      ++i;
      continue;
    }
    if (value[i] != '$') {
      out += value[i];
      continue;
    }
    const bool braced = i + 1 < value.size() && value[i + 1] == '{';
    std::size_t start = i + (braced ? 2 : 1);
    std::size_t end = start;
    if (end < value.size() && isNameStart(value[end])) {
      while (end < value.size() && isNamePart(value[end])) ++end;
    }
    // Without a valid name or a closing brace the dollar sign is ordinary text. Only that one
    // character is consumed, so "$5" and "${A" come out unchanged.
    if (end == start || (braced && (end >= value.size() || value[end] != '}'))) {
      out += '$';
      continue;
    }
    if (const auto it = variables.find(value.substr(start, end - start)); it != variables.end()) {
      out += it->second;
    }
    // Leaves i on the last character used, since the loop adds one. In "${HOST}/x" that is the
    // brace at 6, in "$HOST/x" the "T" at 4; both continue at the slash.
    i = braced ? end : end - 1;
  }
  return out;
}

// One KEY=value line: optional "export", "#" comments, values in single
// quotes (taken literally) or double quotes, references to earlier values.
void applyLine(std::string_view rawLine, Environment& variables) {
  // Trimming also removes the "\r" that a Windows line end leaves behind.
  std::string line = StringExtension::trim(rawLine);
  if (line.empty() || line.starts_with('#')) return;
  if (line.starts_with("export ")) line = StringExtension::trim(line.substr(7));
  const auto equals = line.find('=');
  if (equals == std::string::npos) return;
  const std::string key = StringExtension::trim(line.substr(0, equals));
  if (key.empty() || !isNameStart(key[0]) ||
      !std::all_of(key.begin(), key.end(), [](char ch) { return isNamePart(ch); })) {
    return;
  }
  std::string value = StringExtension::trim(line.substr(equals + 1));
  // Text after the closing quote is dropped. A value whose quote is never closed falls through and
  // is treated as unquoted.
  if (value.size() >= 2 && value.front() == '\'') {
    if (const auto close = value.find('\'', 1); close != std::string::npos) {
      variables[key] = value.substr(1, close - 1);
      return;
    }
  }
  if (value.size() >= 2 && value.front() == '"') {
    if (const auto close = value.find('"', 1); close != std::string::npos) {
      // Escapes are replaced before the references, so a backslash and "n" inside a variable's
      // value stay as they are.
      const std::string quoted =
          StringExtension::replaceAll(value.substr(1, close - 1), "\\n", "\n");
      variables[key] = interpolate(quoted, variables);
      return;
    }
  }
  // A "#" starts a comment only after a blank: "a#b" is kept whole, "a #b" becomes "a".
  if (const auto comment = value.find(" #"); comment != std::string::npos) {
    value = StringExtension::trim(value.substr(0, comment));
  }
  // A comment directly after the "=" has lost its leading blank to the trimming and needs its own
  // test.
  if (value.starts_with('#')) value.clear();
  variables[key] = interpolate(value, variables);
}

}  // namespace

// A PUBLISH_TO macro set at build time takes the place of the built-in address.
std::string defaultPackageServerUrl() {
#ifdef PUBLISH_TO
  return PUBLISH_TO;
#else
  return KIV_BUILT_IN_PACKAGE_SERVER_URL;
#endif
}

std::string stringFromEnvironment(const File& file) {
  const std::optional<File> found = findUpwards(file);
  if (!found) return defaultPackageServerUrl();
  const std::string raw = readWholeFile(found->path());
  // The trimmed copy serves only the JSON branch; the line reader below needs the line breaks in
  // the raw text.
  const std::string text = StringExtension::trimAll(raw);
  if (text.starts_with('{') && text.ends_with('}')) {
    // Text in braces that is not valid JSON throws here and is not tried as lines.
    const nlohmann::json object = nlohmann::json::parse(text);
    // The value is returned even when it is empty, unlike a line's value, which then gives way to
    // the default.
    if (object.is_object() && object.contains("PUBLISH_TO")) return jsonText(object["PUBLISH_TO"]);
  }
  // Loading the process variables first lets lines in the file refer to them and override them.
  Environment variables = processEnvironment();
  std::size_t start = 0;
  while (start <= raw.size()) {
    const auto end = raw.find('\n', start);
    applyLine(std::string_view(raw).substr(
                  start, end == std::string::npos ? std::string::npos : end - start),
              variables);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const auto it = variables.find("PUBLISH_TO");
  if (it != variables.end() && !it->second.empty()) return it->second;
  return defaultPackageServerUrl();
}

const std::string& kPackageServerUrl() {
  // Later changes to the file or the working folder go unnoticed by this thread. If the lookup
  // throws, nothing is stored and the next call tries again.
  thread_local std::optional<std::string> address;
  if (!address) address = stringFromEnvironment(File(KIV_ENVIRONMENT_FILE_NAME));
  return *address;
}
