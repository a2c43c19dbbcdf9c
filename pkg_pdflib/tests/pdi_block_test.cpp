/*
 * Checks how PdiBlock turns the pCOS entries of one template block into typed values, a BlockDim
 * and a BlockProps record. Each test places canned entries in the fake engine through BlockSetup,
 * then reads them back along the chain of block, page, document and wrapper. Values are looked up
 * by path together with their pCOS type, so an entry needs both to be read. Entries must be set
 * before they are first read, because the wrapper caches answers and the block keeps its records.
 */
#include "pkg_pdflib/pdi_block.h"

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "log_capture.h"
#include "pkg_pdflib/pdi.h"
#include "wrapper_fixture.h"

using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// A fake engine with one open import document whose page 0 is 842 points high
// and holds block 0 with a type, a subtype, a name and a rectangle.
struct BlockSetup {
  BlockSetup() : wrapper(setup.wrapper()), document(*wrapper) {
    const std::string file = setup.package.work() + "/template.pdf";
    std::ofstream(file) << "%PDF-1.7";
    document.doOpen(file);
    // The height is needed to turn PDF coordinates, counted from the bottom, into positions
    // counted from the top.
    number("pages[0]/height", 842);
    text("/Type", "name", "Block");
    text("/Subtype", "name", "Text");
    text("/Name", "name", "address");
    rect(100, 700, 300, 650);
    // A length of zero stands for a block without a position array, which leads to the default fit
    // position.
    setup.engine.setNumber("pcos:length:" + blockPath("/position"), 0);
  }

  static std::string blockPath(const std::string& key) { return "pages[0]/blocks[0]" + key; }
  // Sets the type along with the value, because readers check the type first.
  void number(const std::string& path, double value) {
    setup.engine.setText("pcos:type:" + path, "number");
    setup.engine.setNumber("pcos:" + path, value);
  }
  void blockNumber(const std::string& key, double value) { number(blockPath(key), value); }
  // The type is given separately since names, strings and booleans are all delivered as text.
  void text(const std::string& key, const std::string& type, const std::string& value) {
    setup.engine.setText("pcos:type:" + blockPath(key), type);
    setup.engine.setText("pcos:" + blockPath(key), value);
  }
  // Stores the corners as given, without sorting them, so tests can try either order.
  void rect(double a, double b, double c, double d) {
    blockNumber("/rect[0]", a);
    blockNumber("/rect[1]", b);
    blockNumber("/rect[2]", c);
    blockNumber("/rect[3]", d);
  }
  // The length decides how many entries are read, so {50} describes an array with a single value.
  void position(std::vector<double> values) {
    setup.engine.setNumber("pcos:length:" + blockPath("/position"), values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      blockNumber("/position[" + std::to_string(i) + "]", values[i]);
    }
  }

  // The order of these members matters: each is built from the one before and destroyed in
  // reverse, so the fake libraries outlive the wrapper and the wrapper outlives the document. The
  // page is created before the constructor body opens the document.
  FakeEngineSetup setup;
  std::unique_ptr<PdflibWrapper> wrapper;
  PdiDocument document;
  PdiPage page{document, 0};
};

std::string valueText(const BlockRecord& record, const std::string& key) {
  return blockValueText(record.at(key));
}

}  // namespace

