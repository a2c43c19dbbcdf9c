// SVG files come from outside: they are drawn from their own content alone,
// never reading another file or URL, and their size in elements, nesting and
// copies is bounded so that a hostile file is refused at once.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine_test_support.h"
#include "image_fixtures.h"

using namespace enginetest;
using ::testing::HasSubstr;

namespace {

const char* kOpen =
    R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
    R"(xmlns:xi="http://www.w3.org/2001/XInclude" width="200" height="40">)";

struct Case {
  std::string name, body, why;
};

// Loads each case's SVG (kOpen, body, </svg>) from `dir` and checks the
// message; a document goes on around the failures and is written whole.
void expectRefused(const ScratchDir& dir, const std::vector<Case>& cases) {
  const std::string out = dir.file("out.pdf");
  Engine p;
  ASSERT_EQ(1, PDF_begin_document(p, out.c_str(), 0, ""));
  for (const Case& c : cases) {
    const std::string svg = dir.file(c.name + ".svg");
    std::ofstream(svg) << kOpen << c.body << "</svg>\n";
    EXPECT_EQ(-1, PDF_load_graphics(p, "auto", svg.c_str(), 0, "")) << c.name;
    EXPECT_THAT(PDF_get_errmsg(p), HasSubstr("SVG file '" + svg + "' cannot be used (" + c.why))
        << c.name;
  }
  PDF_begin_page_ext(p, 100, 100, "");
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
}

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

}  // namespace

TEST(EngineSvgSafety, NoOtherFileOrUrlIsRead) {
  ScratchDir dir;
  std::ofstream(dir.file("secret.txt")) << "Secret beside the drawing";
  writePng(dir.file("picture.png"), Raster::quadrants(4, 4, {{0}, {0}, {0}, {0}}));
  const std::string secret = dir.file("secret.txt");
  const std::vector<Case> cases = {
      {"itself", R"(<xi:include href="itself.svg"/>)", "it includes other files"},
      {"empty-href", R"(<xi:include href=""/>)", "it includes other files"},
      {"beside", R"(<text y="20"><xi:include href="secret.txt" parse="text"/></text>)",
       "it includes other files"},
      {"default-namespace",
       R"(<include xmlns="http://www.w3.org/2001/XInclude" href="secret.txt" parse="text"/>)",
       "it includes other files"},
      {"image", R"(<image href="picture.png" width="10" height="10"/>)",
       "it refers to another file or URL ('picture.png')"},
      {"image-by-path", R"(<image xlink:href="file://)" + secret + R"(" width="9" height="9"/>)",
       "it refers to another file or URL ('file://" + secret + "')"},
      {"use-elsewhere", R"(<use href="other.svg#shape"/>)",
       "it refers to another file or URL ('other.svg#shape')"},
      {"use-data", R"(<use href="data:image/svg+xml,%3Csvg/%3E"/>)",
       "it refers to another file or URL ('data:image/svg+xml,%3Csvg/%3E')"},
      {"fill-elsewhere", R"x(<rect width="9" height="9" fill="url('other.svg#g')"/>)x",
       "it refers to another file or URL ('other.svg#g')"},
      {"style-url", R"(<style>rect { fill: URL(http://example.org/g.svg#g) }</style>)",
       "it refers to another file or URL ('http://example.org/g.svg#g')"},
      {"style-import", R"(<style>@import "other.css";</style>)", "it imports a style sheet"},
  };
  expectRefused(dir, cases);
}

TEST(EngineSvgSafety, ElementsNestingAndCopiesAreBounded) {
  ScratchDir dir;
  // Ten levels of ten <use> each: 10^10 elements drawn.
  std::string bomb = R"(<defs><rect id="l0" width="1" height="1"/>)";
  for (int level = 1; level <= 10; ++level) {
    bomb += "<g id=\"l" + std::to_string(level) + "\">";
    bomb += repeated("<use href=\"#l" + std::to_string(level - 1) + "\"/>", 10);
    bomb += "</g>";
  }
  bomb += R"(</defs><use href="#l10"/>)";
  // A chain of <use>, each copying the group of the one before: deep,
  // though the file itself is flat.
  std::string chain = R"(<rect id="c0" width="1" height="1"/>)";
  for (int link = 1; link <= 300; ++link)
    chain += "<g id=\"c" + std::to_string(link) + "\"><use href=\"#c" + std::to_string(link - 1) +
             "\"/></g>";
  const std::vector<Case> cases = {
      {"use-bomb", bomb, "it draws more than 200000 elements"},
      {"many", repeated(R"(<rect width="1" height="1"/>)", 200001),
       "it draws more than 200000 elements"},
      {"nested", repeated("<g>", 300) + repeated("</g>", 300),
       "its elements are nested more than 256 deep"},
      {"chain", chain, "its elements are nested more than 256 deep"},
      {"cycle", R"(<g id="a"><g><use href="#a"/></g></g>)",
       "an element refers to an element that contains it"},
  };
  expectRefused(dir, cases);
}

