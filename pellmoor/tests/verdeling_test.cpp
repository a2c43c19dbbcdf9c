// The document scripts, gathering entries and notices of distribution lists,
// read through a fake engine that gives every source PDF two A4 pages.
// Nothing here is played; the engine tests play the routes.

#include "pellmoor/verdeling.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_source_pages.h"
#include "pkg_core/file_extension.h"
#include "pkg_core/kiv_paths.h"
#include "verdeling_fixture.h"

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Columns 0 to 2 describe the shop, column 3 holds the output folder and the stack name, and the
// rest are sources. The folder pdf is relative to the list, so it means lists/pdf, where source()
// writes.
const std::vector<std::string> kPathRow = {"", "", "", "@path+stacks", "pdf", "pdf", "pdf"};
// Under @topvel and @merge a row's cell names the file; under flyer.pdf it holds the number of
// copies. Rows used with this header must keep to its column order, which is also that of
// kPathRow.
const std::vector<std::string> kHeaderRow = {
    "@vokId", "@vokLink", "@vokDescription", "@file+EZ+digitaal", "@topvel", "flyer.pdf", "@merge"};

// A project on disk whose PDFs are read through a fake engine. Declaration order matters here:
// setup has to exist before the constructor asks it for the wrapper, and the lists in verdelingen,
// built on the wrapper and vergaren, are destroyed before both. Lists read through read() share
// one gathering and one record of outputs, as in a single run.
struct FakeProject : ProjectFixture {
  explicit FakeProject(const std::string& below = "orders/2024/Generic/week12/project",
                       const std::string& locale = "en_US")
      : ProjectFixture(below, locale), wrapper(setup.wrapper(false)) {
    giveEveryFileTwoPages(setup.engine);
  }
  // A bare PDF header is enough: the pages come from the fake engine, and the file has to exist so
  // that it is not reported as missing.
  void source(const std::string& name) const { folder.write("lists/pdf/" + name, "%PDF-1.7"); }
  // The list read as the job's first pass reads it, into `vergaren`.
  Verdeling& read(const fs::path& list) {
    // Held by pointer, so the reference returned here stays valid when a further list makes the
    // vector grow.
    verdelingen.push_back(
        std::make_unique<Verdeling>(*wrapper, list, job.parameters, vergaren, runOutputs));
    return verdelingen.back()->read();
  }

  FakeEngineSetup setup;
  std::unique_ptr<PdflibWrapper> wrapper;
  Vergaren vergaren{job.parameters};
  std::vector<std::unique_ptr<Verdeling>> verdelingen;
};

std::vector<std::string> fileNames(const Verdeling& verdeling) {
  std::vector<std::string> names;
  for (const auto& document : verdeling.documents()) {
    names.push_back(FileExtension::getName(File(document->filename)));
  }
  return names;
}

// The subject is the shop number of the stack's row, so it tells which rows got a stack whatever
// the files are called.
std::vector<std::string> subjects(const Verdeling& verdeling) {
  std::vector<std::string> result;
  for (const auto& document : verdeling.documents()) result.push_back(document->subject);
  return result;
}

int mergedPages(const Document& document) {
  int pages = 0;
  // The comparison adds 1 for a merged page and 0 for another token, so blanks, fonts and
  // stylesheet are left out.
  for (const auto& child : document.children) pages += child->type() == TokenType::Mergepdf;
  return pages;
}

// Gives null when no shop has the name; the name "" stands for the general package's shop. The
// pointer goes into the vector of shops, so it must not be kept across a further read.
const Filiaal* shop(const Vergaren& vergaren, const std::string& name) {
  for (const auto& filiaal : vergaren.filialen) {
    if (filiaal.name == name) return &filiaal;
  }
  return nullptr;
}

