// Distribution lists of every production route read and played through the
// real engine, the outputs checked with pdfinfo, pdftotext and qpdf. Source
// PDFs are made by Ghostscript; each page shows one word.

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../verdeling_fixture.h"
#include "pdf_files.h"
#include "pellmoor/verdeling.h"
#include "pkg_pdflib/pdflib_wrapper.h"

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// A project folder with a job, as ProjectFixture sets it up, plus a real PdflibWrapper to play
// lists with. Tests add sources, write a list and then call pass() or run(), or drive Verdeling
// themselves where they need to look in between.
struct EngineProject : ProjectFixture {
  using ProjectFixture::ProjectFixture;

  // The sources go to lists/pdf, the folder that the "pdf" cells in the first row of the lists
  // refer to, seen from the list's own folder.
  void source(const std::string& name, const std::vector<std::string>& words) const {
    pdf_files::make(root() / "lists/pdf" / name, words);
  }

  // One pass over the lists as the job makes it: a list's messages are
  // returned from the first pass.
  std::vector<std::string> pass(const std::vector<fs::path>& lists, bool play,
                                const std::vector<std::string>& order = {}) {
    std::vector<std::string> messages;
    for (const auto& list : lists) {
      // Every list gets its own Vergaren and Verdeling, but runOutputs is shared. Through it a
      // list can tell the outputs of this run from those of an earlier one in the same folder.
      Vergaren vergaren(job.parameters);
      Verdeling verdeling(wrapper, list, job.parameters, vergaren, runOutputs);
      verdeling.read();
      // The pick-list order is handed over after read() and before write(), because it decides the
      // numbers in the names of the stacks. With an empty order, as run() passes by default, the
      // names stay as in the list.
      if (play) verdeling.changeFileSorting(order);
      verdeling.write(!play);
      messages.insert(messages.end(), verdeling.messages.begin(), verdeling.messages.end());
    }
    return messages;
  }
  // Both passes of a run that is not a dry run.
  std::vector<std::string> run(const std::vector<fs::path>& lists,
                               const std::vector<std::string>& order = {}) {
    // The first pass goes over every list before the second one starts, so its files for all lists
    // are there before any list is played. The messages of the second pass are dropped.
    auto messages = pass(lists, false);
    pass(lists, true, order);
    return messages;
  }

  // As a member of the derived struct the wrapper is destroyed before the fixture's own members,
  // such as the folder it writes in.
  PdflibWrapper wrapper;
};

// Gives the names sorted, since a directory is iterated in no fixed order. Capitals sort before
// small letters, and a folder that does not exist counts as empty, so a test can ask for outputs
// that were never made.
std::vector<std::string> pdfsIn(const fs::path& folder) {
  std::vector<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".pdf") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A route whose stacks are digitally printed, however the list names it.
