// Pick lists played through the bundle's engine and read back with pdftotext.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pellmoor/picklists.h"
#include "pellmoor/run_scratch_folder.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "test_folder.h"
#include "test_job.h"

namespace {

// Runs a shell command and returns what it prints. The shell makes pipes possible, as in the
// pdfinfo call below, and "2>&1" adds the error output of the last command. The exit status is not
// looked at: a tool that fails shows up as its message in place of the expected text. If no pipe
// can be opened, the result is empty.
std::string run(const std::string& command) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  std::size_t read = 0;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, read);
  pclose(pipe);
  return output;
}

// The text of every page, in order.
std::vector<std::string> pageTexts(const std::filesystem::path& file) {
  // The quotes keep a name with a space, such as "picklists A5.pdf", together as one argument; the
  // last "-" sends the text to standard output.
  const std::string text = run("pdftotext -layout '" + file.string() + "' -");
  std::vector<std::string> pages;
  std::size_t start = 0;
  // pdftotext ends a page with a form feed, so "a\fb\f" gives the two pages "a" and "b". Text
  // after the last form feed is dropped, so an error message without one gives no pages and the
  // size check of the caller fails.
  for (std::size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1) {
    pages.push_back(text.substr(start, end - start));
  }
  return pages;
}

// The name serves as the shop's number and as part of its title, so shop "000003" gets the heading
// "000003, Winkel 000003". The entries keep the order given.
Filiaal shop(Vergaren& vergaren, const std::string& name, const std::vector<VergaarInfo>& entries) {
  Filiaal filiaal =
      Filiaal::fromProjectRoot(vergaren.parameters.projectRoot, "Winkel " + name, "", name);
  for (const VergaarInfo& entry : entries) filiaal.addInfo(entry);
  return filiaal;
}

const VergaarInfo kFolder{"stacks_folder", "row_EZ", "Filiaal specifiek", "", {}};
// Differs from kPosterFew in nothing but the quantity, 12x against 2x, so shops with one or the
// other fall into different groups.
const VergaarInfo kPoster{"offset_poster_420x594", "poster_DZ.pdf", "offset_a", "12x", {}};
const VergaarInfo kPosterFew{"offset_poster_420x594", "poster_DZ.pdf", "offset_a", "2x", {}};

}  // namespace

// Under a Generic folder a shop without entries gets a page too, so three shops give three pages
// in the order of filialen. There is no summary page, and order stays empty.
TEST(Picklists, PlainModeGivesOnePagePerShopInGatheringOrder) {
  TestFolder folder("Generic/week12");
  TestJob job(folder.path());
  PdflibWrapper wrapper;
  Vergaren vergaren(job.parameters);
  vergaren.filialen = {shop(vergaren, "000003", {kFolder, kPoster}), shop(vergaren, "000001", {}),
                       shop(vergaren, "000002", {kPoster})};
  std::vector<std::string> order;
  RunScratchFolder scratch(folder.path());

  EXPECT_EQ(VergarenPicklists::writePicklists(vergaren, wrapper, order, scratch), 3);
  EXPECT_TRUE(order.empty());
  const auto pages = pageTexts(folder.file("vergaren/picklists A5.pdf"));
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_NE(pages[0].find("000003, Winkel 000003"), std::string::npos) << pages[0];
  EXPECT_NE(pages[0].find("Filiaal specifiek"), std::string::npos) << pages[0];
  EXPECT_NE(pages[0].find("12x"), std::string::npos) << pages[0];
  // Both texts were found above, so comparing their positions shows that the folder entry is
  // printed before the poster.
  EXPECT_LT(pages[0].find("Filiaal specifiek"), pages[0].find("12x"));
  EXPECT_NE(pages[1].find("000001, Winkel 000001"), std::string::npos) << pages[1];
  EXPECT_NE(pages[2].find("000002, Winkel 000002"), std::string::npos) << pages[2];
  EXPECT_TRUE(vergaren.filialen[0].filiaalSpecifiek);
}

