// The file identifier (/ID) of reproducible output. qpdf's own deterministic
// identifier hashes every byte of an extra writing pass with MD5, which costs
// more than the rest of writing a stack of image pages; the engine hashes its
// object model instead and writes that digest as both halves of /ID.
#pragma once

#include <qpdf/QPDF.hh>

#include <string>

namespace pdfengine {

// 16 bytes that change whenever an object or the stored data of a stream in
// `pdf` changes; equal object models give equal digests.
std::string objectModelDigest(QPDF& pdf);

// The placeholder qpdf writes as the second half of a static /ID, as hex.
extern const char kStaticSecondId[];

// Replaces the placeholder second half of the "/ID [<first><placeholder>]"
// in each of the `count` trailers of the written file by `first` (hex), so
// that both halves are equal as for any newly made file. Throws when the
// file does not hold exactly `count` of them.
void settleFileId(const std::string& path, const std::string& firstHex, int count);

// Bytes as lower-case hex, as qpdf writes strings in /ID.
std::string hexText(const std::string& bytes);

}  // namespace pdfengine