TEST(VerdelingEngine, DigitaalStacksHoldTheirPagesInOrder) {
  // The part after DZBL may be "digitaal", absent or another word such as "nader"; the stacks must
  // come out the same in all three cases.
  for (const std::string route : {"@file+DZBL+digitaal", "@file+DZBL", "@file+DZBL+nader"}) {
    SCOPED_TRACE(route);
    EngineProject project;
    project.source("topvel_4711.pdf", {"TOPA"});
    project.source("topvel_4720.pdf", {"TOPB"});
    project.source("folder.pdf", {"F1", "F2"});
    project.source("extra.pdf", {"EXTRA"});
    // The earlier file has the very name of a stack to be made. It must be cleared away first,
    // because playing refuses to write over a file.
    project.folder.write("lists/stacks/STACK_4711_A5.pdf", "earlier run");
    // The first row gives the folder of a column, the second its meaning, and the shops follow.
    // Cells under @topvel and @merge name a file to be added once, while a cell under a file name
    // is an amount.
    const auto list = project.writeList(
        "lists/w12_verdeling.tsv",
        {{"", "", "", "@path+stacks", "pdf", "pdf", "pdf"},
         {"@vokId", "@vokLink", "@vokDescription", route, "@topvel", "folder.pdf", "@merge"},
         {"4711", "L1", "Shop A", "STACK_4711_A5.pdf", "topvel_4711.pdf", "2", "extra.pdf"},
         {"4720", "L2", "Shop B", "STACK_4720_A5.pdf", "topvel_4720.pdf", "1", ""}});

    std::string scratch;
    {
      Vergaren vergaren(project.job.parameters);
      Verdeling verdeling(project.wrapper, list, project.job.parameters, vergaren,
                          project.runOutputs);
      verdeling.read();
      // The path is noted before writing, while the document is at hand. The check after the block
      // then shows that the scratch folder does not outlive the write and its Verdeling.
      scratch = fs::path(verdeling.documents().front()->intermediate).parent_path();
      verdeling.write(false);
    }
    EXPECT_FALSE(fs::exists(scratch));

    const fs::path stacks = project.root() / "lists/stacks";
    EXPECT_THAT(pdfsIn(stacks), ElementsAre("STACK_4711_A5.pdf", "STACK_4720_A5.pdf"));
    // Double-sided with blank backs: a blank page after every page.
    EXPECT_THAT(pdf_files::pageWords(stacks / "STACK_4711_A5.pdf"),
                ElementsAre("TOPA", "", "F1", "", "F1", "", "F2", "", "F2", "", "EXTRA", ""));
    // Stack 4711 has 1 + 2 + 2 + 1 = 6 printed pages and as many blanks. Shop 4720 has amount 1
    // and an empty @merge cell, so it gets three printed pages and no EXTRA.
    EXPECT_THAT(pdf_files::pageWords(stacks / "STACK_4720_A5.pdf"),
                ElementsAre("TOPB", "", "F1", "", "F2", ""));
    EXPECT_EQ(pdf_files::info(stacks / "STACK_4711_A5.pdf", "Subject"), "4711");
    EXPECT_EQ(pdf_files::info(stacks / "STACK_4711_A5.pdf", "Page size"), "420 x 595 pts (A5)");
    // The shop's row travels in the PDF as JSON. The file is expanded by qpdf first so that the
    // text can be searched.
    EXPECT_THAT(pdf_files::uncompressed(stacks / "STACK_4720_A5.pdf"),
                HasSubstr("\"@vokDescription\":\"Shop B\""));
    for (const auto& name : pdfsIn(stacks)) EXPECT_TRUE(pdf_files::passesQpdfCheck(stacks / name));
    // Stacks are posted in the order of the rows, with the path given from the project folder on.
    EXPECT_THAT(project.posted(),
                ElementsAre("Created stack: /project/lists/stacks/STACK_4711_A5.pdf",
                            "Created stack: /project/lists/stacks/STACK_4720_A5.pdf"));
  }
}

TEST(VerdelingEngine, OffsetListsGivePrintMastersAndAnOverview) {
  EngineProject project;
  project.source("folder_A4.pdf", {"F1", "F2"});
  project.source("poster.pdf", {"POSTER"});
  const auto list = project.writeList(
      "lists/offset_verdeling.tsv",
      {{"", "", "@path+drukken", "pdf", "pdf"},
       {"@vokId", "@vokDescription", "@file+DZBL+offset", "folder_A4.pdf", "poster.pdf"},
       {"4711", "A", "r1", "100", "0"},
       {"4720", "B", "r2", "250", "5"},
       {"4730", "C", "r3", "1.5", "7"}});
  // Declared outside the block because its shops are still read at the end of the test, after the
  // Verdeling is gone.
  Vergaren vergaren(project.job.parameters);
  {
    Verdeling verdeling(project.wrapper, list, project.job.parameters, vergaren,
                        project.runOutputs);
    verdeling.read();
    verdeling.write(false);
  }
  const fs::path out = project.root() / "lists/drukken";
  // An offset list gives one master per print file instead of one stack per shop. The amounts of
  // the shops are added up in its name, for the poster 0 + 5 + 7 = 12.
  EXPECT_THAT(pdfsIn(out), ElementsAre("DRUKKEN_folder_A4 - 350 x drukken.pdf",
                                       "DRUKKEN_poster - 12 x drukken.pdf"));
  // One copy of the pages and one blank back at the end.
  EXPECT_THAT(pdf_files::pageWords(out / "DRUKKEN_folder_A4 - 350 x drukken.pdf"),
              ElementsAre("F1", "F2", ""));
  // The amount does not multiply the pages: twelve posters still make a master of one page and its
  // blank back.
  EXPECT_THAT(pdf_files::pageWords(out / "DRUKKEN_poster - 12 x drukken.pdf"),
              ElementsAre("POSTER", ""));
  // The master records its own name, its source and what each shop gets, keyed by shop number, so
  // the division can be traced from the PDF alone.
  EXPECT_THAT(pdf_files::uncompressed(out / "DRUKKEN_folder_A4 - 350 x drukken.pdf"),
              HasSubstr("{\"@file+DZBL+offset\":\"DRUKKEN_folder_A4 - 350 x drukken.pdf\","
                        "\"@input\":\"folder_A4.pdf\",\"@type\":\"offset\",\"4711\":\"100\","
                        "\"4720\":\"250\",\"4730\":\"1\"}"));

  // The overview is named after the output folder of the list, "drukken", and has one page per
  // master.
  const fs::path overview = project.root() / "vergaren/overzicht_drukken.pdf";
  const auto pages = pdf_files::pageWords(overview);
  // The indexed checks below need both pages, so the test stops here when the count differs.
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_THAT(pages[0], HasSubstr("drukken"));
  EXPECT_THAT(pages[0], HasSubstr("folder_A4.pdf"));
  EXPECT_THAT(pages[0], HasSubstr("F1"));
  EXPECT_THAT(pages[1], HasSubstr("poster.pdf"));
  EXPECT_THAT(pages[1], HasSubstr("POSTER"));
  EXPECT_EQ(pdf_files::info(overview, "Page size"), "595.276 x 841.89 pts (A4)");
  for (const auto& name : pdfsIn(out)) EXPECT_TRUE(pdf_files::passesQpdfCheck(out / name));
  EXPECT_TRUE(pdf_files::passesQpdfCheck(overview));

  std::vector<std::string> entries;
  for (const auto& filiaal : vergaren.filialen) {
    for (const auto& entry : filiaal.info())
      entries.push_back(filiaal.name + ": " + entry.toString());
  }
  // A shop gets an entry for every print file it receives. 4711 has amount 0 for the poster, which
  // leaves five entries instead of six.
  EXPECT_THAT(entries, ElementsAre("4711: drukken, folder_A4.pdf, folder_A4.pdf, 100x",
                                   "4720: drukken, folder_A4.pdf, folder_A4.pdf, 250x",
                                   "4720: drukken, poster.pdf, poster.pdf, 5x",
                                   "4730: drukken, folder_A4.pdf, folder_A4.pdf, 1x",
                                   "4730: drukken, poster.pdf, poster.pdf, 7x"));
}

