/*
 * Builds a zip archive in a string from pairs of name and content, without compressing anything.
 * One pass over the members appends each local header and its data to the archive, and a matching
 * directory record to a second string. After the last member that directory is joined on and
 * closed with the end record.
 */
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

using ZipMembers = std::vector<std::pair<std::string, std::string>>;

// A zip archive of uncompressed members, made in memory.
inline std::string storedZip(const ZipMembers& members) {
  std::string archive;
  std::string directory;
  // Low byte first, as zip requires: 0x0201 goes out as 01 02. Bits above the low 16 are dropped,
  // so name lengths and the member count must stay below 65536.
  const auto put16 = [](std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
  };
  const auto put32 = [&](std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
  };
  for (const auto& [name, content] : members) {
    const auto crc = static_cast<std::uint32_t>(crc32(
        0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
    // Taken before the local header is appended, because the directory record must point at that
    // header. A first member with a name of 8 bytes and 46 bytes of content puts the second at 30
    // + 8 + 46 = 84.
    const auto offset = static_cast<std::uint32_t>(archive.size());
    const auto length = static_cast<std::uint32_t>(content.size());
    const auto nameLength = static_cast<std::uint32_t>(name.size());
    put32(archive, 0x04034b50);
    put16(archive, 20);
    put16(archive, 0);  // flags
    put16(archive, 0);  // stored
    put32(archive, 0);  // time and date
    put32(archive, crc);
    // Compressed and uncompressed size are the same number, since the content is stored as it is.
    put32(archive, length);
    put32(archive, length);
    put16(archive, nameLength);
    put16(archive, 0);
    archive += name;
    archive += content;
    put32(directory, 0x02014b50);
    put16(directory, 20);
    put16(directory, 20);
    put16(directory, 0);
    put16(directory, 0);
    put32(directory, 0);
    put32(directory, crc);
    put32(directory, length);
    put32(directory, length);
    put16(directory, nameLength);
    put16(directory, 0);  // extra
    put16(directory, 0);  // comment
    put16(directory, 0);  // disk
    put16(directory, 0);  // internal attributes
    put32(directory, 0);  // external attributes
    put32(directory, offset);
    directory += name;
  }
  // Must be read before the directory is appended; afterwards the size would give the directory's
  // end instead of its start.
  const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
  archive += directory;
  put32(archive, 0x06054b50);
  put16(archive, 0);
  put16(archive, 0);
  put16(archive, static_cast<std::uint32_t>(members.size()));
  put16(archive, static_cast<std::uint32_t>(members.size()));
  put32(archive, static_cast<std::uint32_t>(directory.size()));
  put32(archive, directoryOffset);
  put16(archive, 0);
  return archive;
}

}  // namespace fuzz
