#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

class PdflibWrapper;
class PdiDocument;

// Makes the engine's scope usable for importing: when no output document is
// open (scope 0, or not told), begins a scratch document in memory with one
// page of 1 by 1 point, which doClose ends again. Borrows the wrapper.
//
// A scope still open when it is destroyed is closed then, so that an early
// error releases the scratch document.
class PdiScope {
 public:
  explicit PdiScope(PdflibWrapper& wrapper) : wrapper_(&wrapper) {}
  ~PdiScope();
  PdiScope(PdiScope&& other) noexcept;
  PdiScope& operator=(PdiScope&&) = delete;
  PdiScope(const PdiScope&) = delete;
  PdiScope& operator=(const PdiScope&) = delete;

  // The engine's current scope: from generation 9 the number of get_option
  // "scope"; below it "object" gives 0, "page" 1, anything else nothing.
  static std::optional<double> getScope(PdflibWrapper& wrapper);

  // False only when the scratch document was not begun.
  bool doOpen();
  void doClose();
  // A new import document on the same wrapper, not yet open.
  PdiDocument getDocument() const;

  // -1 not open; -2 open without a scratch document; else the scratch document.
  std::int64_t handle() const { return handle_; }

 private:
  PdflibWrapper* wrapper_;
  std::int64_t handle_ = -1;
};

// One imported PDF file. Borrows the wrapper. A document still open when it
// is destroyed is closed then.
class PdiDocument {
 public:
  explicit PdiDocument(PdflibWrapper& wrapper) : wrapper_(&wrapper) {}
  ~PdiDocument();
  PdiDocument(PdiDocument&& other) noexcept;
  PdiDocument& operator=(PdiDocument&&) = delete;
  PdiDocument(const PdiDocument&) = delete;
  PdiDocument& operator=(const PdiDocument&) = delete;

  // Fails with "File not found: " and the path for a missing file, and with
  // "Invalid scope '…'" when the engine is outside any document and cannot
  // name its scope. True when the engine opened the file.
  bool doOpen(const std::string& file);
  void doClose();
  // The pCOS number "length:pages", truncated.
  int getPageCount();

  PdflibWrapper& wrapper() const { return *wrapper_; }
  std::int64_t handle() const { return handle_; }

 private:
  PdflibWrapper* wrapper_;
  std::int64_t handle_ = -1;
};

// One page of an imported document (index from 0, as pCOS counts), with a
// cache of the numbers read below its page entry. Borrows the document.
class PdiPage {
 public:
  PdiPage(PdiDocument& document, int pageIndex) : document_(&document), pageIndex_(pageIndex) {}

  PdiDocument& document() const { return *document_; }
  int pageIndex() const { return pageIndex_; }

  // The page height in points ("/height").
  double getHeight();
  // The number at "pages[i]" + key (a key beginning with "/"): "null" reads
  // as 0; types other than number and boolean fail with "Unknown type ".
  double _pcos_get_number(const std::string& key);

 private:
  PdiDocument* document_;
  int pageIndex_;
  std::map<std::string, double> numberCache_;
};