TEST(VerdelingEngine, GrootformaatListsGivePrintMastersWithBothSidesAlike) {
  EngineProject project;
  project.source("poster.pdf", {"P1", "P2"});
  const auto list =
      project.writeList("lists/groot_verdeling.tsv",
                        {{"", "", "@path+printen", "pdf"},
                         {"@vokId", "@vokDescription", "@file+DZZB+grootformaat", "poster.pdf"},
                         {"4711", "A", "r1", "5"},
                         {"4720", "B", "r2", "7"}});
  // Both passes are run here, and the master is looked at after the second.
  project.run({list});
  const fs::path master = project.root() / "lists/printen/PRINTEN_poster - 12x printen.pdf";
  // With DZZB the back repeats the front, so each source page comes twice in a row. The total of 5
  // + 7 = 12 again stands in the name and not in the page count.
  EXPECT_THAT(pdf_files::pageWords(master), ElementsAre("P1", "P1", "P2", "P2"));
  // The master belongs to no single shop, so its subject is empty, and the metadata holds just the
  // type.
  EXPECT_EQ(pdf_files::info(master, "Subject"), "");
  EXPECT_THAT(pdf_files::uncompressed(master), HasSubstr("{\"@type\":\"grootformaat\"}"));
  EXPECT_TRUE(pdf_files::passesQpdfCheck(master));
  EXPECT_EQ(pdf_files::pageWords(project.root() / "vergaren/overzicht_printen.pdf").size(), 1u);
}