TEST(Verdeling, ADigitaalListGivesOneStackPerShopRow) {
  FakeProject project;
  for (const char* name :
       {"topvel_4711.pdf", "topvel_4720.pdf", "topvel_4730.pdf", "flyer.pdf", "extra.pdf"}) {
    project.source(name);
  }
  // Shop 4720 has no copies and no merge file, which leaves a top sheet alone: its stack is
  // skipped with a notice.
  const auto list = project.writeList(
      "lists/w12_verdeling.tsv",
      {kPathRow,
       kHeaderRow,
       {"4711", "L1", "Shop A", "STACK_4711_A5.pdf", "topvel_4711.pdf", "2", "extra.pdf"},
       {"4720", "L2", "Shop B", "STACK_4720_A5.pdf", "topvel_4720.pdf", "0", ""},
       {"4730", "L3", "Shop C", "STACK_4730_A5.pdf", "topvel_4730.pdf", "1", ""}});
  Verdeling& verdeling = project.read(list);

  EXPECT_EQ(verdeling.outputDirectory()->path(), (project.root() / "lists/stacks").string());
  EXPECT_THAT(fileNames(verdeling), ElementsAre("STACK_4711_A5.pdf", "STACK_4730_A5.pdf"));
  EXPECT_THAT(subjects(verdeling), ElementsAre("4711", "4730"));
  // Top sheet, the folder twice and the merge file; two pages each.
  EXPECT_EQ(mergedPages(*verdeling.documents()[0]), 8);
  // One top sheet and one flyer of two pages: 2 + 2 = 4. Blanks are not in this count.
  EXPECT_EQ(mergedPages(*verdeling.documents()[1]), 4);
  EXPECT_THAT(verdeling.documents()[0]->metadata,
              HasSubstr("{\"@type\":\"digitaal\",\"@vokId\":\"4711\""));
  EXPECT_THAT(verdeling.messages, Contains("STACK_4720_A5.pdf contains only a topvel, skipped"));
  EXPECT_THAT(verdeling.messages, Not(Contains(HasSubstr("Error"))));

  // The skipped shop is still among the three gathered shops, but without an entry of its own.
  ASSERT_EQ(project.vergaren.filialen.size(), 3u);
  ASSERT_EQ(shop(project.vergaren, "4711")->info().size(), 1u);
  EXPECT_EQ(shop(project.vergaren, "4711")->info()[0].toString(),
            "stacks, STACK_4711_A5.pdf, Filiaal specifiek, ");
  EXPECT_FALSE(shop(project.vergaren, "4720")->hasInfo());
  EXPECT_TRUE(verdeling.extraDocuments().empty());
}

// Two runs of one list at once, and two stacks of one name in different
// folders: every intermediate file has a name of its own in a private folder,
// and the folders go with the lists.
TEST(Verdeling, IntermediateFilesArePrivateUniqueAndRemoved) {
  FakeProject project;
  project.source("flyer.pdf");
  const auto list = project.writeList("lists/w12_verdeling.tsv", {{"@path+stacks", "pdf"},
                                                                  {"@file+EZ", "flyer.pdf"},
                                                                  {"STACK_1.pdf", "1"},
                                                                  {"sub/STACK_1.pdf", "1"}});
  // Declared outside the block, since the paths are checked once more after the lists in it are
  // destroyed.
  std::vector<fs::path> intermediates;
  {
    // Each list gets its own gathering, as two separate runs would, while both are alive at the
    // same time.
    Vergaren first(project.job.parameters);
    Vergaren second(project.job.parameters);
    Verdeling one(*project.wrapper, list, project.job.parameters, first, project.runOutputs);
    Verdeling other(*project.wrapper, list, project.job.parameters, second, project.runOutputs);
    one.read();
    other.read();
    for (const Verdeling* verdeling : {&one, &other}) {
      ASSERT_EQ(verdeling->documents().size(), 2u);
      for (const auto& document : verdeling->documents()) {
        intermediates.emplace_back(document->intermediate);
      }
    }
    const fs::path tmp = KivPaths::instance().tmp().path();
    for (const auto& file : intermediates) {
      EXPECT_FALSE(fs::exists(file)) << file;  // the player writes it
      // The grandparent is the temporary folder also for sub/STACK_1.pdf, so the sub folder is not
      // repeated there. Both sides are made canonical because the temporary folder may be reached
      // through a link.
      EXPECT_EQ(fs::canonical(file.parent_path().parent_path()), fs::canonical(tmp)) << file;
      // Masked to the permission bits, the folder must be open to its owner and to nobody else.
      EXPECT_EQ(fs::status(file.parent_path()).permissions() & fs::perms::all,
                fs::perms::owner_all);
    }
    // Two lists of two stacks give four paths; entries 0 and 2 are the first stack of either list,
    // which must lie in different folders.
    EXPECT_EQ(std::set<fs::path>(intermediates.begin(), intermediates.end()).size(), 4u);
    EXPECT_NE(intermediates[0].parent_path(), intermediates[2].parent_path());
  }
  for (const auto& file : intermediates) EXPECT_FALSE(fs::exists(file.parent_path())) << file;
}

