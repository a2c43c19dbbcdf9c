// A temporary font folder holding Liberation Sans as "Arial.ttf" and
// "Arial Bold.ttf" (as the engine package ships them), an engine object
// that finds them, and readers of the PDFs it writes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pdf_engine/pdflib.h"

struct PdfWord {
  std::string text;
  double xMin, yMin, xMax, yMax;  // points, y from the top of the page
  double centerX() const { return (xMin + xMax) / 2; }
};

class TextEngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Declares a font the way the document player does (fontoutline, then
  // load_font with encoding unicode and embedding).
  int loadFont(const std::string& name, const std::string& file);
  void beginDocument(const std::string& name, const std::string& options = "");
  void beginPage(double width, double height, const std::string& options = "");
  void endPage();
  // Ends the document and answers its path.
  std::filesystem::path endDocument();

  std::string errmsg() const { return PDF_get_errmsg(p); }
  static std::string run(const std::string& command);
  static std::vector<PdfWord> words(const std::filesystem::path& pdf,
                                    const std::string& page = "1");
  static std::string text(const std::filesystem::path& pdf);
  // The word whose text equals `text`; fails the test when there is none.
  static PdfWord find(const std::vector<PdfWord>& words, const std::string& text);

  std::filesystem::path dir;
  std::filesystem::path current;
  PDF* p = nullptr;
};