// Under a Tovik folder the shops are grouped by content. Shops 2, 4 and 5 share the 12x poster and
// form the largest group, the general package; 1 and 3 follow as shop-specific. Shop 6 has no
// entries and gets no page, so the six pages are the summary and five shops.
TEST(Picklists, GroupedModeLeadsWithTheSummaryAndTheGeneralPackage) {
  TestFolder folder("Tovik/week12");
  TestJob job(folder.path());
  PdflibWrapper wrapper;
  Vergaren vergaren(job.parameters);
  // Two with other quantities, then three alike, then one without entries.
  vergaren.filialen = {shop(vergaren, "1", {kPosterFew}), shop(vergaren, "2", {kPoster}),
                       shop(vergaren, "3", {kPosterFew}), shop(vergaren, "4", {kPoster}),
                       shop(vergaren, "5", {kPoster}),    shop(vergaren, "6", {})};
  folder.write("vergaren/picklists A5.pdf", "old");
  std::vector<std::string> order;
  RunScratchFolder scratch(folder.path());

  EXPECT_EQ(VergarenPicklists::writePicklists(vergaren, wrapper, order, scratch), 6);
  // Holds the shop numbers in page order; inside a group the shops keep the order of filialen.
  EXPECT_EQ(order, (std::vector<std::string>{"2", "4", "5", "1", "3"}));
  const auto pages = pageTexts(folder.file("vergaren/picklists A5.pdf"));
  ASSERT_EQ(pages.size(), 6u);
  EXPECT_NE(pages[0].find("Aantal algemene pakketten: 3"), std::string::npos) << pages[0];
  EXPECT_NE(pages[0].find("Aantal filiaal specifieke pakketten: 2"), std::string::npos);
  const std::vector<std::string> expected = {"2, Winkel 2", "4, Winkel 4", "5, Winkel 5",
                                             "1, Winkel 1", "3, Winkel 3"};
  // Page 0 is the summary, so the shop at position i of the order is on page i + 1.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NE(pages[i + 1].find(expected[i]), std::string::npos) << pages[i + 1];
  }
  // Index 1 is shop 2, part of the general package; index 0 is shop 1, which is not.
  // writePicklists sets this flag on the shops of the caller's own Vergaren.
  EXPECT_FALSE(vergaren.filialen[1].filiaalSpecifiek);
  EXPECT_TRUE(vergaren.filialen[0].filiaalSpecifiek);

  // The created file is reported from the project folder on.
  job.parameters.sendPort.send(std::string("end"));
  std::vector<std::string> lines;
  // Reads up to the "end" text, which was sent after writePicklists had returned, so the number of
  // messages need not be known. Messages other than KivLogInfo are passed over.
  for (;;) {
    const RunnerMessage message = *job.port.receive();
    if (const auto* text = std::get_if<std::string>(&message)) {
      if (*text == "end") break;
    } else if (const auto* info = std::get_if<KivLogInfo>(&message)) {
      lines.push_back(info->message());
    }
  }
  EXPECT_EQ(lines,
            std::vector<std::string>{"Created picklists: /week12/vergaren/picklists A5.pdf"});
}

// Pick list text carries tags such as <b1/>, so "&", "<" and ">" in a shop name, a gathering entry
// or an extra item must be escaped to come out on the page as typed. These are the three places
// tried here.
TEST(Picklists, MarkupCharactersOfOutsideTextsAreShownAsWritten) {
  TestFolder folder("Bramwick/week12");
  TestJob job(folder.path());
  PdflibWrapper wrapper;
  Vergaren vergaren(job.parameters);
  Filiaal filiaal = Filiaal::fromProjectRoot(folder.path(), "Bakker & Zn <Centrum>", "", "000007");
  filiaal.addInfo({"stacks_A5>A6_ez", "row_EZ", "Filiaal specifiek", "", {}});
  filiaal.addBramwickExtraBonItemsData(
      BramwickExtraBonItemsData("000007", {{"Pen & <Papier>", "3"}}, {}));
  vergaren.filialen = {filiaal};
  std::vector<std::string> order;
  RunScratchFolder scratch(folder.path());

  // One summary page and one shop page; the texts are looked for on the second.
  EXPECT_EQ(VergarenPicklists::writePicklists(vergaren, wrapper, order, scratch), 2);
  const auto pages = pageTexts(folder.file("vergaren/picklists A5.pdf"));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[1].find("000007, Bakker & Zn <Centrum>"), std::string::npos) << pages[1];
  EXPECT_NE(pages[1].find("A5>A6"), std::string::npos) << pages[1];
  EXPECT_NE(pages[1].find("Pen & <Papier>"), std::string::npos) << pages[1];
  // Must follow writePicklists, because the A4 sheets are made from the A5 file it leaves.
  VergarenPicklists::writePicklistsImposition(vergaren, wrapper, scratch);
  EXPECT_TRUE(std::filesystem::exists(folder.file("vergaren/picklists A4_001.pdf")));
}

