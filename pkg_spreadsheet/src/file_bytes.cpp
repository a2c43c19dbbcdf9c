/*
 * Loads a whole file into memory in binary mode, so line endings and zero bytes arrive unchanged,
 * and reports failures as std::system_error.
 */
#include "file_bytes.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

std::string readFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // Saved first, because building the message may change errno.
    const int error = errno;
    throw std::system_error(error, std::generic_category(),
                            "Cannot open file '" + file.string() + "'");
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    throw std::system_error(EIO, std::generic_category(),
                            "Cannot read file '" + file.string() + "'");
  }
  return bytes;
}