// Shops A and C share a distribution, B and D another: A and C (the first
// of the two largest groups) get the general package.
TEST(VerdelingEngine, SharedDistributionsBecomeAGeneralPackage) {
  struct Case {
    std::string project;
    std::string folderWords;  // without blanks
  };
  // The top sheet shows three folders of the project path, counted from its end. In the first case
  // these are the fifth, third and second: orders, Tovik and week12, with 2024 and project passed
  // over.
  const std::vector<Case> cases = {
      {"orders/2024/Tovik/week12/project", "orders,Tovik,week12"},
      // Below the scratch folder, whose path decides the parts taken.
      {"Tovik/project", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.project);
    EngineProject project(c.project);
    // Each shop has a top sheet with its own word, so a page of the wrong shop would show in the
    // stacks.
    for (const char* shop : {"4711", "4720", "4730", "4740"}) {
      project.source("topvel_" + std::string(shop) + ".pdf", {"TOP" + std::string(shop)});
    }
    project.source("folder.pdf", {"F1", "F2"});
    // Amount 2 for 4711 and 4730 and amount 1 for the other two make two groups of equal size.
    // Different top sheets do not keep shops from sharing a distribution.
    const auto list = project.writeList(
        "lists/w12_verdeling.tsv",
        {{"", "", "", "@path+stacks", "pdf", "pdf"},
         {"@vokId", "@vokLink", "@vokDescription", "@file+EZ+digitaal", "@topvel", "folder.pdf"},
         {"4711", "L1", "A", "STACK_4711_A5.pdf", "topvel_4711.pdf", "2"},
         {"4720", "L2", "B", "STACK_4720_A5.pdf", "topvel_4720.pdf", "1"},
         {"4730", "L3", "C", "STACK_4730_A5.pdf", "topvel_4730.pdf", "2"},
         {"4740", "L4", "D", "STACK_4740_A5.pdf", "topvel_4740.pdf", "1"}});

    // The first pass (here a dry run) already writes the general package's top sheet.
    project.job.parameters.dryRunPicklists = true;
    const auto messages = project.pass({list}, false);
    EXPECT_THAT(messages, Not(Contains(HasSubstr("Error:"))));
    // The number in the name is the number of members, two shops here, and not the number of
    // sheets.
    const fs::path topvel = project.root() / "lists/pdf/TOPVEL_Algemeen_pakket_2x printen.pdf";
    const auto top = pdf_files::pageWords(topvel);
    ASSERT_EQ(top.size(), 1u);
    // The heading line runs straight into the sheet count. The short project's
    // words come from the scratch folder's own path: parts 5, 3 and 2 from the
    // end, or 3 and 2 when it has fewer than five.
    std::string words = c.folderWords;
    if (words.empty()) {
      // The root is left off by relative_path(), so the parts are plain folder names. For
      // /tmp/x/Tovik/project there are four, and the words become "x,Tovik".
      std::vector<std::string> parts;
      for (const auto& part : project.root().relative_path()) parts.push_back(part.string());
      const auto fromEnd = [&](std::size_t n) { return parts[parts.size() - n]; };
      // The index is unsigned and would wrap round when n is larger than the number of parts. The
      // size is therefore tested before the fifth from the end is asked for.
      words = (parts.size() >= 5 ? fromEnd(5) + "," : "") + fromEnd(3) + "," + fromEnd(2);
    }
    // Blanks are stripped from the page text, so the heading, the folders and the count form one
    // run. The count is 2 pages x 2 copies = 4 for single-sided printing.
    EXPECT_THAT(top[0], HasSubstr("Algemeenpakket" + words + "4kaarten"));
    EXPECT_THAT(top[0], HasSubstr("EZ,digitaal,2x"));
    EXPECT_EQ(pdf_files::info(topvel, "Page size"), "420 x 595 pts (A5)");
    // In a dry run the top sheet and the optimised list are made, but no stack is.
    EXPECT_THAT(pdfsIn(project.root() / "lists/stacks"), IsEmpty());
    EXPECT_TRUE(fs::exists(project.root() / "vergaren/w12_verdeling_optimized.tsv"));

    // The second pass numbers the stacks in pick-list order; members get none.
    project.job.parameters.dryRunPicklists = false;
    // The general package has the empty name in this order and comes first, so it becomes 01. Shop
    // 4740 goes before 4720 although it stands lower in the list.
    project.pass({list}, true, {"", "4740", "4720"});
    const fs::path stacks = project.root() / "lists/stacks";
    EXPECT_THAT(pdfsIn(stacks), ElementsAre("STACK_01_Algemeen_pakket_2x printen.pdf",
                                            "STACK_02_4740_A5.pdf", "STACK_03_4720_A5.pdf"));
    const auto general = pdf_files::pageWords(stacks / "STACK_01_Algemeen_pakket_2x printen.pdf");
    // One top sheet and two copies of the two folder pages make five pages. The count is asserted
    // because the pages after the first are taken by iterator.
    ASSERT_EQ(general.size(), 5u);
    EXPECT_THAT(general[0], HasSubstr("Algemeenpakket"));
    EXPECT_THAT(std::vector<std::string>(general.begin() + 1, general.end()),
                ElementsAre("F1", "F1", "F2", "F2"));
    // Amount 1 gives each page once behind the shop's own top sheet, and EZ adds no blank backs.
    EXPECT_THAT(pdf_files::pageWords(stacks / "STACK_02_4740_A5.pdf"),
                ElementsAre("TOP4740", "F1", "F2"));
    for (const auto& name : pdfsIn(stacks)) {
      EXPECT_TRUE(pdf_files::passesQpdfCheck(stacks / name));
    }
  }
}

