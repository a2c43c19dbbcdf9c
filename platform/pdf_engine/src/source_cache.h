// Parsed input PDFs kept open across the documents of one engine object. A
// stack job places pages of the same few files in hundreds of documents;
// kept open, each file is parsed once and the stream data qpdf pulls into
// memory when a page is first placed is shared by every later document.
// The cache is bounded: the least recently opened files are let go first.
#pragma once

#include <qpdf/QPDF.hh>

#include <sys/types.h>
#include <ctime>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>

namespace pdfengine {

// A parsed file and what the engine learned about it while importing from
// it, kept together for as long as the file stays open.
struct SourceFile {
  std::shared_ptr<QPDF> pdf;
  // Objects already made ready for copying (see copyForeign): each is
  // visited once, however many documents place the file's pages.
  std::shared_ptr<std::set<QPDFObjGen>> prepared = std::make_shared<std::set<QPDFObjGen>>();
};

class SourceCache {
 public:
  // At most `maxFiles` files whose sizes add up to at most `maxBytes` stay
  // open (one larger file is kept on its own).
  SourceCache(size_t maxFiles, unsigned long long maxBytes);

  // The parsed file at `path`: the kept one when the file on disk is still
  // the same (device, inode, size and modification time), else what
  // `open(path)` makes, which is kept from then on.
  SourceFile open(const std::string& path, const std::function<std::shared_ptr<QPDF>()>& open);

 private:
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const Identity& other) const;
  };
  struct Entry {
    std::string path;
    Identity identity;
    SourceFile source;
  };
  void trim();

  size_t maxFiles_;
  unsigned long long maxBytes_;
  std::list<Entry> entries_;  // most recently opened first
};

}  // namespace pdfengine
