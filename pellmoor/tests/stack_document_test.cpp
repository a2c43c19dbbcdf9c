/*
 * Checks how a stack's sequence of source pages and blanks becomes the token tree of a document
 * script. The tests fill a cache with page boxes by hand, so the PDFs under /src need not exist,
 * and pass it with a chunk list and a target path to createStackDocument. The page tokens are then
 * compared as short texts. The target is input too: a size in its name sets the orientation the
 * pages are turned to.
 */
#include "pellmoor/stack_document.h"

#include <gtest/gtest.h>

#include "pkg_core/number_text.h"
#include "pkg_pdflib_tokens/resource_tokens.h"
#include "pkg_pdflib_tokens/text_tokens.h"

namespace {

std::string orientationName(PageOrientation orientation) {
  switch (orientation) {
    case PageOrientation::portrait:
      return "portrait";
    case PageOrientation::landscape:
      return "landscape";
    case PageOrientation::unknown:
      break;
  }
  return "unknown";
}

class StackDocumentTest : public ::testing::Test {
 protected:
  // The trim box is given as origin, width and height: A4 is 595 x 842, and 3 of bleed on both
  // sides gives the media box, 595 + 6 = 601 by 842 + 6 = 848. The expected blanks of 601x848 show
  // that they take the media box.
  StackDocumentTest() {
    // Portrait A4 with bleed, and a landscape card.
    cache.put(File("/src/a4.pdf"),
              PdfMediaInfo({MediaBox(0, 0, 601, 848)}, {TrimBox(3, 3, 595, 842)}, 1));
    cache.put(File("/src/card.pdf"),
              PdfMediaInfo({MediaBox(0, 0, 300, 200)}, {TrimBox(0, 0, 300, 200)}, 1));
  }

  // Each page token as "blank WxH" or "page@file orientation".
  static std::vector<std::string> pages(const Document& document) {
    std::vector<std::string> out;
    // The first two children are the fonts and the stylesheet, so the page tokens start at index
    // 2. A document with fewer children gives an empty list, not an access out of range.
    for (std::size_t index = 2; index < document.children.size(); ++index) {
      const auto& token = document.children[index];
      if (const auto* page = dynamic_cast<const Page*>(token.get())) {
        out.push_back("blank " + page->width.json()->dump() + "x" + page->height.json()->dump());
      } else if (const auto* merge = dynamic_cast<const Mergepdf*>(token.get())) {
        out.push_back(merge->filename + "#" + intToText(merge->page) + " " +
                      orientationName(merge->orientation));
      } else {
        out.push_back("?");
      }
    }
    return out;
  }