// Shops A and B share a distribution, C has its own: A and B make a general
// package.
fs::path generalPackageList(const EngineProject& project) {
  // The three shops can use the same top sheet here, because the amounts 3, 3 and 1 are what sets
  // them apart.
  project.source("topvel_1.pdf", {"TOP1"});
  project.source("folder.pdf", {"F1"});
  return project.writeList(
      "lists/w12_verdeling.tsv",
      {{"", "", "", "@path+stacks", "pdf", "pdf"},
       {"@vokId", "@vokLink", "@vokDescription", "@file+EZ+digitaal", "@topvel", "folder.pdf"},
       {"4711", "L1", "A", "STACK_4711.pdf", "topvel_1.pdf", "3"},
       {"4720", "L2", "B", "STACK_4720.pdf", "topvel_1.pdf", "3"},
       {"4730", "L3", "C", "STACK_4730.pdf", "topvel_1.pdf", "1"}});
}

TEST(VerdelingEngine, GeneralPackageMembersAreGatheredAsSuch) {
  EngineProject project("orders/2024/Bramwick/week12/project");
  const auto list = generalPackageList(project);
  Vergaren vergaren(project.job.parameters);
  Verdeling verdeling(project.wrapper, list, project.job.parameters, vergaren, project.runOutputs);
  verdeling.read();
  // Looks at the result of read() alone, before anything is written: the shops, their entries and
  // the documents to be made are all known by then.
  std::vector<std::string> entries;
  for (const auto& filiaal : vergaren.filialen) {
    for (const auto& entry : filiaal.info()) {
      entries.push_back(filiaal.name + "/" + filiaal.description + ": " + entry.toString());
    }
  }
  // Members of the package are told apart from a shop with its own stack by the third part of the
  // entry. The amount after it is empty for stacks, which explains the comma at the end.
  EXPECT_THAT(entries, ElementsAre("4711/A: stacks, STACK_4711.pdf, Algemeen pakket, ",
                                   "4720/B: stacks, STACK_4720.pdf, Algemeen pakket, ",
                                   "4730/C: stacks, STACK_4730.pdf, Filiaal specifiek, "));
  // The package itself is added as a last shop with an empty name. It carries no entries, so it
  // does not show up in the list above.
  EXPECT_EQ(vergaren.filialen.back().name, "");
  EXPECT_EQ(vergaren.filialen.back().description, "Algemeen pakket");
  std::vector<std::string> subjects;
  for (const auto& document : verdeling.documents()) subjects.push_back(document->subject);
  // The two members get no document of their own. What remains is the package, with an empty
  // subject, and the stack of 4730.
  EXPECT_THAT(subjects, ElementsAre("", "4730"));
}

// The optimised list is the record of what the general package holds: a
// list that cannot be written fails the list, naming the file.
TEST(VerdelingEngine, AnOptimizedListThatCannotBeWrittenIsNoSilentLoss) {
  EngineProject project("orders/2024/Bramwick/week12/project");
  const auto list = generalPackageList(project);
  // A folder stands where the list belongs.
  const fs::path optimized = project.root() / "vergaren/w12_verdeling_optimized.tsv";
  // Writing a file below this path creates a folder with the name of the list, and a file cannot
  // take the place of a folder.
  project.folder.write("vergaren/w12_verdeling_optimized.tsv/in the way", "");
  Vergaren vergaren(project.job.parameters);
  Verdeling verdeling(project.wrapper, list, project.job.parameters, vergaren, project.runOutputs);
  try {
    // The optimised list is written during read(), so the failure appears here, before any stack
    // is made.
    verdeling.read();
    FAIL() << "the failed write went unnoticed";
  } catch (const fs::filesystem_error& error) {
    // The error must name the list itself and not a temporary file used on the way.
    EXPECT_EQ(error.path1(), optimized);
  }
  EXPECT_TRUE(fs::is_directory(optimized));
  // The one entry left is the folder put there by the test.
  EXPECT_EQ(std::distance(fs::directory_iterator(optimized.parent_path()), {}), 1)
      << "no temporary file left behind";
}

