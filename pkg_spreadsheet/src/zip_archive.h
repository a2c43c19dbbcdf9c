#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct zip;

// A zip archive held in memory, read member by member. Members are inflated
// into memory with a size cap; nothing is extracted to disk.
class ZipArchive {
 public:
  ZipArchive(std::string_view bytes, std::int64_t maxMemberBytes);

  bool has(const std::string& member) const;
  // The inflated member; fails when it is missing, damaged or larger than the cap.
  std::string read(const std::string& member) const;

 private:
  struct Closer {
    void operator()(zip* archive) const;
  };
  std::unique_ptr<zip, Closer> archive_;
  std::int64_t maxMemberBytes_;
};
