#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ferrowin_test/scratch_folder.h"

namespace fuzz {

// The private folder of this fuzzing process; every input that must be a file
// is written there.
inline const ferrowin_test::ScratchFolder& scratch() {
  static const ferrowin_test::ScratchFolder folder;
  return folder;
}

inline std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string bytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