TEST(Verdeling, AStackOrPrintMasterMissingPagesOfASourceIsNotWritten) {
  FakeProject project;
  for (const char* name : {"topvel_4720.pdf", "topvel_4730.pdf", "flyer.pdf"}) {
    project.source(name);
  }
  // The top sheet of 4711 and the merge file of 4720 are missing.
  const auto list = project.writeList(
      "lists/w12_verdeling.tsv",
      {kPathRow,
       kHeaderRow,
       {"4711", "L1", "Shop A", "STACK_4711_A5.pdf", "topvel_4711.pdf", "2", ""},
       {"4720", "L2", "Shop B", "STACK_4720_A5.pdf", "topvel_4720.pdf", "1", "extra.pdf"},
       {"4730", "L3", "Shop C", "STACK_4730_A5.pdf", "topvel_4730.pdf", "1", ""}});
  Verdeling& verdeling = project.read(list);

  const std::string pdf = (project.root() / "lists/pdf/").string();
  std::vector<std::string> errors;
  // Kept to the error lines in their order, so the exact list below also shows that a missing file
  // is not reported twice.
  for (const auto& line : verdeling.messages) {
    if (line.find("Error") != std::string::npos) errors.push_back(line);
  }
  // Each missing file once, then the stacks that would lack its pages.
  EXPECT_THAT(errors,
              ElementsAre("w12_verdeling.tsv: Error: source file does not exist: " + pdf +
                              "topvel_4711.pdf (column E \"@topvel\")",
                          "w12_verdeling.tsv: Error: source file does not exist: " + pdf +
                              "extra.pdf (column G \"@merge\")",
                          "w12_verdeling.tsv: Error: not written, as they would lack the pages "
                          "of missing or unreadable source files: STACK_4711_A5.pdf, "
                          "STACK_4720_A5.pdf"));
  EXPECT_THAT(verdeling.messages, Not(Contains(HasSubstr("has no pages"))));

  // The complete stack is made in full; the run keeps the others' paths.
  EXPECT_THAT(fileNames(verdeling), ElementsAre("STACK_4730_A5.pdf"));
  EXPECT_EQ(mergedPages(*verdeling.documents()[0]), 4);
  // weakly_canonical, because the folder need not exist yet: canonical would throw on a missing
  // path.
  const std::string stacks = fs::weakly_canonical(project.root() / "lists/stacks").string();
  EXPECT_THAT(project.runOutputs.leftOut(),
              ElementsAre(stacks + "/STACK_4711_A5.pdf", stacks + "/STACK_4720_A5.pdf"));
  // The pick lists still follow the distribution.
  for (const char* number : {"4711", "4720", "4730"}) {
    ASSERT_NE(shop(project.vergaren, number), nullptr) << number;
    EXPECT_TRUE(shop(project.vergaren, number)->hasInfo()) << number;
  }
}

// A print master of a missing print file is not written, nor is the
// overview that would show its first page; the other print masters are.
TEST(Verdeling, AnOffsetListLeavesOutWhatLacksAMissingPrintFile) {
  for (const std::string sides : {"EZ", "DZBL"}) {
    SCOPED_TRACE(sides);
    FakeProject project;
    project.source("folder_A4.pdf");
    const auto list = project.writeList(
        "lists/w12_verdeling.tsv", {{"", "", "", "@path+drukken", "pdf", "pdf"},
                                    {"@vokId", "@vokLink", "@vokDescription",
                                     "@file+" + sides + "+offset", "folder_A4.pdf", "weg_A4.pdf"},
                                    {"4711", "L1", "Shop A", "r1", "100", "50"},
                                    {"4720", "L2", "Shop B", "r2", "250", "0"}});
    Verdeling& verdeling = project.read(list);

    // The shops take 100 + 250 of folder_A4.pdf, hence 350 in the print master's name, and 50 + 0
    // of the missing weg_A4.pdf.
    EXPECT_THAT(fileNames(verdeling), ElementsAre("DRUKKEN_folder_A4 - 350 x drukken.pdf"));
    EXPECT_TRUE(verdeling.extraDocuments().empty());
    EXPECT_THAT(verdeling.messages,
                Contains("w12_verdeling.tsv: Error: not written, as they would lack the pages of "
                         "missing or unreadable source files: DRUKKEN_weg_A4 - 50 x drukken.pdf, "
                         "overzicht_drukken.pdf"));
    // The record holds the print master and the overview, with the overview second, as in the
    // message.
    ASSERT_EQ(project.runOutputs.leftOut().size(), 2u);
    EXPECT_TRUE(project.runOutputs.leftOut()[1].ends_with("/vergaren/overzicht_drukken.pdf"));
    // The gathering still follows the distribution.
    ASSERT_NE(shop(project.vergaren, "4711"), nullptr);
    // One entry per print file of which the shop takes copies, here 100 and 50. The missing file
    // is among them.
    ASSERT_EQ(shop(project.vergaren, "4711")->info().size(), 2u);
    EXPECT_THAT(shop(project.vergaren, "4711")->info()[1].toString(), HasSubstr("weg_A4.pdf"));
  }
}