// Two lists of one run write into one output folder: the earlier outputs go,
// what the run writes stays. A dry run removes and writes nothing.
TEST(VerdelingEngine, ListsSharingAnOutputFolderKeepEachOthersStacks) {
  EngineProject project;
  project.source("folder.pdf", {"F1"});
  project.source("poster.pdf", {"POSTER"});
  // Two earlier outputs with different prefixes, STACK_ and PRINTEN_, show that the clean-up
  // covers both. Plain text will do, since they are never opened as PDFs.
  project.folder.write("lists/stacks/STACK_old.pdf", "earlier run");
  project.folder.write("lists/stacks/PRINTEN_old.pdf", "earlier run");
  const std::vector<fs::path> lists = {
      project.writeList("lists/a_verdeling.tsv", {{"", "@path+stacks", "pdf"},
                                                  {"@vokId", "@file+EZ", "folder.pdf"},
                                                  {"4711", "STACK_a1.pdf", "1"},
                                                  {"4720", "STACK_a2.pdf", "2"}}),
      project.writeList("lists/b_verdeling.tsv", {{"", "@path+stacks", "pdf"},
                                                  {"@vokId", "@file+EZ", "poster.pdf"},
                                                  {"4711", "STACK_b1.pdf", "1"}}),
  };
  const fs::path stacks = project.root() / "lists/stacks";

  project.job.parameters.dryRunPicklists = true;
  project.pass(lists, false);
  EXPECT_THAT(pdfsIn(stacks), ElementsAre("PRINTEN_old.pdf", "STACK_old.pdf"));

  project.job.parameters.dryRunPicklists = false;
  // The real run starts with an empty record, so nothing noted during the dry run can pass for an
  // output of this run.
  RunOutputs fresh;
  std::swap(project.runOutputs, fresh);
  project.run(lists);
  // List b comes after a and uses the same folder. The stacks of a must survive its clean-up,
  // while both earlier files are gone.
  EXPECT_THAT(pdfsIn(stacks), ElementsAre("STACK_a1.pdf", "STACK_a2.pdf", "STACK_b1.pdf"));
  // Amount 2 with EZ gives the single page twice, without blank backs.
  EXPECT_THAT(pdf_files::pageWords(stacks / "STACK_a2.pdf"), ElementsAre("F1", "F1"));
  EXPECT_THAT(pdf_files::pageWords(stacks / "STACK_b1.pdf"), ElementsAre("POSTER"));
  EXPECT_THAT(project.posted(), Not(Contains(HasSubstr("should not exist"))));
}

// A list whose print files are missing or damaged still writes its other
// stacks, and the next list goes on.
TEST(VerdelingEngine, AMissingSourceLeavesTheOtherStacksAndListsAlone) {
  EngineProject project;
  project.source("folder.pdf", {"F1"});
  // The file begins like a PDF but has no content, so it exists and still cannot be read. That
  // separates it from gone.pdf, which was never made.
  project.folder.write("lists/pdf/damaged.pdf", "%PDF-1.7 cut off");
  const std::vector<fs::path> lists = {
      project.writeList("lists/a_verdeling.tsv",
                        {{"", "@path+a", "pdf", "pdf", "pdf"},
                         {"@vokId", "@file+DZBL", "gone.pdf", "folder.pdf", "damaged.pdf"},
                         {"4711", "STACK_1.pdf", "1", "0", "1"},
                         {"4720", "STACK_2.pdf", "0", "1", "0"}}),
      project.writeList("lists/b_verdeling.tsv", {{"", "@path+b", "pdf"},
                                                  {"@vokId", "@file+EZ", "folder.pdf"},
                                                  {"4711", "STACK_3.pdf", "1"}}),
  };
  const auto messages = project.run(lists);
  // The message names the column by its spreadsheet letter, counted from the first cell of the
  // row: @vokId is A and @file is B, so gone.pdf is C and damaged.pdf is E.
  EXPECT_THAT(messages, Contains("a_verdeling.tsv: Error: source file does not exist: " +
                                 (project.root() / "lists/pdf/gone.pdf").string() +
                                 " (column C \"gone.pdf\")"));
  EXPECT_THAT(messages, Contains(HasSubstr("a_verdeling.tsv: Error: source file cannot be read: " +
                                           (project.root() / "lists/pdf/damaged.pdf").string() +
                                           " (column E \"damaged.pdf\"): ")));
  // Shop 4711 needs both bad files and gets no stack at all, not one with pages left out. Shop
  // 4720 has amount 0 for them and is not affected.
  EXPECT_THAT(pdfsIn(project.root() / "lists/a"), ElementsAre("STACK_2.pdf"));
  EXPECT_THAT(pdf_files::pageWords(project.root() / "lists/a/STACK_2.pdf"), ElementsAre("F1", ""));
  EXPECT_THAT(pdfsIn(project.root() / "lists/b"), ElementsAre("STACK_3.pdf"));
  const auto posted = project.posted();
  EXPECT_THAT(posted, Not(Contains(HasSubstr("Exception"))));
}

