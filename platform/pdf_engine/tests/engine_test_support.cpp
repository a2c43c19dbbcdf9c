/*
 * Runs command-line tools through the shell and turns their output into values that tests can
 * compare, and builds the PDF fixtures those tests need. Most helpers go through run, which
 * records a failed command as a test failure but still returns the output it got, so callers carry
 * on. runStatus instead hands back the exit code, for checks where that code is the answer.
 */
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace enginetest {

std::string run(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  std::array<char, 4096> buffer{};
  // Data is appended by length and not as a C string, so binary output such as a rendered page
  // keeps its zero bytes.
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
  // pclose waits for the command to end. A command killed by a signal has no exit code, so it is
  // tested for first and counts as failed.
  const int status = pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    ADD_FAILURE() << "command failed: " << command << "\n" << out;
  return out;
}

int runStatus(const std::string& command) {
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  // -1 stands for a command that did not exit normally, so it cannot be taken for success.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string squeeze(const std::string& text) {
  std::string out;
  // A blank is dropped only when the output already ends in one: "Pages:     20" becomes "Pages:
  // 20". Tabs and line breaks stay.
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

std::array<double, 4> inkCoverage(const std::string& pdf, int page) {
  const std::string n = std::to_string(page);
  const std::string out =
      run("gs -q -o - -sDEVICE=inkcov -dFirstPage=" + n + " -dLastPage=" + n + " " + pdf);
  // A value that cannot be parsed stays at -1, which no real coverage can be. Blanks are skipped
  // by hand because from_chars does not skip them.
  std::array<double, 4> inks{-1, -1, -1, -1};
  size_t pos = 0;
  for (double& ink : inks) {
    while (pos < out.size() && out[pos] == ' ') ++pos;
    const auto result = std::from_chars(out.data() + pos, out.data() + out.size(), ink);
    pos = static_cast<size_t>(result.ptr - out.data());
  }
  return inks;
}

std::string separationFiles(const std::string& pdf, const std::string& folder) {
  // The plates are written under a relative name, so the command changes into the folder first.
  // The listing then takes in every .tif file there, in no fixed order.
  run("cd " + folder +
      " && gs -q -dNOPAUSE -dBATCH -sDEVICE=tiffsep -r18 -dFirstPage=1 "
      "-dLastPage=1 -o plates.tif " +
      pdf);
  std::string names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".tif") names += entry.path().filename().string() + "\n";
  return names;
}

ScratchDir::ScratchDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "pdf_engine_test_XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the string holds the real folder name
  // afterwards.
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a scratch folder";
  path_ = pattern;
}

ScratchDir::~ScratchDir() {
  std::filesystem::remove_all(path_);
}

std::string makePdf(const ScratchDir& dir, const std::string& name, const std::string& postscript) {
  const std::string ps = dir.file(name + ".ps");
  const std::string pdf = dir.file(name + ".pdf");
  // The temporary stream closes at the end of this statement, so the file is complete before
  // Ghostscript opens it.
  std::ofstream(ps) << postscript;
  run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -dAutoRotatePages=/None "
      "-dProcessColorModel=/DeviceCMYK -sColorConversionStrategy=LeaveColorUnchanged -o " +
      pdf + " " + ps);
  return pdf;
}

void placeFirstPage(const std::string& source, const std::string& out,
                    const std::string& documentOptions, const std::string& fitOptions) {
  // A failed assertion leaves only this helper, not the test that called it. The page and then its
  // document are closed before the output is ended.
  Engine p;
  ASSERT_EQ(1, PDF_begin_document(p, out.c_str(), 0, documentOptions.c_str()));
  const int doc = PDF_open_pdi_document(p, source.c_str(), 0, "");
  ASSERT_GE(doc, 0) << PDF_get_errmsg(p);
  const int page = PDF_open_pdi_page(p, doc, 1, "");
  ASSERT_GE(page, 0) << PDF_get_errmsg(p);
  PDF_begin_page_ext(p, 10, 10, "");
  PDF_fit_pdi_page(p, page, 0, 0, fitOptions.c_str());
  PDF_end_page_ext(p, "");
  PDF_close_pdi_page(p, page);
  PDF_close_pdi_document(p, doc);
  PDF_end_document(p, "");
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
}

}  // namespace enginetest