// A gzip-compressed file (.svgz) is unpacked, within the same bound as a plain one.
TEST(EngineSvgSafety, CompressedFilesAreUnpackedWithinTheBound) {
  ScratchDir dir;
  const std::string plain = dir.file("plain.svg");
  std::ofstream(plain) << kOpen << R"(<rect width="20" height="20" fill="#0f0"/></svg>)";
  run("gzip -c " + plain + " > " + dir.file("drawing.svgz"));
  run("head -c 34000000 /dev/zero | gzip -c > " + dir.file("padded.svgz"));
  run("head -c 60 " + dir.file("drawing.svgz") + " > " + dir.file("cut.svgz"));
  Engine p;
  const std::string drawing = dir.file("drawing.svgz");
  EXPECT_GE(PDF_load_graphics(p, "auto", drawing.c_str(), 0, ""), 0) << PDF_get_errmsg(p);
  const struct {
    std::string file, why;
  } cases[] = {{dir.file("padded.svgz"), "it unpacks to more than 32 MB"},
               {dir.file("cut.svgz"), "its compressed data is damaged"}};
  for (const auto& c : cases) {
    EXPECT_EQ(-1, PDF_load_graphics(p, "auto", c.file.c_str(), 0, "")) << c.file;
    EXPECT_THAT(PDF_get_errmsg(p),
                HasSubstr("SVG file '" + c.file + "' cannot be used (" + c.why + ")"));
  }
}

// Within the bounds, and referring only to itself, a file draws as before.
TEST(EngineSvgSafety, ReferencesWithinTheFileDraw) {
  ScratchDir dir;
  const std::string svg = dir.file("inside.svg");
  std::ofstream(svg)
      << kOpen << R"(<style>.a { fill: url(#g) }</style><defs><linearGradient id="g">)"
      << R"(<stop offset="0" stop-color="#f00"/><stop offset="1" stop-color="#f00"/>)"
      << R"(</linearGradient><rect id="box" width="40" height="40"/></defs>)"
      << R"(<use class="a" href="#box"/><use xlink:href="#box" x="50" fill="#00f"/>)"
      << R"(<image x="100" width="40" height="40" href="data:image/png;base64,)"
      << R"(iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC"/>)"
      << repeated("<g>", 200) << R"(<rect x="150" width="40" height="40" fill="#000"/>)"
      << repeated("</g>", 200) << "</svg>\n";
  const std::string out = dir.file("out.pdf");
  {
    Engine p;
    ASSERT_EQ(1, PDF_begin_document(p, out.c_str(), 0, ""));
    const int graphics = PDF_load_graphics(p, "auto", svg.c_str(), 0, "");
    ASSERT_GE(graphics, 0) << PDF_get_errmsg(p);
    PDF_begin_page_ext(p, 150, 30, "");
    PDF_fit_graphics(p, graphics, 0, 0, "");
    PDF_end_page_ext(p, "");
    PDF_end_document(p, "");
    ASSERT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
  }
  // 200 x 40 pixels are 150 x 30 points; at 96 dpi one pixel per SVG pixel.
  const Raster page = renderPage(out, 1, 96);
  auto colour = [&](int x) {
    const uint8_t* at = page.pixel(x, 20);
    return std::vector<int>{at[0], at[1], at[2]};
  };
  EXPECT_EQ(colour(20), (std::vector<int>{255, 0, 0}));   // gradient by class
  EXPECT_EQ(colour(70), (std::vector<int>{0, 0, 255}));   // the copy's own fill
  EXPECT_EQ(colour(120), (std::vector<int>{255, 0, 0}));  // data: image
  EXPECT_EQ(colour(170), (std::vector<int>{0, 0, 0}));    // 200 groups deep
}