// In Dutch the notices keep the English marker by which the job tells its
// error lines from its warnings.
TEST(Verdeling, DutchNoticesKeepTheirErrorMarker) {
  FakeProject project("orders/2024/Generic/week12/project", "nl_NL");
  const auto list =
      project.writeList("lists/w12_verdeling.tsv",
                        {{"@path+stacks", "pdf"}, {"@file+EZ", "weg.pdf"}, {"STACK_1.pdf", "1"}});
  Verdeling& verdeling = project.read(list);
  // Column B is index 1. The reason and the word for the column are translated, but the word Error
  // and the list's name in front stay.
  EXPECT_THAT(verdeling.messages,
              Contains("w12_verdeling.tsv: Error: bronbestand bestaat niet: " +
                       (project.root() / "lists/pdf/weg.pdf").string() + " (kolom B \"weg.pdf\")"));
  EXPECT_THAT(verdeling.messages,
              Contains("w12_verdeling.tsv: Error: niet geschreven, want er zouden pagina's van "
                       "ontbrekende of onleesbare bronbestanden aan ontbreken: STACK_1.pdf"));
}

TEST(Verdeling, EarlierOutputsAreRemovedOnlyInsideTheProject) {
  TestFolder outside("elsewhere");
  struct Case {
    std::string pathAnnotation;
    fs::path outputFolder;  // relative to the list's folder unless absolute
    bool inside;
    bool dryRun;
  };
  // The plain @path means the list's own folder. The last case goes up six levels, through lists,
  // project, week12, Generic, 2024 and orders, and so ends outside the project; a folder given
  // with an absolute path can do the same.
  const std::vector<Case> cases = {
      {"@path+stacks", "stacks", true, false},
      {"@path", ".", true, false},
      {"@path+stacks", "stacks", true, true},
      {"@path+" + outside.path().string(), outside.path(), false, false},
      {"@path+../../../../../../x", "../../../../../../x", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pathAnnotation + (c.dryRun ? " (dry run)" : ""));
    FakeProject project;
    project.job.parameters.dryRunPicklists = c.dryRun;
    project.source("flyer.pdf");
    const auto list = project.writeList(
        "lists/w12_verdeling.tsv",
        {{c.pathAnnotation, "pdf"}, {"@file+EZ", "flyer.pdf"}, {"STACK_1.pdf", "1"}});
    // Joining with an absolute path replaces the left side, so the outside folder is taken as it
    // stands; lexically_normal then drops the . and .. parts.
    const fs::path folder = (project.root() / "lists" / c.outputFolder).lexically_normal();
    fs::create_directories(folder);
    // The stream is a temporary and closes at the end of this statement, so the file is on disk
    // before the list is read.
    std::ofstream(folder / "STACK_old.pdf") << "earlier run";

    Verdeling& verdeling = project.read(list);
    // The old stack survives in two situations: its folder lies outside the project, or the run is
    // dry.
    EXPECT_EQ(fs::exists(folder / "STACK_old.pdf"), !c.inside || c.dryRun);
    const std::string error = "w12_verdeling.tsv: Error: output folder " +
                              fs::weakly_canonical(folder).string() +
                              " lies outside the project folder " + project.root().string() +
                              "; earlier stacks there are not removed";
    if (c.inside) {
      EXPECT_THAT(verdeling.messages, Not(Contains(HasSubstr("outside the project"))));
    } else {
      EXPECT_THAT(verdeling.messages, Contains(error));
    }
    // An outside folder is not part of the project, so the planted file is removed here; where the
    // read has already removed it, this call does nothing.
    fs::remove(folder / "STACK_old.pdf");
  }
}

