/*
 * Gives a test its own temporary folder and engine object, and reads finished PDFs back through
 * command-line tools. A test calls beginDocument, beginPage, its drawing calls, endPage and
 * endDocument in that order; the path from endDocument then goes to words or text. The engine
 * object p and the folder dir are shared by these steps, and current carries the output path from
 * beginDocument to endDocument.
 */
#include "text_fixture.h"

#include <pugixml.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fs = std::filesystem;

void TextEngineTest::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string pattern = (fs::temp_directory_path() / (std::string("pdf_engine_text_") +
                                                       info->test_suite_name() + "_" +
                                                       info->name() + "_XXXXXX"))
                            .string();
  // mkdtemp writes the unique name over the X characters in place, so pattern has to be a mutable
  // string and holds the real folder afterwards.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  dir = pattern;
  fs::create_directories(dir / "fonts");
  const fs::path liberation = "/usr/share/fonts/truetype/liberation";
  fs::copy_file(liberation / "LiberationSans-Regular.ttf", dir / "fonts" / "Arial.ttf");
  fs::copy_file(liberation / "LiberationSans-Bold.ttf", dir / "fonts" / "Arial Bold.ttf");
  p = PDF_new();
  ASSERT_NE(p, nullptr);
  // With this policy a failing call returns an error value, which the helpers below test and
  // report through errmsg.
  PDF_set_option(p, "errorpolicy=return");
  PDF_set_option(p, ("searchpath={{" + (dir / "fonts").string() + "}}").c_str());
}

void TextEngineTest::TearDown() {
  PDF_delete(p);
  // The folder stays for inspection after a failure, or when KEEP_TEXT_TEST_FILES is set to any
  // value.
  if (!HasFailure() && !std::getenv("KEEP_TEXT_TEST_FILES")) fs::remove_all(dir);
}

int TextEngineTest::loadFont(const std::string& name, const std::string& file) {
  PDF_set_option(
      p, ("fontoutline={{" + name + "}={" + (dir / "fonts" / file).string() + "}}").c_str());
  const int font = PDF_load_font(p, name.c_str(), 0, "unicode", "embedding=true");
  EXPECT_GE(font, 0) << errmsg();
  return font;
}

void TextEngineTest::beginDocument(const std::string& name, const std::string& options) {
  current = dir / name;
  ASSERT_GE(PDF_begin_document(p, current.c_str(), 0, options.c_str()), 0) << errmsg();
}

void TextEngineTest::beginPage(double width, double height, const std::string& options) {
  PDF_begin_page_ext(p, width, height, options.c_str());
  ASSERT_EQ(PDF_get_errnum(p), 0) << errmsg();
}

void TextEngineTest::endPage() {
  PDF_end_page_ext(p, "");
  ASSERT_EQ(PDF_get_errnum(p), 0) << errmsg();
}

fs::path TextEngineTest::endDocument() {
  PDF_end_document(p, "");
  EXPECT_EQ(PDF_get_errnum(p), 0) << errmsg();
  // Stderr is merged into the output so that qpdf's complaints appear in the failure message; the
  // verdict rests on the text, as run drops the exit status.
  const std::string check = run("qpdf --check '" + current.string() + "' 2>&1");
  EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
  return current;
}

std::string TextEngineTest::run(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  if (!pipe) return out;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) out.append(buffer.data(), n);
  return out;
}

std::vector<PdfWord> TextEngineTest::words(const fs::path& pdf, const std::string& page) {
  // The same page number is given as first and last page, so one page is read.
  const std::string xml = run("pdftotext -bbox-layout -f " + page + " -l " + page + " '" +
                              pdf.string() + "' - 2>/dev/null");
  pugi::xml_document doc;
  doc.load_string(xml.c_str());
  std::vector<PdfWord> out;
  for (const auto& node : doc.select_nodes("//word")) {
    const pugi::xml_node w = node.node();
    out.push_back({w.child_value(), w.attribute("xMin").as_double(),
                   w.attribute("yMin").as_double(), w.attribute("xMax").as_double(),
                   w.attribute("yMax").as_double()});
  }
  return out;
}

std::string TextEngineTest::text(const fs::path& pdf) {
  return run("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
}

PdfWord TextEngineTest::find(const std::vector<PdfWord>& words, const std::string& text) {
  for (const PdfWord& w : words)
    if (w.text == text) return w;
  // ADD_FAILURE does not stop the test, so a zero-sized box is returned for the caller to go on
  // with.
  ADD_FAILURE() << "word '" << text << "' not found";
  return {text, 0, 0, 0, 0};
}
