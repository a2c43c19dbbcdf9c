#include "pellmoor/dpd_verzendlijst.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "../text_parts.h"
#include "pellmoor/vergaren.h"
#include "pkg_core/file_extension.h"
#include "pkg_core/number_text.h"
#include "pkg_core/utf16.h"
#include "pkg_core_ui/kiv_file_replace.h"
#include "pkg_simple_runner/send_port_extension.h"

namespace fs = std::filesystem;

namespace {

constexpr fs::perms kFilePermissions =
    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw fs::filesystem_error("Cannot open file", file, std::make_error_code(std::errc::io_error));
  }
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The lines of a text, split at "\n", "\r\n" and "\r".
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || text[i] == '\r') {
      lines.push_back(std::move(line));
      line.clear();
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += text[i];
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

fs::path withSuffix(const fs::path& file, const char* suffix) {
  return FileExtension::withSuffix(File(file.string()), suffix).path();
}

std::string listText(const std::string& header, const std::vector<const DpdAdres*>& addresses) {
  std::string text = header;
  for (const DpdAdres* adres : addresses) text += "\n" + adres->toString();
  return text;
}

}  // namespace

DpdAdres DpdAdres::fromLine(const std::string& line) {
  const std::vector<std::string> parts = TextParts::split(line, ";");
  DpdAdres adres;
  adres.line_ = line;
  // A 20-field line stays one when it ends in ";" or carries further fields.
  if (parts.size() >= 20) {
    std::copy(parts.begin(), parts.begin() + 20, adres.fields_.begin());
    return adres;
  }
  if (parts.size() < 18) {
    throw std::out_of_range("An address line needs 18 or 20 fields separated by \";\", found " +
                            intToText(static_cast<std::int64_t>(parts.size())) + ": " + line);
  }
  adres.format_ = 2;
  std::copy(parts.begin(), parts.begin() + 6, adres.fields_.begin());
  std::copy(parts.begin() + 6, parts.begin() + 9, adres.fields_.begin() + 7);
  std::copy(parts.begin() + 9, parts.begin() + 18, adres.fields_.begin() + 11);
  return adres;
}

void DpdVerzendlijst::read() {
  adressen.clear();
  removed.clear();
  header_.clear();
  file_.reset();
  latin1_ = false;
  std::vector<fs::path> candidates;
  for (const fs::directory_entry& entry : fs::directory_iterator(parameters.projectRoot)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.ends_with("_adressen.csv") &&
        FileExtension::isNotHidden(File(entry.path().string()))) {
      candidates.push_back(entry.path());
    }
  }
  std::sort(candidates.begin(), candidates.end());
  if (candidates.size() > 1) {
    std::vector<std::string> paths;
    for (const fs::path& candidate : candidates) paths.push_back(candidate.string());
    throw std::runtime_error("More than one DPD adressen file found: " +
                             TextParts::join(paths, ","));
  }
  if (candidates.empty()) return;

  file_ = candidates.front();
  // The list as first delivered survives every later run, and every run
  // filters and sorts from it: a shop left out of one run's gathering is
  // back in the next.
  const fs::path backup = withSuffix(*file_, "_unsorted");
  const bool hasBackup = fs::exists(backup);
  const fs::path source = hasBackup ? backup : *file_;
  const std::string bytes = readBytes(source);
  // A list exported in Latin-1 (or Windows-1252) is read as such and written
  // back in the same encoding.
  latin1_ = !isValidUtf8(bytes);
  std::vector<std::string> lines = splitLines(latin1_ ? latin1ToUtf8(bytes) : bytes);
  std::erase_if(lines, [](const std::string& line) { return line.empty(); });
  if (!lines.empty()) header_ = lines.front();
  for (std::size_t i = 1; i < lines.size(); ++i) {
    try {
      adressen.push_back(DpdAdres::fromLine(lines[i]));
    } catch (const std::out_of_range& error) {
      throw std::runtime_error(source.string() + ", line " +
                               intToText(static_cast<std::int64_t>(i + 1)) + ": " + error.what());
    }
  }
  if (!hasBackup) writeText(backup, TextParts::join(lines, "\n"));
}

void DpdVerzendlijst::writeText(const fs::path& file, const std::string& text) const {
  kivReplaceFileContent(file, latin1_ ? utf8ToLatin1(text) : text, kFilePermissions);
}

void DpdVerzendlijst::removeWhenEmpty(const Vergaren& vergaren) {
  const auto moveWhere = [&](const auto& test) {
    const auto first = std::stable_partition(adressen.begin(), adressen.end(),
                                             [&](const DpdAdres& adres) { return !test(adres); });
    removed.insert(removed.end(), first, adressen.end());
    adressen.erase(first, adressen.end());
  };
  for (const Filiaal& filiaal : vergaren.filialen) {
    if (filiaal.hasInfo()) continue;
    moveWhere([&](const DpdAdres& adres) { return adres.shopNumber() == filiaal.name; });
  }
  moveWhere([&](const DpdAdres& adres) {
    return std::none_of(vergaren.filialen.begin(), vergaren.filialen.end(),
                        [&](const Filiaal& filiaal) { return filiaal.name == adres.shopNumber(); });
  });
}

void DpdVerzendlijst::sort(const std::vector<Filiaal>& shopOrder) {
  if (adressen.empty() || shopOrder.empty()) return;
  std::vector<DpdAdres> sorted;
  std::vector<DpdAdres> rest = adressen;
  for (const Filiaal& filiaal : shopOrder) {
    const auto found = std::find_if(rest.begin(), rest.end(), [&](const DpdAdres& adres) {
      return adres.shopNumber() == filiaal.name;
    });
    if (found == rest.end()) continue;
    found->isFiliaalSpecifiek = filiaal.filiaalSpecifiek;
    sorted.push_back(*found);
    rest.erase(found);
  }
  sorted.insert(sorted.end(), rest.begin(), rest.end());
  adressen = std::move(sorted);
}

void DpdVerzendlijst::write() const {
  if (adressen.empty() || !file_) return;
  std::vector<const DpdAdres*> all, specifiek, algemeen;
  for (const DpdAdres& adres : adressen) {
    all.push_back(&adres);
    (adres.isFiliaalSpecifiek ? specifiek : algemeen).push_back(&adres);
  }
  writeText(*file_, listText(header_, all));
  if (!CustomerExtension::groupsPackages(parameters.customer)) return;
  writeText(withSuffix(*file_, "_filiaalSpecifiek"), listText(header_, specifiek));
  writeText(withSuffix(*file_, "_algemeen"), listText(header_, algemeen));
}

void DpdVerzendlijst::reportRemoved() const {
  const std::string prefix = parameters.pellmoorText->choose("Geen opvraag: ", "No request: ");
  for (const DpdAdres& adres : removed) {
    SendPortExtension::sendWarning(parameters.sendPort,
                                   prefix + ": " + adres.shopNumber() + ", " + adres.field(2));
  }
  if (!removed.empty()) parameters.sendPort.send(std::string("."));
}
