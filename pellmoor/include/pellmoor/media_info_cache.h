#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pkg_core/file_values.h"
#include "pkg_pdflib/pdf_media_info.h"

class PdflibWrapper;

// The media facts of a distribution list's source PDFs, keyed by resolved
// path in the order they were registered, and the size of the list's blank
// pages: that of the first registered source PDF that has pages.
class MediaInfoCache {
 public:
  // Reads the file's facts once (a missing file has no pages and no boxes),
  // then fixes the blank-page size when it is not fixed yet.
  void registerSourceFile(PdflibWrapper& wrapper, const File& file);
  // Stores facts read elsewhere under the file's resolved path; an entry
  // already there stays.
  void put(const File& file, PdfMediaInfo info);

  // The facts of a file; nullptr for a file never registered.
  const PdfMediaInfo* find(const File& file) const;
  // Pages of a file; 0 for a missing or never registered one.
  int pageCount(const File& file) const;
  // One media box and one trim box, no pages; nullptr while no registered
  // source PDF had pages.
  const PdfMediaInfo* blankPage() const { return findKey(kBlankPageKey); }
  // Every registered source PDF's facts under its resolved path, in
  // registration order (the blank-page entry left out).
  std::vector<std::pair<std::string, PdfMediaInfo>> sourceEntries() const;

 private:
  // No resolved path is empty.
  static inline const std::string kBlankPageKey;

  // The file's resolved path; that of an absolute path is worked out once,
  // as every row of a list names the same few source files.
  std::string keyOf(const File& file) const;
  const PdfMediaInfo* findKey(const std::string& key) const;
  void store(const std::string& key, PdfMediaInfo info);
  void fixBlankPage();

  std::vector<std::pair<std::string, PdfMediaInfo>> entries_;
  std::unordered_map<std::string, std::size_t> positions_;
  mutable std::unordered_map<std::string, std::string> keys_;
};