// A file in the way of a stack that the clean-up leaves (its name does not
// begin with "STACK_"): playing stops there, the failure reaches the log and
// the list's earlier stacks are written.
TEST(VerdelingEngine, AFailingPlayIsPostedAndWriteReturns) {
  EngineProject project;
  project.source("folder.pdf", {"F1"});
  project.folder.write("lists/stacks/stack_2.pdf", "in the way");
  // This list has no shop columns; the file names alone identify the stacks. The second one has
  // the name of the file already in the folder.
  const auto list = project.writeList("lists/w12_verdeling.tsv", {{"@path+stacks", "pdf"},
                                                                  {"@file+EZ", "folder.pdf"},
                                                                  {"STACK_1.pdf", "1"},
                                                                  {"stack_2.pdf", "1"},
                                                                  {"STACK_3.pdf", "1"}});
  project.run({list});
  // STACK_3 is absent because playing stops at the second row. The list is in byte order, which
  // puts the capital S first.
  EXPECT_THAT(pdfsIn(project.root() / "lists/stacks"), ElementsAre("STACK_1.pdf", "stack_2.pdf"));
  const auto posted = project.posted();
  // One line for the stack that was made and one for the failure: write() has returned normally,
  // and no third line follows for STACK_3.
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0], "Created stack: /project/lists/stacks/STACK_1.pdf");
  EXPECT_THAT(posted[1],
              HasSubstr("File " + (project.root() / "lists/stacks/stack_2.pdf").string() +
                        " should not exist."));
}

}  // namespace

// Two lists of one run whose general packages have as many members and take
// their top sheet from one folder: each general package is printed with the
// top sheet of its own list.
TEST(VerdelingEngine, GeneralPackagesOfTwoListsKeepTheirOwnTopSheets) {
  EngineProject project("orders/2024/Tovik/week12/project");
  // Each list has its own pair of top sheets and its own print file, so every page found later
  // shows which list it came from.
  for (const char* shop : {"a1", "a2", "b1", "b2"}) {
    project.source("topvel_" + std::string(shop) + ".pdf", {"TOP" + std::string(shop)});
  }
  project.source("folder.pdf", {"F1", "F2"});
  project.source("poster.pdf", {"POSTER"});
  const std::vector<fs::path> lists = {
      project.writeList(
          "lists/a_verdeling.tsv",
          {{"", "", "", "@path+stacks_a", "pdf", "pdf"},
           {"@vokId", "@vokLink", "@vokDescription", "@file+EZ+digitaal", "@topvel", "folder.pdf"},
           {"4711", "L1", "A", "STACK_a_4711.pdf", "topvel_a1.pdf", "2"},
           {"4720", "L2", "B", "STACK_a_4720.pdf", "topvel_a2.pdf", "2"}}),
      project.writeList(
          "lists/b_verdeling.tsv",
          {{"", "", "", "@path+stacks_b", "pdf", "pdf"},
           {"@vokId", "@vokLink", "@vokDescription", "@file+EZ+digitaal", "@topvel", "poster.pdf"},
           {"4711", "L1", "A", "STACK_b_4711.pdf", "topvel_b1.pdf", "1"},
           {"4720", "L2", "B", "STACK_b_4720.pdf", "topvel_b2.pdf", "1"}})};
  // In run() the first pass covers both lists before either is played. Both general top sheets
  // therefore exist side by side when the first package is printed.
  const auto messages = project.run(lists);
  EXPECT_THAT(messages, Not(Contains(HasSubstr("Error:"))));
  const auto a = pdf_files::pageWords(project.root() /
                                      "lists/stacks_a/STACK_a_Algemeen_pakket_2x printen.pdf");
  const auto b = pdf_files::pageWords(project.root() /
                                      "lists/stacks_b/STACK_b_Algemeen_pakket_2x printen.pdf");
  ASSERT_EQ(a.size(), 5u);
  // The counts tell the sheets apart: list a has 2 pages x 2 copies = 4 and list b has 1 x 1 = 1,
  // for which the singular "kaart" is used.
  EXPECT_THAT(a[0], HasSubstr("4kaarten"));
  EXPECT_THAT(std::vector<std::string>(a.begin() + 1, a.end()),
              ElementsAre("F1", "F1", "F2", "F2"));
  ASSERT_EQ(b.size(), 2u);
  EXPECT_THAT(b[0], HasSubstr("1kaart"));
  EXPECT_EQ(b[1], "POSTER");
}

