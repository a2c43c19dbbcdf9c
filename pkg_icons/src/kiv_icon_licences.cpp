#include "pkg_icons/kiv_icon_licences.h"

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kiv_icons_data.h"

namespace {

constexpr std::string_view kFontsHeading = "Each glyph font keeps the licence of its own project:";

struct BytesUnref {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};

// Without the blank lines before the first line of text and the white space
// after the last.
std::string_view trimmedLines(std::string_view text) {
  for (auto end = text.find('\n');
       end != std::string_view::npos &&
       text.substr(0, end).find_first_not_of(" \t\r") == std::string_view::npos;
       end = text.find('\n')) {
    text.remove_prefix(end + 1);
  }
  const auto last = text.find_last_not_of(" \t\r\n");
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// A licence file of the build.
std::string licenceText(const std::string& name) {
  const std::string path = "/kiv/icons/licences/" + name;
  GError* error = nullptr;
  std::unique_ptr<GBytes, BytesUnref> bytes(
      g_resource_lookup_data(kivIconsData(), path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, &error));
  if (!bytes) {
    const std::string message = error != nullptr ? error->message : path;
    g_clear_error(&error);
    throw std::logic_error("icon licence missing from the build: " + message);
  }
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
  return std::string(trimmedLines(std::string_view(data, size)));
}

std::vector<std::string> splitAt(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  for (auto at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
    parts.emplace_back(text.substr(0, at));
    text.remove_prefix(at + separator.size());
  }
  parts.emplace_back(text);
  return parts;
}

// The entries of the vendoring notice: its lines "<package> <version>:
// <licence file>" and, below the fonts' heading, "  <fonts>: <licence>", each
// followed by "    text: <licence file>, from <package> <version>" or, where
// the font's project publishes no licence file, "    text: none, ...": such a
// font is listed with the name of its licence.
std::vector<ui_engine::LicenceEntry> iconLicences() {
  constexpr std::string_view kFontText = "    text: ";
  std::vector<ui_engine::LicenceEntry> entries;
  bool inFonts = false;
  bool fontNamed = false;
  for (const std::string& line : splitAt(licenceText("NOTICE"), "\n")) {
    const auto colon = line.find(": ");
    if (line == kFontsHeading) {
      inFonts = true;
    } else if (inFonts && line.starts_with(kFontText)) {
      if (!fontNamed) throw std::logic_error("icon licence notice: a text names no font: " + line);
      fontNamed = false;
      const std::string file = line.substr(kFontText.size(), line.find(", ") - kFontText.size());
      if (file != "none") entries.back().text = licenceText(file);
    } else if (colon == std::string::npos) {
      continue;
    } else if (inFonts && line.starts_with("  ")) {
      entries.push_back(
          {splitAt(std::string_view(line).substr(2, colon - 2), ", "), line.substr(colon + 2)});
      fontNamed = true;
    } else if (const auto blank = line.rfind(' ', colon); !inFonts && blank != std::string::npos) {
      entries.push_back({{line.substr(0, blank)}, licenceText(line.substr(colon + 2))});
    }
  }
  if (entries.empty()) throw std::logic_error("the icon licence notice names no licence");
  return entries;
}

}  // namespace

void addKivIconLicences(ui_engine::LicenceRegistry& registry) {
  registry.add(iconLicences);
}

void registerKivIconLicences() {
  static std::once_flag once;
  std::call_once(once, [] { addKivIconLicences(ui_engine::LicenceRegistry::instance()); });
}
