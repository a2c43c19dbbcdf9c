// Annotations read back the way page merging copies them, reproducible
// output, and engine objects working side by side on several threads.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine_test_support.h"

using namespace enginetest;

namespace {

// Binary mode keeps every byte as written, which the comparison of two PDFs needs. A file that
// cannot be opened gives an empty string and no error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes one page with two annotations that must succeed and one that must be refused. It is
// shared by the read-back test and the reproducibility test, so a change here affects what both of
// them see.
void writeAnnotated(PDF* p, const std::string& out) {
  ASSERT_EQ(1, PDF_begin_document(p, out.c_str(), 0, "linearize=true objectstreams={other}"));
  PDF_begin_page_ext(p, 595, 842, "");
  // The option list receives \} after C++ unescaping; the backslash keeps the brace from closing
  // the contents value, which reads back as "Falz beachten } bitte".
  PDF_create_annotation(p, 10, 20, 110, 70, "Text",
                        "contents={Falz beachten \\} bitte} name=n1 title={Vorstufe} "
                        "annotcolor={rgb 1.0 0.5 0.0}");
  // The popup finds its parent through the name n1 given to the annotation above.
  PDF_create_annotation(p, 120, 20, 220, 70, "Popup", "name=n2 parentname=n1 open=true");
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
  // This type is refused with a message that names it. The error belongs to this call alone: the
  // calls that follow clear it, so the check at the end still expects zero.
  PDF_create_annotation(p, 0, 0, 1, 1, "Sound", "");
  EXPECT_NE(std::string::npos, std::string(PDF_get_errmsg(p)).find("Sound"));
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
}

TEST(EngineAnnotations, TextAnnotationsReadBackThroughPcos) {
  ScratchDir dir;
  Engine p;
  const std::string out = dir.file("annotated.pdf");
  writeAnnotated(p, out);
  EXPECT_EQ(0, runStatus("qpdf --check " + out));
  const int doc = PDF_open_pdi_document(p, out.c_str(), 0, "");
  ASSERT_GE(doc, 0) << PDF_get_errmsg(p);
  // Two and not three, as the refused annotation must leave nothing behind on the page.
  EXPECT_EQ(2, PDF_pcos_get_number(p, doc, "length:pages[0]/annots"));
  const std::string a = "pages[0]/annots[0]";
  EXPECT_STREQ("Text", PDF_pcos_get_string(p, doc, (a + "/Subtype").c_str()));
  EXPECT_STREQ("array", PDF_pcos_get_string(p, doc, ("type:" + a + "/Rect").c_str()));
  // Index 2 of the rectangle is its right edge, the 110 passed when the annotation was made.
  EXPECT_EQ(110, PDF_pcos_get_number(p, doc, (a + "/Rect[2]").c_str()));
  EXPECT_STREQ("Falz beachten } bitte", PDF_pcos_get_string(p, doc, (a + "/Contents").c_str()));
  EXPECT_STREQ("n1", PDF_pcos_get_string(p, doc, (a + "/NM").c_str()));
  EXPECT_STREQ("Vorstufe", PDF_pcos_get_string(p, doc, (a + "/T").c_str()));
  EXPECT_EQ(3, PDF_pcos_get_number(p, doc, ("length:" + a + "/C").c_str()));
  // An exact comparison works because 0.5 has an exact binary form.
  EXPECT_EQ(0.5, PDF_pcos_get_number(p, doc, (a + "/C[1]").c_str()));
  EXPECT_STREQ("Popup", PDF_pcos_get_string(p, doc, "pages[0]/annots[1]/Subtype"));
}

TEST(EngineOutput, SourceDateEpochMakesOutputReproducible) {
  ScratchDir dir;
  // The variable is set for the whole process, before the engine object is made, and removed once
  // the documents are written. Its seconds are the UTC time searched for in pdfinfo's output
  // below.
  setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  Engine p;
  writeAnnotated(p, dir.file("a.pdf"));
  // The same content under another file name, from the same engine object: neither the name nor
  // anything left from the first document may reach the bytes.
  writeAnnotated(p, dir.file("b.pdf"));
  // Another document, two empty pages, written plainly (one trailer).
  ASSERT_EQ(1, PDF_begin_document(p, dir.file("c.pdf").c_str(), 0, ""));
  for (int i = 0; i < 2; ++i) {
    PDF_begin_page_ext(p, 595, 842, "");
    PDF_end_page_ext(p, "");
  }
  PDF_end_document(p, "");
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
  unsetenv("SOURCE_DATE_EPOCH");
  const std::string a = readFile(dir.file("a.pdf"));
  // Without this check two unreadable files would compare equal as empty strings.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, readFile(dir.file("b.pdf")));
  EXPECT_NE(std::string::npos,
            run("pdfinfo -isodates " + dir.file("a.pdf")).find("2023-11-14T22:13:20"));

  // A new file's identifier has two equal halves and follows the content.
  auto fileId = [&](const std::string& name) {
    const std::string trailer = run("qpdf --show-object=trailer " + dir.file(name));
    const size_t at = trailer.find("/ID [ <");
    EXPECT_NE(std::string::npos, at) << trailer;
    if (at == std::string::npos) return std::string();
    // The marker "/ID [ <" has 7 characters, so the first 32 hex digits start at at + 7 and end
    // before at + 39. What follows is "> <", 32 digits and "> ]", which makes 3 + 32 + 3 = 38
    // characters.
    const std::string first = trailer.substr(at + 7, 32);
    EXPECT_EQ("> <" + first + "> ]", trailer.substr(at + 39, 38)) << trailer;
    return first;
  };
  EXPECT_NE(fileId("a.pdf"), fileId("c.pdf"));
  EXPECT_EQ(0, runStatus("qpdf --check " + dir.file("c.pdf")));
}

TEST(EngineOutput, EngineObjectsOnSeveralThreadsDoNotMeet) {
  ScratchDir dir;
  std::vector<std::thread> threads;
  // One counter per thread, sized before any thread starts. Each thread writes only its own
  // element, so no lock is needed, and the results are checked on the main thread.
  std::vector<int> failures(6, 0);
  for (int t = 0; t < 6; ++t) {
    // t is captured by value because the loop goes on changing it; the rest is captured by
    // reference and outlives the threads, which are joined below.
    threads.emplace_back([&, t] {
      Engine p;
      for (int round = 0; round < 5; ++round) {
        const std::string out =
            dir.file("t" + std::to_string(t) + "_" + std::to_string(round) + ".pdf");
        if (PDF_begin_document(p, out.c_str(), 0, "") != 1) ++failures[t];
        for (int i = 0; i < 20; ++i) {
          // The width carries the thread number, so a page that strayed into another thread's
          // document could show up in the size read back.
          PDF_begin_page_ext(p, 100 + t, 100, "");
          PDF_setcolor(p, "fill", "cmyk", 0, 0, 0, 1);
          PDF_circle(p, 50, 50, 10 + i);
          PDF_fill(p);
          PDF_end_page_ext(p, "");
        }
        // No graphics state was created, so the handle 99 must fail and set the error here. The
        // end of the document must then succeed and clear it.
        PDF_set_gstate(p, 99);  // an error on this object only
        if (PDF_get_errnum(p) == 0) ++failures[t];
        PDF_end_document(p, "");
        if (PDF_get_errnum(p) != 0) ++failures[t];
      }
    });
  }
  // All threads must be done before the counters are read and the files inspected.
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 6; ++t) {
    EXPECT_EQ(0, failures[t]);
    // Round 4 is the last of rounds 0 to 4, so this file was written after the object had already
    // been through four documents and four errors.
    const std::string info =
        squeeze(run("pdfinfo " + dir.file("t" + std::to_string(t) + "_4.pdf")));
    EXPECT_NE(std::string::npos, info.find("Pages: 20"));
    EXPECT_NE(std::string::npos, info.find("Page size: " + std::to_string(100 + t) + " x 100 pts"));
  }
}

}  // namespace
