// Input files read through a memory mapping: qpdf then copies stream data
// straight from the page cache instead of reading it in small pieces.
#pragma once

#include <qpdf/InputSource.hh>

#include <memory>
#include <string>

namespace pdfengine {

// Maps the file; the mapping lives as long as the returned source (qpdf keeps
// it for the input document and for stream data copied from it). Throws an
// EngineError naming `shown` when the file cannot be opened.
std::shared_ptr<InputSource> mapInputFile(const std::string& path, const std::string& shown);

}  // namespace pdfengine
