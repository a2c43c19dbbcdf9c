/*
 * Computes the file identifier and patches it into a finished file. objectModelDigest() runs the
 * trailer and every object through one XXH3 state, and hexText() turns the 16 bytes into the
 * digits that settleFileId() looks for. settleFileId() works on the file on disk, so it must run
 * after writing, with the same first half that was written.
 */
#include "document_id.h"

#include <xxhash.h>
#include <qpdf/Pipeline.hh>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine_error.h"

namespace pdfengine {
namespace {

// Feeds stream data into the hash without keeping it.
class HashPipeline : public Pipeline {
 public:
  explicit HashPipeline(XXH3_state_t* state)
      : Pipeline("object model digest", nullptr), state_(state) {}
  void write(unsigned char const* data, size_t size) override {
    XXH3_128bits_update(state_, data, size);
  }
  // One sink serves all streams in turn, so the end of a stream must not close the hash; the
  // digest is taken once after the last object.
  void finish() override {}

 private:
  XXH3_state_t* state_;
};

struct StateDeleter {
  void operator()(XXH3_state_t* state) const { XXH3_freeState(state); }
};

void add(XXH3_state_t* state, const std::string& text) {
  // The length first, so that neighbouring texts cannot trade bytes.
  const unsigned long long size = text.size();
  XXH3_128bits_update(state, &size, sizeof size);
  XXH3_128bits_update(state, text.data(), text.size());
}

// Closes the descriptor on every way out of the function, the throws included.
struct FileCloser {
  int fd;
  ~FileCloser() { ::close(fd); }
};

}  // namespace

const char kStaticSecondId[] = "31415926535897932384626433832795";

std::string objectModelDigest(QPDF& pdf) {
  std::unique_ptr<XXH3_state_t, StateDeleter> state(XXH3_createState());
  if (!state) throw std::bad_alloc();
  XXH3_128bits_reset(state.get());
  HashPipeline sink(state.get());
  add(state.get(), pdf.getTrailer().unparse());
  for (QPDFObjectHandle& object : pdf.getAllObjects()) {
    const QPDFObjGen id = object.getObjGen();
    // Number and generation are hashed as well, so equal contents under another object number
    // change the digest.
    const int numbers[2] = {id.getObj(), id.getGen()};
    XXH3_128bits_update(state.get(), numbers, sizeof numbers);
    if (object.isStream()) {
      add(state.get(), object.getDict().unparse());
      // Takes the stored bytes without decoding them, which saves inflating every stream and makes
      // a different compression of the same data count as a change.
      object.pipeStreamData(&sink, 0, qpdf_dl_none);
    } else {
      add(state.get(), object.unparse());
    }
  }
  const XXH128_hash_t hash = XXH3_128bits_digest(state.get());
  XXH128_canonical_t canonical;
  // The canonical form has a fixed byte order, whereas the layout of the hash struct in memory
  // depends on the machine.
  XXH128_canonicalFromHash(&canonical, hash);
  return std::string(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest);
}

std::string hexText(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    // High half first: the byte 0x3a becomes "3a".
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

void settleFileId(const std::string& path, const std::string& firstHex, int count) {
  const std::string pattern = "<" + firstHex + "><" + kStaticSecondId + ">";
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) throw std::runtime_error(systemErrorText(errno));
  FileCloser closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw std::runtime_error(systemErrorText(errno));
  const size_t size = static_cast<size_t>(info.st_size);
  void* address = size ? ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0) : MAP_FAILED;
  if (address == MAP_FAILED) throw std::runtime_error(systemErrorText(errno));
  const std::string_view text(static_cast<const char*>(address), size);
  std::vector<size_t> places;
  auto search = [&](size_t from, size_t to) {
    const std::string_view window = text.substr(from, to - from);
    // Hits are kept in ascending order, and one at or before the last kept is skipped, so no place
    // is counted twice.
    for (size_t at = window.find(pattern); at != std::string_view::npos;
         at = window.find(pattern, at + pattern.size()))
      if (places.empty() || from + at > places.back()) places.push_back(from + at);
  };
  // The trailers are near the start (first-page section of a linearized
  // file) and at the end; the whole file is searched only when they are not
  // found there.
  constexpr size_t kHead = 64 << 10, kTail = 1 << 20;
  // At 1,114,112 bytes or less the two windows would meet or overlap, so such a file goes straight
  // to the full search below.
  if (size > kHead + kTail) {
    search(0, kHead);
    search(size - kTail, size);
  }
  if (static_cast<int>(places.size()) != count) {
    // Needed before the full search: the hits already kept from the tail would make search() skip
    // everything ahead of them.
    places.clear();
    search(0, size);
  }
  ::munmap(address, size);
  // Tested before the first write, so a file with an unexpected number of identifiers is left
  // unchanged.
  if (static_cast<int>(places.size()) != count)
    throw std::runtime_error("the file identifier was not written as expected");
  for (size_t at : places) {
    // Skips "<", the first half and "><". For a hit at offset 1000 and a first half of 32 digits,
    // the second half starts at 1035.
    const off_t second = static_cast<off_t>(at + 1 + firstHex.size() + 2);
    // Overwrites in place. The first half must have the placeholder's 32 digits, or the closing
    // bracket would no longer follow the identifier directly.
    if (::pwrite(fd, firstHex.data(), firstHex.size(), second) !=
        static_cast<ssize_t>(firstHex.size()))
      throw std::runtime_error(systemErrorText(errno));
  }
}

}  // namespace pdfengine
