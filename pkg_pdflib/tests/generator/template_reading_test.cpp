/*
 * Checks what is read from a template PDF: its info entries and its blocks, keyed by field. The
 * fake engine answers by pcos path, so the tests describe a document through these answers, read
 * it, and then compare the results and the recorded calls.
 */
#include "pkg_pdflib/generator/template_reading.h"

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pkg_core/number_text.h"
#include "pkg_pdflib/pdi_block.h"
#include "wrapper_fixture.h"

using ::testing::ElementsAre;
using ::testing::Pair;

TEST(TemplateReadingTest, InfoEntriesOtherThanTextsHoldTheirType) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  FakeLibrary& e = setup.engine;
  e.setNumber("pcos:length:/Info", 3);
  const char* types[] = {"string", "number", "name"};
  const char* keys[] = {"Title", "Pages", "Imposition"};
  for (int i = 0; i < 3; ++i) {
    const std::string entry = "/Info[" + intToText(i) + "]";
    e.setText("pcos:type:" + entry, types[i]);
    e.setText("pcos:" + entry + ".key", keys[i]);
    // The number entry gets a value as well, so the expected "number" proves that its type was
    // stored in place of the value.
    e.setText("pcos:" + entry, std::string("value ") + keys[i]);
  }
  // In the document's own order.
  EXPECT_THAT(readTemplateInfo(*wrapper, 5),
              ElementsAre(Pair("Title", "value Title"), Pair("Pages", "number"),
                          Pair("Imposition", "value Imposition")));
}

TEST(TemplateReadingTest, LaterPagesReplaceBlocksOfTheSameFieldInsideAScratchDocument) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  FakeLibrary& e = setup.engine;
  const std::string path = setup.package.work() + "/template.pdf";
  std::ofstream(path) << "%PDF-1.7";
  e.setNumber("pcos:length:pages", 2);
  e.setNumber("pcos:length:pages[0]/blocks", 2);
  e.setNumber("pcos:length:pages[1]/blocks", 1);
  // Describes one block to the engine. An empty field leaves out the custom entry, and the block
  // is then registered under its own name, as logo is.
  auto block = [&](int page, int index, const std::string& name, const std::string& field,
                   double llx) {
    const std::string b = "pages[" + intToText(page) + "]/blocks[" + intToText(index) + "]";
    e.setText("pcos:type:" + b + "/Name", "name");
    e.setText("pcos:" + b + "/Name", name);
    if (!field.empty()) {
      e.setText("pcos:type:" + b + "/Custom/field", "string");
      e.setText("pcos:" + b + "/Custom/field", field);
    }
    e.setText("pcos:type:" + b + "/rect[0]", "number");
    e.setNumber("pcos:" + b + "/rect[0]", llx);
  };
  block(0, 0, "addr_front", "address", 10);
  block(0, 1, "logo", "", 20);
  // Replaces addr_front from the first page, as both carry the field address. The key keeps its
  // first place ahead of logo, but name and rectangle now come from addr_back with its llx of 30.
  block(1, 0, "addr_back", "address", 30);
  e.clearLog();
  std::optional<TemplateBlocks> blocks = readTemplateBlocks(*wrapper, path, false);
  ASSERT_TRUE(blocks);
  EXPECT_THAT(blocks->blockNames, ElementsAre(Pair("address", "addr_back"), Pair("logo", "logo")));
  ASSERT_EQ(blocks->blocks.size(), 2u);
  // The blocks answer from what they read, with the file and scratch document closed.
  const auto calls = e.calls();
  // The scope is asked first, then an unnamed scratch document is begun; it is ended last, after
  // the reading is done.
  EXPECT_EQ(calls.front(), "PDF_get_option(#1, \"scope\", \"\")");
  EXPECT_EQ(calls[1], "PDF_begin_document(#1, \"\", 0, \"\")");
  EXPECT_EQ(calls.back(), "PDF_end_document(#1, \"\")");
  e.clearLog();
  // Copies of the blocks, as a registry keeps them, answer as well.
  auto kept = blocks->blocks;
  EXPECT_EQ(kept.at("address").getLLX(), 30);
  EXPECT_EQ(kept.at("logo").getLLX(), 20);
  EXPECT_EQ(kept.at("address").getBlockProps().at("name"), BlockValue(std::string("addr_back")));
  // The log was cleared before the copies were asked, so an empty one proves that no answer needed
  // the closed file.
  EXPECT_TRUE(e.calls().empty());
}
