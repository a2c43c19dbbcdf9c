#include "pellmoor/dpd_verzendlijst.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "../text_parts.h"
#include "pellmoor/vergaren.h"
#include "pkg_core/file_extension.h"
#include "pkg_core/kiv_formatters_mixin.h"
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

// A short text that changes with any change of the bytes (64-bit FNV-1a and
// the length); it tells the list this job left apart from any other.
std::string fingerprintOf(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text = intToText(static_cast<std::int64_t>(bytes.size())) + ":";
  for (int shift = 60; shift >= 0; shift -= 4) text += kDigits[(hash >> shift) & 0xF];
  return text;
}

// Where the fingerprint of the address file as this job last left it is kept:
// a hidden file beside it, so it is never taken for an address file.
fs::path fingerprintFile(const fs::path& file) {
  return file.parent_path() / ("." + file.filename().string() + ".fingerprint");
}

// The fingerprints remembered, one a line: two while the job replaces the
// file, so that a run cut off in between still knows the file as its own.
std::vector<std::string> rememberedFingerprints(const fs::path& file) {
  const fs::path remembered = fingerprintFile(file);
  return fs::exists(remembered) ? TextParts::split(readBytes(remembered), "\n")
                                : std::vector<std::string>();
}

void remember(const fs::path& file, const std::vector<std::string>& fingerprints) {
  kivReplaceFileContent(fingerprintFile(file), TextParts::join(fingerprints, "\n"),
                        kFilePermissions);
}

// A free name beside the backup holding the moment it was set aside:
// week12_adressen_unsorted_2027-03-05_140709.csv.
fs::path datedBackupName(const fs::path& backup) {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  std::string stamp = KivFormattersMixin::formatTimestamp(now.count()).substr(0, 19);
  std::erase(stamp, ':');
  std::replace(stamp.begin(), stamp.end(), ' ', '_');
  fs::path dated = withSuffix(backup, ("_" + stamp).c_str());
  for (std::int64_t count = 2; fs::exists(dated); ++count) {
    dated = withSuffix(backup, ("_" + stamp + "_" + intToText(count)).c_str());
  }
  return dated;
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
  // back in the next. An address file that is no longer the one this job
  // left is a list the operator put in place: it is the new first delivered
  // list, and the backup it replaces is set aside under a dated name.
  const fs::path backup = withSuffix(*file_, "_unsorted");
  const std::string current = readBytes(*file_);
  fingerprint_ = fingerprintOf(current);
  const std::vector<std::string> remembered = rememberedFingerprints(*file_);
  const bool fromBackup = fs::exists(backup) && std::find(remembered.begin(), remembered.end(),
                                                          fingerprint_) != remembered.end();
  const fs::path source = fromBackup ? backup : *file_;
  const std::string bytes = fromBackup ? readBytes(backup) : current;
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
  if (fromBackup) return;
  // Remembered before the backup is written: a run cut off in between finds
  // no backup and takes the file as delivered again.
  if (fs::exists(backup)) fs::rename(backup, datedBackupName(backup));
  remember(*file_, {fingerprint_});
  writeText(backup, TextParts::join(lines, "\n"));
}

std::string DpdVerzendlijst::encoded(const std::string& text) const {
  return latin1_ ? utf8ToLatin1(text) : text;
}

void DpdVerzendlijst::writeText(const fs::path& file, const std::string& text) const {
  kivReplaceFileContent(file, encoded(text), kFilePermissions);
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
  const std::string bytes = encoded(listText(header_, all));
  const std::string written = fingerprintOf(bytes);
  remember(*file_, {fingerprint_, written});
  kivReplaceFileContent(*file_, bytes, kFilePermissions);
  remember(*file_, {written});
  if (!CustomerExtension::groupsPackages(parameters.customer)) return;
  writeText(withSuffix(*file_, "_filiaalSpecifiek"), listText(header_, specifiek));
  writeText(withSuffix(*file_, "_algemeen"), listText(header_, algemeen));
}

void DpdVerzendlijst::reportRemoved() const {
  // The notice holds two colons in a row ("Geen opvraag: : 3111, ..."): that
  // is its established text, not a slip.
  const std::string prefix = parameters.pellmoorText->choose("Geen opvraag: ", "No request: ");
  for (const DpdAdres& adres : removed) {
    SendPortExtension::sendWarning(parameters.sendPort,
                                   prefix + ": " + adres.shopNumber() + ", " + adres.field(2));
  }
  if (!removed.empty()) parameters.sendPort.send(std::string("."));
}
