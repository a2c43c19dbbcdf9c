// Helpers for the engine tests: a scratch folder, Ghostscript fixtures and
// the command-line readers that check the written PDF.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "pdf_engine/pdflib.h"

namespace enginetest {

// Runs a shell command; returns its standard output. Fails the test when the
// command exits with an error.
std::string run(const std::string& command);
int runStatus(const std::string& command);

// Text with every run of blanks reduced to one blank (tool output whose
// column widths vary).
std::string squeeze(const std::string& text);

// The four ink coverages (C, M, Y, K) Ghostscript's inkcov device reports
// for one page.
std::array<double, 4> inkCoverage(const std::string& pdf, int page);

// The names of the separation files Ghostscript's tiffsep device writes for
// the first page (one per process colour and per spot colour).
std::string separationFiles(const std::string& pdf, const std::string& folder);

// A fresh folder per test, removed afterwards.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Writes PostScript and converts it to PDF with Ghostscript.
std::string makePdf(const ScratchDir& dir, const std::string& name, const std::string& postscript);

// Places page 1 of `source` on a page of a new document `out` (begun with
// `documentOptions`, placed with `fitOptions`) and writes it, expecting
// every call to succeed.
void placeFirstPage(const std::string& source, const std::string& out,
                    const std::string& documentOptions, const std::string& fitOptions);

// An engine object that is deleted at the end of the scope.
struct Engine {
  PDF* p = PDF_new();
  ~Engine() { PDF_delete(p); }
  operator PDF*() const { return p; }
};

}  // namespace enginetest