// The old A5 file has to go even when there is nothing to write: the imposition depends on that
// file being there, and would otherwise find pick lists of an earlier run.
TEST(Picklists, NoShopsWritesNothingButRemovesTheOldFile) {
  TestFolder folder("Generic/week12");
  TestJob job(folder.path());
  PdflibWrapper wrapper;
  Vergaren vergaren(job.parameters);
  folder.write("vergaren/picklists A5.pdf", "old");
  std::vector<std::string> order;
  RunScratchFolder scratch(folder.path());
  EXPECT_EQ(VergarenPicklists::writePicklists(vergaren, wrapper, order, scratch), 0);
  EXPECT_FALSE(std::filesystem::exists(folder.file("vergaren/picklists A5.pdf")));
}

// Seven pages, two on a sheet, need four sheets. Sheet n holds page n at the top and page n + 4 at
// the bottom, so after cutting, the top pile laid on the bottom pile runs from 1 to 7. The odd
// number leaves one slot empty.
TEST(Picklists, ImposedTwoUpInCutAndStackOrder) {
  TestFolder folder("Generic/week12");
  TestJob job(folder.path());
  PdflibWrapper wrapper;
  Vergaren vergaren(job.parameters);
  for (const char* name : {"A1", "B2", "C3", "D4", "E5", "F6", "G7"}) {
    vergaren.filialen.push_back(shop(vergaren, name, {kFolder}));
  }
  std::vector<std::string> order;
  RunScratchFolder scratch(folder.path());
  ASSERT_EQ(VergarenPicklists::writePicklists(vergaren, wrapper, order, scratch), 7);
  // Two leftovers with different fates: number 000 is removed by the imposition, while 002 keeps
  // its contents because this run makes a single stack, number 001.
  folder.write("vergaren/picklists A4_000.pdf", "old");
  folder.write("vergaren/picklists A4_002.pdf", "left from an earlier run");

  VergarenPicklists::writePicklistsImposition(vergaren, wrapper, scratch);

  // The template is made in the scratch folder, never among the outputs.
  EXPECT_TRUE(std::filesystem::exists(scratch.path() / "imposition.pdf"));
  // A default-constructed directory_iterator is the end, so the distance is the number of entries
  // in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("vergaren")),
                          std::filesystem::directory_iterator()),
            3)
      << "picklists A5.pdf, picklists A4_001.pdf and picklists A4_002.pdf alone";
  EXPECT_FALSE(std::filesystem::exists(folder.file("vergaren/picklists A4_000.pdf")));
  // Only a second stack would replace the second file.
  EXPECT_EQ(readText(folder.file("vergaren/picklists A4_002.pdf")), "left from an earlier run");
  const auto sheets = pageTexts(folder.file("vergaren/picklists A4_001.pdf"));
  ASSERT_EQ(sheets.size(), 4u);
  // Top slots hold pages 1-4, bottom slots pages 5-7; the last bottom stays empty.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"A1, Winkel A1", "E5, Winkel E5"},
      {"B2, Winkel B2", "F6, Winkel F6"},
      {"C3, Winkel C3", "G7, Winkel G7"},
      {"D4, Winkel D4", ""}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto top = sheets[i].find(expected[i].first);
    ASSERT_NE(top, std::string::npos) << sheets[i];
    // The search starts behind the name in the top slot, so another "Winkel" found there could
    // come only from a bottom slot that should be empty.
    if (expected[i].second.empty()) {
      EXPECT_EQ(sheets[i].find("Winkel", top + expected[i].first.size()), std::string::npos)
          << sheets[i];
    } else {
      EXPECT_GT(sheets[i].find(expected[i].second), top) << sheets[i];
    }
  }
  // pdfinfo gives the size in points, 72 to the inch: 210 mm / 25.4 * 72 = 595.276 and 297 mm /
  // 25.4 * 72 = 841.89, which is A4 upright.
  const std::string size = run("pdfinfo '" + folder.file("vergaren/picklists A4_001.pdf").string() +
                               "' | grep 'Page size'");
  EXPECT_NE(size.find("595.276 x 841.89"), std::string::npos) << size;
}

