// SVG graphics placed as vectors, and image and text blocks of a template
// page filled from their block properties.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <tuple>

#include "engine_test_support.h"
#include "image_fixtures.h"

using namespace enginetest;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// 200 x 100 CSS pixels (150 x 75 points): red left half, blue right half,
// black words across the lower part.
const char* kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
  <rect x="0" y="0" width="100" height="100" fill="#ff0000"/>
  <rect x="100" y="0" width="100" height="100" fill="#0000ff"/>
  <text x="10" y="90" font-family="Liberation Sans" font-size="16" fill="#000000">Vector words</text>
</svg>
)";

// Returns red, green and blue as a vector, so that one comparison covers all three and a failure
// prints them. Rows count from the top, which is why callers subtract a PDF height from the page
// height.
std::vector<int> colourAt(const Raster& page, int x, int y) {
  const uint8_t* p = page.pixel(x, y);
  return {p[0], p[1], p[2]};
}

// pdfimages prints two heading lines before its table, so counting starts at the third line. A PDF
// without images gives 0.
int imageCount(const std::string& pdf) {
  const std::string list = run("pdfimages -list '" + pdf + "' | tail -n +3 | wc -l");
  return std::stoi(list);
}

// A block dictionary in `blocks`: Rect, Name, Subtype and name-valued
// properties, plus an optional fill colour [/DeviceRGB r g b].
void addBlock(PDF* p, int blocks, const std::string& name, const std::string& subtype,
              const std::string& rect, const std::vector<std::string>& properties,
              const std::string& fillRgb = "") {
  // The dictionary is filled step by step and put into the block collection only at the end, when
  // it is complete.
  const int block =
      PDF_poca_new(p, "containertype=dict usage=blocks type=name key=Type value=Block");
  // The rectangle is an array object of its own. The dictionary refers to it by its handle, which
  // is passed as text in the option list.
  const int r = PDF_poca_new(
      p, ("containertype=array usage=blocks type=float values={" + rect + "}").c_str());
  PDF_poca_insert(p, block, ("type=array key=Rect value=" + std::to_string(r)).c_str());
  PDF_poca_insert(p, block, ("type=name key=Name value=" + name).c_str());
  PDF_poca_insert(p, block, ("type=name key=Subtype value=" + subtype).c_str());
  // Each property is already a full option list with its type, key and value, so it is passed on
  // unchanged.
  for (const std::string& property : properties) PDF_poca_insert(p, block, property.c_str());
  if (!fillRgb.empty()) {
    // The array starts with the name of the colour space and gets one number per component: "1 0
    // 0" gives [/DeviceRGB 1 0 0].
    const int colour =
        PDF_poca_new(p, "containertype=array usage=blocks type=name values={DeviceRGB}");
    std::istringstream values(fillRgb);
    std::string v;
    while (values >> v) PDF_poca_insert(p, colour, ("type=float value=" + v).c_str());
    PDF_poca_insert(p, block, ("type=array key=fillcolor value=" + std::to_string(colour)).c_str());
  }
  // The block's name is used twice, as its Name entry above and as its key in the collection here.
  PDF_poca_insert(
      p, blocks,
      ("type=dict key=" + name + " direct=false value=" + std::to_string(block)).c_str());
}

// A 300 x 300 template with the image block "photo" (50 50 150 150, meet)
// and the text block "caption" (50 200 250 250, Arial 20, red).
std::string makeTemplate(const ScratchDir& dir) {
  Engine p;
  const std::string out = dir.file("template.pdf");
  // An expectation and not an assertion, because gtest's fatal assertions cannot be used in a
  // function that returns a value.
  EXPECT_EQ(1, PDF_begin_document(p, out.c_str(), 0, ""));
  PDF_begin_page_ext(p, 300, 300, "");
  const int blocks = PDF_poca_new(p, "containertype=dict usage=blocks");
  // The lower left corner comes first in the rectangle, so this block is 100 x 100 points.
  addBlock(p, blocks, "photo", "Image", "50 50 150 150",
           {"type=name key=fitmethod value=meet", "type=name key=orientate value=north"});
  addBlock(p, blocks, "caption", "Text", "50 200 250 250",
           {"type=name key=fontname value=Arial", "type=float key=fontsize value=20",
            "type=name key=fitmethod value=auto"},
           "1 0 0");
  // The collection is handed over as the page ends, so all blocks must have been added by then.
  PDF_end_page_ext(p, ("blocks=" + std::to_string(blocks)).c_str());
  PDF_end_document(p, "");
  EXPECT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
  return out;
}

