/*
 * Completes file names taken from tokens: a base path replaces a leading dot, as "./a.pdf" with
 * "/data/" gives "/data/a.pdf", and a missing ".pdf" is appended.
 */
#include "pkg_pdflib/generator/token_file_name.h"

#include "pkg_core/string_extension.h"

std::string tokenNameWithBasePath(const std::string& filename, const std::string& basepath) {
  if (!filename.starts_with('.') || basepath.empty()) return filename;
  std::string rest = filename.substr(1);
  if (rest.starts_with('/') && basepath.ends_with('/')) rest.erase(0, 1);
  return basepath + rest;
}

std::string tokenNameWithPdfExtension(const std::string& name) {
  if (StringExtension::toLowerCase(name).ends_with(".pdf")) return name;
  return name + ".pdf";
}