// Not even the output folder is created when there is no A5 file to start from.
TEST(Picklists, NothingIsImposedWithoutTheA5File) {
  TestFolder folder("Generic/week12");
  TestJob job(folder.path());
  PdflibWrapper wrapper;
  Vergaren vergaren(job.parameters);
  RunScratchFolder scratch(folder.path());
  VergarenPicklists::writePicklistsImposition(vergaren, wrapper, scratch);
  EXPECT_FALSE(std::filesystem::exists(folder.file("vergaren")));
}

// Shops 2, 3, 5 and 6 share the 12x poster and outnumber 1, 4 and 7 with 2x. Their other entry
// splits the four into 2 and 5 against 3 and 6, and of these equal pairs the one seen first
// becomes the general package. The group of three is larger than either pair, yet does not win,
// because the quantities are compared first.
TEST(Picklists, GeneralPackageIsTheLargestSubgroupOfTheLargestGroup) {
  TestFolder folder("Tovik/week12");
  TestJob job(folder.path());
  PdflibWrapper wrapper;
  Vergaren vergaren(job.parameters);
  // Like kFolder it has an empty quantity, so it splits a group without changing the quantities
  // the shops share.
  const VergaarInfo other{"stacks_flyer", "row_DZ", "Filiaal specifiek", "", {}};
  // Four share their quantities and split two and two; three alike have others.
  vergaren.filialen = {
      shop(vergaren, "1", {kPosterFew}),       shop(vergaren, "2", {kPoster, kFolder}),
      shop(vergaren, "3", {kPoster, other}),   shop(vergaren, "4", {kPosterFew}),
      shop(vergaren, "5", {kPoster, kFolder}), shop(vergaren, "6", {kPoster, other}),
      shop(vergaren, "7", {kPosterFew})};
  std::vector<std::string> order;
  RunScratchFolder scratch(folder.path());
  // The summary and seven shops. Two shops are general; the other five are the rest of the large
  // group and then the group of three.
  EXPECT_EQ(VergarenPicklists::writePicklists(vergaren, wrapper, order, scratch), 8);
  EXPECT_EQ(order, (std::vector<std::string>{"2", "5", "3", "6", "1", "4", "7"}));
  const auto pages = pageTexts(folder.file("vergaren/picklists A5.pdf"));
  ASSERT_EQ(pages.size(), 8u);
  EXPECT_NE(pages[0].find("Aantal algemene pakketten: 2"), std::string::npos) << pages[0];
  EXPECT_NE(pages[0].find("Aantal filiaal specifieke pakketten: 5"), std::string::npos);
  EXPECT_FALSE(vergaren.filialen[4].filiaalSpecifiek);
  EXPECT_TRUE(vergaren.filialen[2].filiaalSpecifiek);
}

// Unlike the plain mode, grouping gives no page to a shop without entries, but the summary is
// still written, with both counts at 0.
TEST(Picklists, GroupedShopsWithoutEntriesGiveTheSummaryAlone) {
  TestFolder folder("Bramwick/week12");
  TestJob job(folder.path());
  PdflibWrapper wrapper;
  Vergaren vergaren(job.parameters);
  vergaren.filialen = {shop(vergaren, "1", {}), shop(vergaren, "2", {})};
  std::vector<std::string> order;
  RunScratchFolder scratch(folder.path());
  EXPECT_EQ(VergarenPicklists::writePicklists(vergaren, wrapper, order, scratch), 1);
  EXPECT_TRUE(order.empty());
  const auto pages = pageTexts(folder.file("vergaren/picklists A5.pdf"));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].find("Aantal algemene pakketten: 0"), std::string::npos) << pages[0];
  EXPECT_NE(pages[0].find("Aantal filiaal specifieke pakketten: 0"), std::string::npos);
}