// Begins the document `out` with Arial known, and opens page 1 of the
// template; answers the page handle.
int beginWithTemplate(PDF* p, const std::string& out, const std::string& templ) {
  // The blocks name their font only as Arial, so the engine has to be told which font file stands
  // behind that name before they are filled.
  PDF_set_option(
      p, "fontoutline={Arial=/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf}");
  // Both this failure and a template that cannot be opened give -1, which the callers' check for a
  // handle of at least 1 catches.
  if (PDF_begin_document(p, out.c_str(), 0, "") != 1) return -1;
  const int doc = PDF_open_pdi_document(p, templ.c_str(), 0, "");
  return doc < 1 ? -1 : PDF_open_pdi_page(p, doc, 1, "");
}

}  // namespace

// Places one drawing three times, on a page fitted to it, enlarged into a box and turned, and then
// checks the size, the text and single pixels of the rendered pages.
TEST(EngineGraphics, SvgIsPlacedAsVectorsWithTheFittingOptions) {
  ScratchDir dir;
  const std::string svg = dir.file("drawing.svg");
  std::ofstream(svg) << kSvg;
  const std::string out = dir.file("svg.pdf");
  Engine p;
  ASSERT_EQ(1, PDF_begin_document(p, out.c_str(), 0, ""));
  const int graphics = PDF_load_graphics(p, "auto", svg.c_str(), 0, "");
  ASSERT_GE(graphics, 1) << PDF_get_errmsg(p);
  PDF_begin_page_ext(p, 10, 10, "");
  // The page begins as 10 x 10 and takes on the size of the drawing: 200 x 100 pixels at 0.75
  // points each make the 150 x 75 points looked for below.
  PDF_fit_graphics(p, graphics, 0, 0, "adjustpage");
  PDF_end_page_ext(p, "");
  // Twice on one page: meet into a square box, centred; and turned.
  PDF_begin_page_ext(p, 400, 400, "");
  // The matchbox records under the name "svg" where the drawing landed, so that its corners can be
  // asked for afterwards.
  PDF_fit_graphics(p, graphics, 50, 50,
                   "boxsize={300 300} fitmethod=meet position=center matchbox={name=svg}");
  PDF_fit_graphics(p, graphics, 0, 0, "orientate=west scale=0.5");
  // Meet scales by 300 / 150 = 2, which makes the drawing 300 x 150. The box leaves 150 points of
  // height free; half of that, 75, goes below, so the drawing reaches from y = 50 + 75 = 125 to
  // 275. Corner 1 is the lower left and corner 3 the upper right.
  EXPECT_NEAR(PDF_info_matchbox(p, "svg", 0, 1, "x1"), 50, 1e-3);
  EXPECT_NEAR(PDF_info_matchbox(p, "svg", 0, 1, "y1"), 125, 1e-3);
  EXPECT_NEAR(PDF_info_matchbox(p, "svg", 0, 1, "x3"), 350, 1e-3);
  EXPECT_NEAR(PDF_info_matchbox(p, "svg", 0, 1, "y3"), 275, 1e-3);
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  ASSERT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);

  EXPECT_THAT(run("pdfinfo -f 1 -l 1 '" + out + "'"), HasSubstr("Page    1 size:  150 x 75 pts"));
  EXPECT_EQ(imageCount(out), 0);  // nothing was turned into pixels
  // Text that comes out again as words shows that the lettering was kept as text and not merely
  // drawn as shapes.
  const std::string words = run("pdftotext '" + out + "' -");
  EXPECT_THAT(words, HasSubstr("Vector words"));
  const Raster first = renderPage(out, 1);
  // Row 10 is near the top, above the black words in the lower part, so only the two rectangles
  // can be hit.
  EXPECT_EQ(colourAt(first, 20, 10), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(colourAt(first, 130, 10), (std::vector<int>{0, 0, 255}));
  const Raster second = renderPage(out, 2);
  // Meet: 300 x 150 points, centred in the box from (50, 125) to (350, 275).
  EXPECT_EQ(colourAt(second, 60, 400 - 260), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(colourAt(second, 340, 400 - 260), (std::vector<int>{0, 0, 255}));
  // Height 290 is inside the box but above the drawing, which ends at 275. A drawing stretched to
  // fill the box would colour this point.
  EXPECT_EQ(colourAt(second, 200, 400 - 290), (std::vector<int>{255, 255, 255}));
  // Turned west at half size: 37.5 wide, 75 high, red (the left) at the bottom.
  EXPECT_EQ(colourAt(second, 18, 400 - 10), (std::vector<int>{255, 0, 0}));
  // The halves meet at a height of 37.5, so the heights 10 and 65 fall on different colours.
  EXPECT_EQ(colourAt(second, 18, 400 - 65), (std::vector<int>{0, 0, 255}));
}

// Tries files that fail for different reasons, and a type that is not supported. Each must give -1
// and a message that names the file or the type.
TEST(EngineGraphics, BrokenOrMissingSvgFilesAreRefused) {
  ScratchDir dir;
  const std::string broken = dir.file("broken.svg");
  // The file stops in the middle of a tag, so it cannot be parsed as XML. The next one is
  // well-formed but gives no width, height or view box.
  std::ofstream(broken) << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect";
  const std::string sizeless = dir.file("sizeless.svg");
  std::ofstream(sizeless) << "<svg xmlns='http://www.w3.org/2000/svg'/>";
  const std::string picture = dir.file("picture.png");
  // A real image, to show that the automatic type does not accept just any readable file as a
  // drawing.
  writePng(picture, Raster::quadrants(4, 4, {{0}, {0}, {0}, {0}}));
  struct Case {
    std::string file, type, message;
  };
  // The last case uses the broken file again but expects a complaint about the type, so the type
  // has to be refused before the content is.
  const std::vector<Case> cases = {
      {broken, "auto", "SVG file '" + broken + "' cannot be used"},
      {sizeless, "auto", "SVG file '" + sizeless + "' cannot be used (it has no usable size)"},
      {picture, "auto", "SVG file '" + picture + "' cannot be used"},
      {dir.file("missing.svg"), "auto", "Couldn't open SVG file '" + dir.file("missing.svg") + "'"},
      {broken, "pdf", "Unknown type 'pdf' for load_graphics"},
  };
  Engine p;
  for (const Case& c : cases) {
    // No document has been begun, so these errors must come from loading alone. The same object
    // runs through all cases.
    EXPECT_EQ(-1, PDF_load_graphics(p, c.type.c_str(), c.file.c_str(), 0, "")) << c.file;
    EXPECT_THAT(PDF_get_errmsg(p), HasSubstr(c.message));
  }
}

// Fills the template on two pages, once with the block's own properties and once with an added
// option, makes deliberate mistakes on a third page, and then looks at the pixels of the first
// two.
TEST(EngineBlocks, ImageAndTextBlocksAreFilledFromTheirProperties) {
  ScratchDir dir;
  const std::string templ = makeTemplate(dir);
  const std::string png = dir.file("q.png");
  // The colours are given in reading order: red and green on top, blue and yellow below. Four
  // different ones reveal a picture that was mirrored or turned.
  writePng(png, Raster::quadrants(64, 48, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}}));
  const std::string out = dir.file("filled.pdf");
  Engine p;
  const int page = beginWithTemplate(p, out, templ);
  ASSERT_GE(page, 1) << PDF_get_errmsg(p);
  const int image = PDF_load_image(p, "auto", png.c_str(), 0, "");
  // The first round leaves the placement to the block; the second adds centring, while the fit
  // method still comes from the block.
  for (const std::string imageOptions : {"", "position=center"}) {
    PDF_begin_page_ext(p, 300, 300, "");
    // The template is placed at the origin in its own size, so the block rectangles can be used as
    // page coordinates in the checks below.
    PDF_fit_pdi_page(p, page, 0, 0, "");
    EXPECT_EQ(1, PDF_fill_imageblock(p, page, "photo", image, imageOptions.c_str()))
        << PDF_get_errmsg(p);
    EXPECT_EQ(1, PDF_fill_textblock(p, page, "caption", "Filled caption", 0, ""))
        << PDF_get_errmsg(p);
    PDF_end_page_ext(p, "");
  }
  // Wrong kinds and unknown names fail and name the block.
  PDF_begin_page_ext(p, 300, 300, "");
  // These calls fail on purpose on a page that is not rendered. The document must still end
  // without an error, so a refused fill must not damage it.
  EXPECT_EQ(-1, PDF_fill_imageblock(p, page, "caption", image, ""));
  EXPECT_THAT(PDF_get_errmsg(p), HasSubstr("Block 'caption' is not an image block"));
  EXPECT_EQ(-1, PDF_fill_textblock(p, page, "photo", "x", 0, ""));
  EXPECT_THAT(PDF_get_errmsg(p), HasSubstr("Block 'photo' is not a text block"));
  EXPECT_EQ(-1, PDF_fill_textblock(p, page, "address", "x", 0, ""));
  EXPECT_THAT(PDF_get_errmsg(p),
              HasSubstr("Block 'address' not found on page 1 of '" + templ + "'"));
  // The block exists and has the right kind, so only the unknown option can be the reason for this
  // failure.
  EXPECT_EQ(-1, PDF_fill_textblock(p, page, "caption", "x", 0, "shadow=true"));
  EXPECT_THAT(PDF_get_errmsg(p), HasSubstr("Unknown option 'shadow'"));
  PDF_end_page_ext(p, "");
  PDF_end_document(p, "");
  ASSERT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);

  // The image, 64 x 48, meets the 100 x 100 block: 100 x 75 from its lower
  // left corner (50, 50), or centred (12.5 higher).
  for (int n = 1; n <= 2; ++n) {
    const Raster filled = renderPage(out, n);
    // The centred picture sits (100 - 75) / 2 = 12.5 points higher, rounded down to whole pixels
    // here. The probes at heights 60 and 110 lie well inside the lower and upper half, which meet
    // at 87.5, so the lost half point does not matter.
    const int up = n == 1 ? 0 : 12;
    EXPECT_EQ(colourAt(filled, 75, 300 - 110 - up), (std::vector<int>{255, 0, 0})) << n;
    EXPECT_EQ(colourAt(filled, 125, 300 - 110 - up), (std::vector<int>{0, 255, 0})) << n;
    EXPECT_EQ(colourAt(filled, 75, 300 - 60 - up), (std::vector<int>{0, 0, 255})) << n;
    EXPECT_EQ(colourAt(filled, 125, 300 - 60 - up), (std::vector<int>{255, 255, 0})) << n;
    // The caption is red and inside its block.
    int red = 0, outside = 0;
    for (int y = 0; y < filled.height; ++y)
      for (int x = 0; x < filled.width; ++x) {
        const uint8_t* px = filled.pixel(x, y);
        // Only strong red counts. Edge pixels of the letters that are blended with white have too
        // much green and blue and are left out.
        if (px[0] > 200 && px[1] < 60 && px[2] < 60) {
          // Rows count from the top: the caption block from y = 200 to 250 covers rows 50 to 99,
          // and the photo block from 50 to 150 covers rows 150 to 249.
          const bool caption = x >= 50 && x < 250 && y >= 300 - 250 && y < 300 - 200;
          const bool photo = x >= 50 && x < 150 && y >= 300 - 150 && y < 300 - 50;
          if (caption) ++red;
          // The photo has a red quarter of its own, so red inside its block counts neither for the
          // caption nor as spilled.
          if (!caption && !photo) ++outside;
        }
      }
    // More than 50 red pixels show that the words were really drawn in the block's colour, and
    // none outside shows that they stayed in their block.
    EXPECT_GT(red, 50) << n;
    EXPECT_EQ(outside, 0) << n;
  }
  EXPECT_THAT(run("pdftotext '" + out + "' -"), HasSubstr("Filled caption"));
}