TEST(PdiBlockTest, AMinimalBlockTakesEveryDefault) {
  BlockSetup s;
  PdiBlock block(0, s.page);
  // The four corner fields repeat the rectangle entries unsorted, which is why lly is 700 and ury
  // 650. Width and height are differences without sign: 300 - 100 = 200 and 700 - 650 = 50.
  const BlockDim& dim = block.getBlockDim();
  EXPECT_EQ(dim.toString(),
            "Type=Block , SubType=Text , llx=100.0 , lly=700.0 , urx=300.0 , ury=650.0 , "
            "Name=address , Field=address , Width=200.0 , Height=50.0 , PageIndex=0 ");
  const BlockProps& props = block.getBlockProps();
  // The record keeps its entries in a fixed order, and its text form depends on it. The first, the
  // last and index 86 are checked as samples.
  ASSERT_EQ(props.size(), 108u);
  EXPECT_EQ(props.entries().front().first, "horizontaltabpositionspercentage");
  EXPECT_EQ(props.entries()[86].first, "index");
  EXPECT_EQ(props.entries().back().first, "lastlinedistancevaluedescription");
  // Field has no entry of its own and takes the block's name. The y of 142 is the page height less
  // the upper edge, 842 - 700.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"fillcolorspace", "ColorSpace.gray"},
      {"strokecolorspace", "ColorSpace.gray"},
      {"fitposition", "FitPosition.left_bottom"},
      {"fitorientation", "FitOrientation.north"},
      {"textrendering", "TextRendering.fill"},
      {"tabalignmentcharacter", "."},
      {"field", "address"},
      {"fontstyle", "FontStyle.undefined"},
      {"fitmethod", "FitMethod.nofit"},
      {"stampdirection", "StampDirection.none"},
      {"underlinewidthtype", "OptionType.auto"},
      {"maxlinestype", "OptionType.undefined"},
      {"firstlinedistancevaluedescription", "FirstLineDistance.percentage"},
      {"pdiusebox", "BoxUseType.undefined"},
      {"fontname", ""},
      {"fontsize", "0.0"},
      {"maxlines", "0"},
      {"kerning", "false"},
      {"fitpositionvalues", "[0.0, 0.0]"},
      {"blockcoordinates", "[100.0, 700.0, 300.0, 650.0]"},
      {"position", "BoxPosition(x: 100.0, y: 142.0)"},
      {"size", "BoxSize(width: 200.0, height: 50.0)"},
      {"placement",
       "BoxPlacement(position: BoxPosition(x: 100.0, y: 142.0), size: BoxSize(width: 200.0, "
       "height: 50.0))"},
      {"index", "0"},
  };
  for (const auto& [key, text] : expected) EXPECT_EQ(valueText(props, key), text) << key;
  const std::string form = props.toString();
  EXPECT_THAT(form, ::testing::StartsWith("<horizontaltabpositionspercentage= fillcolorspace="
                                          "ColorSpace.gray extraoptions= "));
  // Some values are put in braces and others stand bare, so the text is compared character by
  // character.
  EXPECT_THAT(form, HasSubstr(" fontstyle={FontStyle.undefined} underlineposition={0.0} "));
  EXPECT_THAT(
      form, ::testing::EndsWith(" lastlinedistancevaluedescription=LastLineDistance.percentage >"));
}

TEST(PdiBlockTest, RectangleCornersInEitherOrderGiveTheSameGeometry) {
  // Both orders describe the same box: x is the smaller horizontal value, 100, and y is the page
  // height less the larger vertical one, 842 - 700 = 142.
  for (auto corners : {std::vector<double>{100, 700, 300, 650}, {300, 650, 100, 700}}) {
    BlockSetup s;
    s.rect(corners[0], corners[1], corners[2], corners[3]);
    PdiBlock block(0, s.page);
    EXPECT_EQ(block.getX(), 100);
    EXPECT_EQ(block.getY(), 142);
    EXPECT_EQ(block.getWidth(), 200);
    EXPECT_EQ(block.getHeight(), 50);
  }
}

TEST(PdiBlockTest, FitPositionFromThePositionArray) {
  struct Case {
    std::vector<double> values;
    FitPosition expected;
  };
  // The first value is horizontal and the second vertical, counted from the bottom, so 0 and 100
  // mean left and top. A single 50 counts for both directions, and a pair with no named position,
  // such as 25 and 50, gives other.
  for (const Case& c :
       {Case{{50}, FitPosition::center_middle}, Case{{0, 100}, FitPosition::left_top},
        Case{{100, 0}, FitPosition::right_bottom}, Case{{25, 50}, FitPosition::other}}) {
    BlockSetup s;
    s.position(c.values);
    PdiBlock block(0, s.page);
    EXPECT_EQ(block.getFitPosition(), c.expected) << c.values.size();
  }
  BlockSetup s;
  s.position({50});
  PdiBlock block(0, s.page);
  EXPECT_EQ(block.getFitPositionValues(), (std::vector<double>{50, 50}));
}