TEST(Verdeling, ProblemsOfRowsNameTheListTheRowAndWhatIsWrong) {
  // Two rows with one stack name: the later row gets no stack.
  {
    FakeProject project;
    project.source("flyer.pdf");
    const auto list = project.writeList("lists/w12_verdeling.tsv",
                                        {{"", "", "@path+stacks", "pdf"},
                                         {"@vokId", "@vokDescription", "@file+EZ", "flyer.pdf"},
                                         {"4711", "A", "STACK_1.pdf", "1"},
                                         {"4720", "B", "STACK_1.pdf", "2"}});
    Verdeling& verdeling = project.read(list);
    // Rows are counted from 0 in the notices: 0 holds folders and 1 headers, so shop 4711 is row 2
    // and 4720 row 3.
    EXPECT_THAT(verdeling.messages,
                Contains("w12_verdeling.tsv: Error: row 3 (shop 4720): stack name STACK_1.pdf is "
                         "also used by row 2; this row gets no stack"));
    EXPECT_THAT(subjects(verdeling), ElementsAre("4711"));
  }
  // An offset list without shop numbers: the print master is still made.
  {
    FakeProject project;
    project.source("folder_A4.pdf");
    const auto list =
        project.writeList("lists/w12_verdeling.tsv", {{"@path+drukken", "pdf"},
                                                      {"@file+EZ+offset", "folder_A4.pdf"},
                                                      {"r1", "0"},
                                                      {"r2", "100"},
                                                      {"r3", "250"}});
    Verdeling& verdeling = project.read(list);
    // Row 3 is r2, the first row with copies; r1 has 0 and loses nothing by the missing shop
    // number. The total is still 0 + 100 + 250 = 350.
    EXPECT_THAT(verdeling.messages,
                Contains("w12_verdeling.tsv: Error: row 3, column B \"folder_A4.pdf\": the list "
                         "has no @vokId column, so the copies reach no shop's gathering"));
    EXPECT_THAT(fileNames(verdeling), ElementsAre("DRUKKEN_folder_A4 - 350 x drukken.pdf"));
  }
  // Without shop numbers the stacks of a customer with packages keep their
  // names, even when the pick lists lead with the general package's shop "".
  {
    FakeProject project("orders/Tovik/week12/project");
    project.source("flyer.pdf");
    const auto list = project.writeList("lists/w12_verdeling.tsv", {{"@path+stacks", "pdf"},
                                                                    {"@file+EZ", "flyer.pdf"},
                                                                    {"STACK_a.pdf", "1"},
                                                                    {"STACK_b.pdf", "2"}});
    Verdeling& verdeling = project.read(list);
    EXPECT_THAT(verdeling.messages,
                Contains("w12_verdeling.tsv: Warning: the list has no @vokId column, so its "
                         "stacks are not numbered in pick-list order"));
    // The shop "" in the order must not be matched with stacks that have no shop number.
    ASSERT_NO_THROW(verdeling.changeFileSorting(std::vector<std::string>{"", "4711"}));
    EXPECT_THAT(fileNames(verdeling), ElementsAre("STACK_a.pdf", "STACK_b.pdf"));
  }
  // A shop owning two stacks cannot be put in pick-list order.
  {
    FakeProject project("orders/Tovik/week12/project");
    project.source("flyer.pdf");
    const auto list = project.writeList("lists/w12_verdeling.tsv",
                                        {{"", "", "@path+stacks", "pdf"},
                                         {"@vokId", "@vokDescription", "@file+EZ", "flyer.pdf"},
                                         {"4711", "A", "STACK_a.pdf", "1"},
                                         {"4711", "A", "STACK_b.pdf", "2"},
                                         {"4720", "B", "STACK_c.pdf", "3"}});
    Verdeling& verdeling = project.read(list);
    try {
      verdeling.changeFileSorting(std::vector<std::string>{"4720", "4711"});
      // FAIL returns from the test, so a call that succeeds is not passed over quietly. The
      // expected text names both rows of the shop, which is what a user needs to correct the list.
      FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()),
                "w12_verdeling.tsv: Error: shop 4711 owns more than one stack (row 2 "
                "STACK_a.pdf, row 3 STACK_b.pdf); the stacks cannot be numbered in pick-list "
                "order");
    }
  }
}