// Each case writes a template with a single text block, fills it through a second engine object
// and compares the words and their outer edges with the expected ranges.
TEST(EngineBlocks, TextBlockPropertiesPlaceTheTextAndTheOptionListWins) {
  // One text block (100 100 300 200 on a 400 x 300 page) per case, its
  // properties as given; where the words land, from pdftotext's boxes (y
  // from the top of the page; a box reaches below the baseline by the
  // font's descent, about 4 points at 20 points).
  struct Range {
    // Both ends belong to the range. A range allows for font metrics where the exact place depends
    // on them.
    double min, max;
  };
  struct Case {
    std::vector<std::string> properties;
    std::string options;
    std::string text;
    // The block lies at the same heights from either side of the page, as 300 - 200 = 100 and 300
    // - 100 = 200. Its edges are therefore 100 and 300 across and 100 and 200 down; a margin of 10
    // moves the left edge to 110.
    Range left, right, top, bottom;  // of the union of all words' boxes
  };
  const std::vector<Case> cases = {
      // Top left by default.
      {{}, "", "Left top", {100, 101}, {150, 200}, {100, 106}, {115, 130}},
      // position {100 0}: right and bottom.
      {{"type=array key=position value=POSITION_100_0"},
       "",
       "Right bottom",
       {150, 200},
       {298, 300.5},
       {170, 185},
       {200, 206}},
      // A margin of 10 insets the text; the option list's alignment wins
      // over the block's position.
      {{"type=float key=margin value=10", "type=array key=position value=POSITION_100_0"},
       "alignment=left",
       "Inset",
       {110, 111},
       {130, 180},
       {160, 175},
       {190, 196}},
      // fitmethod=auto shrinks a long text until all of it fits the block.
      {{"type=name key=fitmethod value=auto"},
       "",
       "Every word of this long address line must still be there after fitting into the "
       "block, all of them, even the very last one at the end",
       {100, 101},
       {200, 300.5},
       {100, 110},
       {110, 206}},
  };
  ScratchDir dir;
  int index = 0;
  for (const Case& c : cases) {
    const std::string templ = dir.file("text-template-" + std::to_string(index) + ".pdf");
    {
      // This engine object lives in a block of its own, so it is deleted before the template is
      // opened for reading.
      Engine p;
      ASSERT_EQ(1, PDF_begin_document(p, templ.c_str(), 0, ""));
      PDF_begin_page_ext(p, 400, 300, "");
      const int blocks = PDF_poca_new(p, "containertype=dict usage=blocks");
      std::vector<std::string> properties = {"type=name key=fontname value=Arial",
                                             "type=float key=fontsize value=20"};
      for (std::string property : c.properties) {
        // The table of cases cannot hold the handle of the position array, because the array is
        // made anew in each template. A marker stands in its place until the handle is known.
        const size_t at = property.find("POSITION_100_0");
        if (at != std::string::npos) {
          const int position =
              PDF_poca_new(p, "containertype=array usage=blocks type=float values={100 0}");
          // The marker is 14 characters long. The loop variable is a copy, so the case itself
          // keeps its marker.
          property.replace(at, 14, std::to_string(position));
        }
        properties.push_back(property);
      }
      addBlock(p, blocks, "text", "Text", "100 100 300 200", properties);
      PDF_end_page_ext(p, ("blocks=" + std::to_string(blocks)).c_str());
      PDF_end_document(p, "");
      ASSERT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);
    }
    // The number is raised only here, after the template's name has used it, so both files of a
    // case carry the same number.
    const std::string out = dir.file("text-" + std::to_string(index++) + ".pdf");
    Engine p;
    const int page = beginWithTemplate(p, out, templ);
    ASSERT_GE(page, 1) << PDF_get_errmsg(p);
    PDF_begin_page_ext(p, 400, 300, "");
    EXPECT_EQ(1, PDF_fill_textblock(p, page, "text", c.text.c_str(), 0, c.options.c_str()))
        << c.text << ": " << PDF_get_errmsg(p);
    PDF_end_page_ext(p, "");
    PDF_end_document(p, "");
    ASSERT_EQ(0, PDF_get_errnum(p)) << PDF_get_errmsg(p);

    const std::string boxes = run("pdftotext -bbox '" + out + "' -");
    std::string words;
    // The edges start at opposite extremes, so the first word replaces them all. If no word were
    // found, they would stay far outside every range and the checks would fail.
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    // Each search starts one character after the last hit, so that the same element is not found
    // again.
    for (size_t at = boxes.find("<word "); at != std::string::npos;
         at = boxes.find("<word ", at + 1)) {
      double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      char word[256] = {};
      // All five fields must be read: four edges and the word. The limit of 255 leaves room for
      // the terminating zero in the 256 bytes.
      ASSERT_EQ(5, std::sscanf(boxes.c_str() + at,
                               "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%255[^<]",
                               &x0, &y0, &x1, &y1, word));
      words += (words.empty() ? "" : " ") + std::string(word);
      left = std::min(left, x0);
      right = std::max(right, x1);
      top = std::min(top, y0);
      bottom = std::max(bottom, y1);
    }
    // The words are joined by single blanks in the order they are found, so equality proves that
    // none was dropped, split or moved. For the long text this shows that it was made smaller and
    // not cut off.
    EXPECT_EQ(words, c.text);
    // Checks the four edges in one loop; the third value only names the edge in a failure message.
    for (const auto& [value, range, what] :
         {std::tuple{left, c.left, "left"}, std::tuple{right, c.right, "right"},
          std::tuple{top, c.top, "top"}, std::tuple{bottom, c.bottom, "bottom"}}) {
      EXPECT_GE(value, range.min) << c.text << " " << what;
      EXPECT_LE(value, range.max) << c.text << " " << what;
    }
  }
}