TEST(PdiBlockTest, TextsNumbersAndEnumerationRules) {
  BlockSetup s;
  s.text("/orientate", "name", "West");
  s.blockNumber("/textrendering", 3);
  s.blockNumber("/tabalignchar", 44);
  s.text("/fontstyle", "name", "bold");
  s.text("/alignment", "name", "Center");
  s.blockNumber("/fontname", 12);
  s.text("/kerning", "boolean", "TRUE");
  s.text("/lastlinedist[1]", "name", "descender");
  s.text("/Custom/field", "string", "street");
  // Construction succeeds despite the unusable alignment and font name; each error appears only
  // when its getter is called.
  PdiBlock block(0, s.page);
  EXPECT_EQ(block.getFitOrientation(), FitOrientation::west);
  // A numeric entry is used as an index into the enumeration, so 3 gives invisible. Index 8 is the
  // last valid one and means undefined, while 9 is out of range and throws.
  EXPECT_EQ(block.getTextRendering(), TextRendering::invisible);
  // The entry holds a character code, and 44 is the comma.
  EXPECT_EQ(block.getTabAlignmentCharacter(), ",");
  EXPECT_EQ(block.getFontStyle(), FontStyle::bold);
  EXPECT_THAT([&] { block.getAlignment(); }, ::testing::ThrowsMessage<std::invalid_argument>(
                                                 HasSubstr("No enum value with that name")));
  // A font name must be a text entry; a number is rejected and not converted to text.
  EXPECT_THAT([&] { block.getFontName(); },
              ::testing::ThrowsMessage<std::runtime_error>("Unknown type number"));
  EXPECT_TRUE(block.getKerning());
  EXPECT_EQ(block.getLastLineDistanceValueDescription(), LastLineDistance::descender);
  // The custom field entry takes precedence over the block name, which is only the default.
  EXPECT_EQ(block.getField(), "street");

  BlockSetup other;
  other.text("/orientate", "name", "up");
  other.blockNumber("/textrendering", 9);
  PdiBlock second(0, other.page);
  // An orientation that matches nothing becomes undefined, whereas an alignment that matches
  // nothing throws.
  EXPECT_EQ(second.getFitOrientation(), FitOrientation::undefined);
  EXPECT_THROW(second.getTextRendering(), std::out_of_range);
  BlockSetup last;
  last.blockNumber("/textrendering", 8);
  PdiBlock third(0, last.page);
  EXPECT_EQ(third.getTextRendering(), TextRendering::undefined);
}

TEST(PdiBlockTest, ColourSpaceByTheTypeOfTheColourEntry) {
  BlockSetup s;
  // When the first colour entry is itself an array, the colour space name lies one level deeper,
  // at [0][0]. When it is a name, as for the stroke colour, it is used directly.
  s.setup.engine.setText("pcos:type:" + BlockSetup::blockPath("/fillcolor[0]"), "array");
  s.text("/fillcolor[0][0]", "name", "DeviceCMYK");
  s.text("/strokecolor[0]", "name", "Separation");
  PdiBlock block(0, s.page);
  EXPECT_EQ(block.getFillColorSpace(), ColorSpace::DeviceCMYK);
  EXPECT_EQ(block.getStrokeColorSpace(), ColorSpace::Separation);

  BlockSetup odd;
  odd.setup.engine.setText("pcos:type:" + BlockSetup::blockPath("/fillcolor[0]"), "dict");
  LogCapture log("PdiBlock");
  PdiBlock oddBlock(0, odd.page);
  // An entry that is neither a name nor an array gives undefined and a SEVERE log line, not an
  // exception.
  EXPECT_EQ(oddBlock.getFillColorSpace(), ColorSpace::undefined);
  EXPECT_THAT(log.lines(Level::SEVERE), ::testing::ElementsAre("Unhandled ColorSpace type dict"));
}

TEST(PdiBlockTest, RecordsAreMadeOnceAndAnswerAfterTheDocumentIsClosed) {
  BlockSetup s;
  PdiBlock block(0, s.page);
  const BlockProps* first = &block.getBlockProps();
  // Both records have to be made while the document is open, because they are filled from the
  // engine.
  block.getBlockDim();
  s.document.doClose();
  // Clearing after the close also removes the close call, so any entry left at the end would be a
  // new query.
  s.setup.engine.clearLog();
  // The same address shows that the stored record is returned and not an equal copy.
  EXPECT_EQ(&block.getBlockProps(), first);
  EXPECT_EQ(block.getLLX(), 100);
  EXPECT_EQ(block.getName(), "address");
  EXPECT_THAT(s.setup.engine.calls(), IsEmpty());
}

TEST(PdiBlockTest, EveryPathIsAskedOfTheEngineOnce) {
  BlockSetup s;
  // Removes the calls from construction and opening, so only the block's own queries are counted.
  s.setup.engine.clearLog();
  PdiBlock block(0, s.page);
  block.getBlockProps();
  std::map<std::string, int> counts;
  // The whole call text is the key, so asking one path for its type and for its value counts as
  // two different calls.
  for (const auto& call : s.setup.engine.calls()) ++counts[call];
  for (const auto& [call, count] : counts) {
    // The option type rule asks its type probe anew, but the wrapper's cache answers.
    EXPECT_EQ(count, 1) << call;
  }
}