// The general package's top sheet counts the sheets a member receives: the
// pages of each shared print file times its amount, halved for DZ where a
// sheet carries two pages. A count of 0 makes no general package.
TEST(VerdelingEngine, GeneralPackageSheetCountHalvesDzPagesAndAZeroCountMakesNone) {
  // With DZ the one-page poster adds nothing to the count, so folder.pdf decides it: 4 / 2 x 3 = 6
  // in the first case and 2 / 2 x 1 = 1 in the second. In the third case both files have one page
  // and the count is 0. In the last case the amounts themselves are 0.
  const struct {
    std::string sides;
    std::vector<std::string> pages;  // of the shared print file
    std::string amount;              // of both print files for the two members
    std::string count;               // on the top sheet; "" for no general package
  } cases[] = {
      {"DZ", {"F1", "F2", "F3", "F4"}, "3", "6kaarten"},
      {"DZ", {"F1", "F2"}, "1", "1kaart"},
      {"DZ", {"F1"}, "2", ""},
      {"EZ", {"F1", "F2"}, "0", ""},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.sides + " " + test.amount + " x " +
                 intToText(static_cast<std::int64_t>(test.pages.size())));
    EngineProject project;
    for (const char* shop : {"4711", "4720", "4730"}) {
      project.source("topvel_" + std::string(shop) + ".pdf", {"TOP" + std::string(shop)});
    }
    project.source("folder.pdf", test.pages);
    project.source("poster.pdf", {"POSTER"});
    // Shops 4711 and 4720 have equal amounts in every case. The 5 and 0 of 4730 never match them,
    // so the group stays at two members.
    const auto list = project.writeList(
        "lists/w12_verdeling.tsv",
        {{"", "", "", "@path+stacks", "pdf", "pdf", "pdf"},
         {"@vokId", "@vokLink", "@vokDescription", "@file+" + test.sides + "+digitaal", "@topvel",
          "folder.pdf", "poster.pdf"},
         {"4711", "L1", "A", "STACK_4711.pdf", "topvel_4711.pdf", test.amount, test.amount},
         {"4720", "L2", "B", "STACK_4720.pdf", "topvel_4720.pdf", test.amount, test.amount},
         {"4730", "L3", "C", "STACK_4730.pdf", "topvel_4730.pdf", "5", "0"}});
    // A dry run is enough, because the top sheet, the messages and the optimised list all come
    // from the first pass.
    project.job.parameters.dryRunPicklists = true;
    const auto messages = project.pass({list}, false);

    const fs::path topvel = project.root() / "lists/pdf/TOPVEL_Algemeen_pakket_2x printen.pdf";
    const std::string optimized = readText(project.root() / "vergaren/w12_verdeling_optimized.tsv");
    if (!test.count.empty()) {
      ASSERT_TRUE(fs::exists(topvel));
      // A DZ top sheet has a back as well; the count stands on its front,
      // followed by the list's format line.
      const auto top = pdf_files::pageWords(topvel);
      ASSERT_FALSE(top.empty());
      // The marker DZ of the list appears as DZAB on the sheet, while EZ stays as it is. Checking
      // the text behind the count as well ties the number to its place on the page.
      EXPECT_THAT(top[0], HasSubstr(test.count + "stacks," +
                                    (test.sides == "DZ" ? std::string("DZAB") : test.sides)));
      EXPECT_THAT(messages, Not(Contains(HasSubstr("TotaalOplage"))));
      EXPECT_THAT(optimized, HasSubstr("Algemeen_pakket_2x printen.pdf"));
      // The checks below are for the cases without a general package.
      continue;
    }
    const std::string sides = test.sides == "DZ" ? "dzab" : "ez";
    // The lines are expected as one block between two "." lines. The marker appears in small
    // letters here, "dzab" or "ez", unlike on the top sheet.
    const std::vector<std::string> warning = {
        ".", "WARNING TotaalOplage resolved to zero so no Algemeen pakket is generated",
        "WARNING Is your MediaSides marker correct in the @file+mediasides tag (it is now " +
            sides + ")?",
        "."};
    // std::search finds the four lines only when they stand together and in this order, with other
    // messages allowed before and after them.
    EXPECT_NE(std::search(messages.begin(), messages.end(), warning.begin(), warning.end()),
              messages.end())
        << testing::PrintToString(messages);
    EXPECT_FALSE(fs::exists(topvel));
    // The general-package row is taken out again; the members stay marked.
    EXPECT_THAT(optimized, Not(HasSubstr("Algemeen_pakket")));
    // The underscore makes the difference between these two checks: "Algemeen_pakket" belongs to
    // the file name of the package, while "Algemeen pakket" with a blank is the mark in a member's
    // row, one tab before its stack.
    EXPECT_THAT(optimized, HasSubstr("Algemeen pakket\tSTACK_4711.pdf"));
  }
}