  MediaInfoCache cache;
};

TEST_F(StackDocumentTest, OnePageTokenPerEntryTurnedToTheDocumentsOrientation) {
  // The card is cached as /src/card.pdf but named here with a double slash. Its size must still be
  // found, or the third case could not tell that it is landscape, while the token keeps the
  // chunk's spelling.
  const ChunkSequence chunks = {std::make_shared<const ChunkInfo>(1, File("/src/a4.pdf")),
                                ChunkInfo::zero(),
                                std::make_shared<const ChunkInfo>(1, File("/src//card.pdf"))};
  nlohmann::ordered_json metadata;
  metadata["@type"] = "digitaal";
  metadata["Winkel"] = "A & B";
  // 210x297 is portrait, so the 300 x 200 card is turned; 297 X 210, with spaces and a capital X,
  // is landscape and swaps the blank to 848 x 601. Without a size in the name both sources keep
  // their own orientation.
  const struct {
    std::string target;
    std::vector<std::string> expected;
  } cases[] = {
      {"/out/STACK_1 210x297.pdf",
       {"/src/a4.pdf#1 portrait", "blank 601.0x848.0", "/src//card.pdf#1 portrait"}},
      {"/out/STACK_1 297 X 210.pdf",
       {"/src/a4.pdf#1 landscape", "blank 848.0x601.0", "/src//card.pdf#1 landscape"}},
      {"/out/sub/../STACK_1.pdf",
       {"/src/a4.pdf#1 portrait", "blank 601.0x848.0", "/src//card.pdf#1 landscape"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.target);
    const auto document = createStackDocument("001234", File(test.target), chunks, metadata, cache);
    EXPECT_EQ(pages(*document), test.expected);
    EXPECT_EQ(document->subject, "001234");
    EXPECT_EQ(document->metadata, R"({"@type":"digitaal","Winkel":"A &amp; B"})");
    ASSERT_GE(document->children.size(), 2u);
    EXPECT_NE(dynamic_cast<const Fonts*>(document->children[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<const Stylesheet*>(document->children[1].get()), nullptr);
  }
  const auto document =
      createStackDocument("", File("/out/sub/../STACK_1.pdf"), chunks, metadata, cache);
  // The .. in the target is resolved for the final name; the intermediate file keeps the base name
  // in another place.
  EXPECT_EQ(document->filename, "/out/STACK_1.pdf");
  EXPECT_TRUE(document->intermediate.ends_with("/STACK_1.pdf"));
  EXPECT_NE(document->intermediate, document->filename);
}

TEST(StackMetadata, HeaderToRowCellLaterEqualHeaderWinsInPlace) {
  const Sheet sheet = Sheet::fromCells({
      {"", "@path+stacks", "pdf", "pdf"},
      {"@vokId", "@file+DZ", "a.pdf", "@vokId"},
      {"001", "STACK_1", "2", "002"},
  });
  // Row 2, counted from 0, gives the values and row 1 the keys. The second @vokId replaces 001
  // with 002, but the key stays at its first position.
  EXPECT_EQ(stackMetadata(sheet, 2).dump(),
            R"({"@type":"digitaal","@vokId":"002","@file+DZ":"STACK_1","a.pdf":"2"})");
}

TEST_F(StackDocumentTest, BlankPageTakesTheSizeOfThePageItBacks) {
  // A window sticker after the list's first source (portrait A4), and a
  // folder whose second page is a landscape spread (merged turned to the
  // folder's portrait, as its first page stands).
  cache.put(File("/src/sticker.pdf"),
            PdfMediaInfo({MediaBox(0, 0, 850, 300)}, {TrimBox(0, 0, 850, 300)}, 1));
  cache.put(File("/src/folder.pdf"),
            PdfMediaInfo({MediaBox(0, 0, 420, 594), MediaBox(0, 0, 840, 594)},
                         {TrimBox(0, 0, 420, 594), TrimBox(0, 0, 840, 594)}, 2));
  const auto page = [](int number, const char* file) {
    return std::make_shared<const ChunkInfo>(number, File(file));
  };
  // In the last case the chunks name just the sticker, yet the leading blank is 601x848: that size
  // comes from a4.pdf, which the fixture's constructor put in the cache.
  const struct {
    std::string target;
    ChunkSequence chunks;
    std::vector<std::string> blanks;
  } cases[] = {
      {"/out/STACK_mixed.pdf",
       {page(1, "/src/a4.pdf"), ChunkInfo::zero(), page(1, "/src/sticker.pdf"), ChunkInfo::zero(),
        page(1, "/src/folder.pdf"), ChunkInfo::zero(), page(2, "/src/folder.pdf"),
        ChunkInfo::zero()},
       {"blank 601.0x848.0", "blank 850.0x300.0", "blank 420.0x594.0", "blank 594.0x840.0"}},
      // Two blanks in a row both back the last page.
      {"/out/STACK_two.pdf",
       {page(1, "/src/sticker.pdf"), ChunkInfo::zero(), ChunkInfo::zero()},
       {"blank 850.0x300.0", "blank 850.0x300.0"}},
      // Turned into a portrait stack, the sticker's back is turned too.
      {"/out/STACK_1 300x850.pdf",
       {page(1, "/src/sticker.pdf"), ChunkInfo::zero()},
       {"blank 300.0x850.0"}},
      // Nothing before it: the list's blank-page size.
      {"/out/STACK_head.pdf",
       {ChunkInfo::zero(), page(1, "/src/sticker.pdf")},
       {"blank 601.0x848.0"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.target);
    const auto document = createStackDocument("", File(test.target), test.chunks,
                                              nlohmann::ordered_json::object(), cache);
    std::vector<std::string> blanks;
    for (const std::string& entry : pages(*document)) {
      if (entry.starts_with("blank ")) blanks.push_back(entry);
    }
    EXPECT_EQ(blanks, test.blanks);
  }
}

TEST_F(StackDocumentTest, BlankPageWithoutAnySizedSourceIsAnError) {
  // A fresh cache is needed, since the fixture's own holds sized pages that a leading blank could
  // use. The one entry here has no boxes and no pages.
  MediaInfoCache empty;
  empty.put(File("/src/missing.pdf"), PdfMediaInfo({}, {}, 0));
  EXPECT_THROW(createStackDocument("", File("/out/PRINTEN_x.pdf"), {ChunkInfo::zero()},
                                   nlohmann::ordered_json::object(), empty),
               std::runtime_error);
}

}  // namespace