// Shops A and C share a distribution, but the general package's top sheet
// has nothing to take its size from: every shop keeps its own stack.
TEST(Verdeling, AGeneralPackageWithoutAMeasurableTopSheetIsLeftOut) {
  struct Case {
    std::string name;
    Rows rows;
    std::string warning;
  };
  const std::vector<std::string> path = {"", "", "@path+stacks", "pdf", "pdf"};
  const std::vector<std::string> header = {"@vokId", "@vokDescription", "@file+EZ+digitaal",
                                           "@topvel", "flyer.pdf"};
  const std::string none = "; no Algemeen pakket is made";
  // The size would be taken from the first data row, row 2, even when a later row has a usable top
  // sheet: in the second and third case top_b.pdf exists and does not help.
  const std::vector<Case> cases = {
      {"no @topvel column",
       {{"", "", "@path+stacks", "pdf"},
        {"@vokId", "@vokDescription", "@file+EZ+digitaal", "flyer.pdf"},
        {"4711", "A", "STACK_4711.pdf", "2"},
        {"4720", "B", "STACK_4720.pdf", "1"},
        {"4730", "C", "STACK_4730.pdf", "2"}},
       "w12_verdeling.tsv: Warning: shops share a distribution, but the list has no @topvel "
       "column" +
           none},
      {"first row names no top sheet",
       {path,
        header,
        {"4711", "A", "STACK_4711.pdf", "", "2"},
        {"4720", "B", "STACK_4720.pdf", "top_b.pdf", "1"},
        {"4730", "C", "STACK_4730.pdf", "top_c.pdf", "2"}},
       "w12_verdeling.tsv: Warning: row 2 names no usable top sheet (\"\") for the size of the "
       "Algemeen pakket's top sheet" +
           none},
      {"first row names a missing top sheet",
       {path,
        header,
        {"4711", "A", "STACK_4711.pdf", "top_gone.pdf", "2"},
        {"4720", "B", "STACK_4720.pdf", "top_b.pdf", "1"},
        {"4730", "C", "STACK_4730.pdf", "top_c.pdf", "2"}},
       "w12_verdeling.tsv: Warning: row 2 names no usable top sheet (\"top_gone.pdf\") for the "
       "size of the Algemeen pakket's top sheet" +
           none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeProject project;
    // top_gone.pdf is not written, which makes it the missing top sheet of the third case.
    for (const char* name : {"flyer.pdf", "top_b.pdf", "top_c.pdf"}) project.source(name);
    const auto list = project.writeList("lists/w12_verdeling.tsv", c.rows);
    Verdeling& verdeling = project.read(list);
    EXPECT_THAT(verdeling.messages, Contains(c.warning));
    // Shop 4711 is not checked: in the third case its own top sheet is missing, so its stack
    // cannot be made in full.
    EXPECT_THAT(subjects(verdeling), Contains("4730"));
    EXPECT_THAT(subjects(verdeling), Contains("4720"));
    // No trace of a general package may remain: neither an _optimized list in vergaren nor a shop
    // with the name "".
    EXPECT_FALSE(fs::exists(project.root() / "vergaren/w12_verdeling_optimized.tsv"));
    EXPECT_EQ(shop(project.vergaren, ""), nullptr);
  }
}

TEST(Verdeling, StacksOfCustomersWithPackagesAreNumberedInPickListOrder) {
  struct Case {
    std::string project;
    std::vector<std::string> order;
    std::vector<std::string> names;
  };
  // In the first case the names part after STACK_47, so the number goes there: shop 4730 is the
  // first in the order with a stack and becomes STACK_47 + 01_ + 30_A5.pdf. Shop 9999 owns no
  // stack and uses up no number; 4720 is not in the order and follows last, as 03. The empty order
  // of the second case and the customer without packages in the third leave the names alone.
  const std::vector<Case> cases = {
      {"orders/Tovik/week12/project",
       {"9999", "4730", "4711"},
       {"STACK_4701_30_A5.pdf", "STACK_4702_11_A5.pdf", "STACK_4703_20_A5.pdf"}},
      {"orders/Bramwick/week12/project",
       {},
       {"STACK_4711_A5.pdf", "STACK_4720_A5.pdf", "STACK_4730_A5.pdf"}},
      {"orders/Generic/week12/project",
       {"4730", "4711"},
       {"STACK_4711_A5.pdf", "STACK_4720_A5.pdf", "STACK_4730_A5.pdf"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.project);
    FakeProject project(c.project);
    project.source("flyer.pdf");
    const auto list = project.writeList("lists/w12_verdeling.tsv",
                                        {{"", "", "@path+stacks", "pdf"},
                                         {"@vokId", "@vokDescription", "@file+EZ", "flyer.pdf"},
                                         {"4711", "A", "STACK_4711_A5.pdf", "1"},
                                         {"4720", "B", "STACK_4720_A5.pdf", "2"},
                                         {"4730", "C", "STACK_4730_A5.pdf", "3"}});
    Verdeling& verdeling = project.read(list);
    // Taken before the renaming, from the stack that is first in row order, to find it again
    // afterwards under its new name.
    const std::string intermediate = verdeling.documents()[0]->intermediate;
    std::vector<Filiaal> shops;
    for (const auto& name : c.order) {
      shops.push_back(Filiaal::fromProjectRoot(project.root(), "", "", name));
    }
    verdeling.changeFileSorting(shops);
    EXPECT_EQ(fileNames(verdeling), c.names);
    // Numbering changes the file name and not the folder.
    for (const auto& document : verdeling.documents()) {
      EXPECT_EQ(fs::path(document->filename).parent_path(), project.root() / "lists/stacks");
    }
    // The renamed stack keeps its intermediate file.
    int kept = 0;
    for (const auto& document : verdeling.documents())
      kept += document->intermediate == intermediate;
    EXPECT_EQ(kept, 1);
  }
}

TEST(Verdeling, NumberingNeverCutsACharacterInTwo) {
  // The names part at an accented letter, or within a pair of UTF-16 units:
  // the number goes before the whole character.
  struct Case {
    std::string first, second;
    std::vector<std::string> names;
  };
  // In UTF-8 the letters U+00E9 and U+00E8 are C3 A9 and C3 A8, and in UTF-16 U+1F600 and U+1F601
  // share the unit D83D. A prefix compared by bytes or units would end inside the character; here
  // it ends at STACK_caf and STACK_, and shop 4720, first in the order, gets 01.
  const std::vector<Case> cases = {
      {"STACK_caf\u00e9_A5.pdf",
       "STACK_caf\u00e8_A5.pdf",
       {"STACK_caf01_\u00e8_A5.pdf", "STACK_caf02_\u00e9_A5.pdf"}},
      {"STACK_\U0001F600.pdf",
       "STACK_\U0001F601.pdf",
       {"STACK_01_\U0001F601.pdf", "STACK_02_\U0001F600.pdf"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first);
    FakeProject project("orders/Tovik/week12/project");
    project.source("flyer.pdf");
    const auto list = project.writeList("lists/w12_verdeling.tsv",
                                        {{"", "", "@path+stacks", "pdf"},
                                         {"@vokId", "@vokDescription", "@file+EZ", "flyer.pdf"},
                                         {"4711", "A", c.first, "1"},
                                         {"4720", "B", c.second, "2"}});
    Verdeling& verdeling = project.read(list);
    verdeling.changeFileSorting(std::vector<std::string>{"4720", "4711"});
    EXPECT_EQ(fileNames(verdeling), c.names);
  }
}

TEST(Verdeling, AListOfOneColumnIsReportedAndProcessed) {
  FakeProject project;
  const auto list = project.writeList("lists/w12_verdeling.tsv",
                                      {{"@path+stacks"}, {"@file+EZ"}, {"STACK_1.pdf"}});
  // The notice starts with the sheet's name, not the list's. Reading goes on after it, and with no
  // source column the one stack has no content.
  Verdeling& verdeling = project.read(list);
  EXPECT_THAT(verdeling.messages, Contains("Sheet1: Error: the list has fewer than two columns, "
                                           "so its rows cannot be checked"));
  EXPECT_TRUE(verdeling.documents().empty());
}

TEST(Verdeling, AListWithAPathRowButNoHeaderRowIsReportedAndProcessed) {
  FakeProject project;
  const auto list = project.writeList("lists/w12_verdeling.tsv", {{"", "@path+stacks", "pdf"}});
  // With row 1 missing there are no file names to read; the list is reported and gives no
  // documents instead of an exception.
  Verdeling& verdeling = project.read(list);
  EXPECT_THAT(verdeling.messages,
              Contains("Sheet1: Error: the list ends before its header row, so it names no "
                       "print files"));
  EXPECT_TRUE(verdeling.documents().empty());
}

}  // namespace
