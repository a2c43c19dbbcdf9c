/*
 * Checks the form that finds distribution lists below a project root, orders, tags and labels
 * them, keeps a selection, stores settings as JSON and turns the result into worker parameters.
 * The tests build real folders with TestFolder, hand them to the form through setProjectRoot or
 * fromJson and read the outcome back through its getters. Selection works on the shared pointers
 * that files() returns, so tests fetch those after the root is set. Folder names matter too: the
 * customer follows from the path, and the settings file is named after the root folder.
 */
#include "pellmoor/my_form_parameters_provider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../test_folder.h"
#include "pkg_core/file_extension.h"
#include "pkg_simple_runner/simple_runner_text.h"

namespace fs = std::filesystem;

namespace {

// A distribution list whose file column names the production behind "+".
std::string listText(const std::string& production) {
  // The three leading tabs put @path+out in the fourth column, right above the @file cell of the
  // next row. With "offset" that cell reads @file+DZ+offset, and the last row has STACK_3101.pdf
  // below it.
  return "\t\t\t@path+out\tpdf\n"
         "@vokId\t@vokLink\t@vokDescription\t@file+DZ+" +
         production + "\tfolder_A5_148x210.pdf\n" + "3101\tx\tShop\tSTACK_3101.pdf\t2\n";
}

// Keeps the order of the files but drops their folders, so a comparison with expected names checks
// the sorting as well.
std::vector<std::string> names(const std::vector<MyFormParametersProvider::FilePtr>& files) {
  std::vector<std::string> result;
  for (const auto& file : files) result.push_back(FileExtension::getName(*file));
  return result;
}

// Makes a new object on each call. Two calls with one path therefore give different pointers,
// which the test on choosing the same folder again depends on.
std::shared_ptr<const Directory> folderOf(const fs::path& path) {
  return std::make_shared<const Directory>(path.string());
}

// Counts only what arrives while change() runs. The listener holds a reference to the local count,
// so it has to be removed before the function returns.
int countNotifications(MyFormParametersProvider& form, const std::function<void()>& change) {
  int count = 0;
  const auto id = form.addListener([&] { ++count; });
  change();
  form.removeListener(id);
  return count;
}

TEST(MyFormParametersProvider, listsOnlyVisibleTsvListsEndingInVerdeling) {
  TestFolder project("Tovik/week 12");
  for (const std::string name :
       {"a_A5_148x210_digitaal_verdeling.tsv", "b_A4_210x297_digitaal_verdeling.TSV",
        "c_digitaal_Verdeling.tsv", "d_digitaal_verdeling.csv", "e_digitaal_verdeling2.tsv",
        ".hidden/f_digitaal_verdeling.tsv", "__MACOSX/g_digitaal_verdeling.tsv",
        "sub/h_offset_verdeling.tsv"}) {
    project.write(name, listText("digitaal"));
  }
  fs::create_directories(project.file("i_digitaal_verdeling.tsv").string() + ".d");
  // The link points to a list that is found anyway; the expected names show that it does not
  // appear a second time.
  fs::create_symlink(project.file("a_A5_148x210_digitaal_verdeling.tsv"),
                     project.file("link_digitaal_verdeling.tsv"));

  MyFormParametersProvider form(std::nullopt);
  form.setProjectRoot(folderOf(project.path()));

  // The extension may be in capitals, as in b, but the word before it may not, as the missing c
  // shows. Within digitaal the A5 list precedes the A4 one, and the offset list comes last
  // although it lies in a subfolder.
  EXPECT_EQ(names(form.files()), (std::vector<std::string>{"a_A5_148x210_digitaal_verdeling.tsv",
                                                           "b_A4_210x297_digitaal_verdeling.TSV",
                                                           "h_offset_verdeling.tsv"}));
  EXPECT_EQ(form.getCustomer(), Customer::Tovik);
  // The path is built from the root folder's own name, "week 12", and lies directly in that
  // folder.
  EXPECT_EQ(form.file()->path(), (project.path() / "stacks week 12.md").string());
}

// The hidden part, .cache, is above the root and not below it, so the path of the root itself
// counts as well.
TEST(MyFormParametersProvider, listsNothingBelowAHiddenRoot) {
  TestFolder project(".cache/project");
  project.write("a_digitaal_verdeling.tsv", listText("digitaal"));
  MyFormParametersProvider form(std::nullopt);
  form.setProjectRoot(folderOf(project.path()));
  EXPECT_TRUE(form.files().empty());
  EXPECT_EQ(form.getCustomer(), Customer::Generic);
}

// Production decides first: digitaal, grootformaat, offset, then names without one. Next comes the
// surface: 148 x 210 = 31080 is smaller than 210 x 297 = 62370, so A5 precedes A4. A size with
// spaces, "10 x 10", is read too and gives 100.
TEST(MyFormParametersProvider, comparesByProductionSurfaceWidthAndRestOfName) {
  struct Case {
    const char* first;
    const char* second;
  };
  // Each first name sorts before its second.
  const std::vector<Case> cases = {
      {"A5_148x210_digitaal_verdeling.tsv", "A4_210x297_digitaal_verdeling.tsv"},
      {"A3_297x420_digitaal_verdeling.tsv", "A5_148x210_offset_verdeling.tsv"},
      {"x_grootformaat_verdeling.tsv", "x_offset_verdeling.tsv"},
      {"x_offset_verdeling.tsv", "x_verdeling.tsv"},
      {"band_100x400_digitaal_verdeling.tsv", "band_400x100_digitaal_verdeling.tsv"},
      {"z_148x210_a_digitaal_verdeling.tsv", "a_148x210_b_digitaal_verdeling.tsv"},
      {"alpha_digitaal_verdeling.tsv", "beta_digitaal_verdeling.tsv"},
      {"b_10 x 10_digitaal_verdeling.tsv", "a_148x210_digitaal_verdeling.tsv"},
  };
  // The two band lists both measure 40000, so width 100 goes before 400. With equal sizes the text
  // after the size outranks the text before it: "a" against "b" decides, not the leading z and a.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " < " + c.second);
    EXPECT_LT(MyFormParametersProvider::compareFiles(File(c.first), File(c.second)), 0);
    // The swapped call must give the opposite sign, since sorting needs a comparison that is
    // consistent in both directions.
    EXPECT_GT(MyFormParametersProvider::compareFiles(File(c.second), File(c.first)), 0);
  }
  // Folders play no part: lists with one name in two folders compare equal, so this comparison
  // alone does not settle their order.
  EXPECT_EQ(MyFormParametersProvider::compareFiles(File("/a/x_verdeling.tsv"),
                                                   File("/b/x_verdeling.tsv")),
            0);
}

TEST(MyFormParametersProvider, tagsNameFolderAndListAndStayUniqueForTwins) {
  TestFolder project;
  project.write("week 12/folder_A5_verdeling.tsv", listText("digitaal"));
  project.write("a/week 13/folder_A5_verdeling.tsv", listText("digitaal"));
  project.write("b/week 13/folder_A5_verdeling.tsv", listText("offset"));
  MyFormParametersProvider form(std::nullopt);
  form.setProjectRoot(folderOf(project.path()));
  ASSERT_EQ(form.files().size(), 3u);

  // The base tag is the parent folder, a slash and the name without _verdeling.tsv, with each
  // underscore turned into a comma and a space.
  EXPECT_EQ(MyFormParametersProvider::baseTag(File("/x/week 12/folder_A5_verdeling.tsv")),
            "week 12/folder, A5");
  std::vector<std::string> tags;
  for (const auto& file : form.files()) tags.push_back(form.getTagFromFile(*file));
  // The two lists in a "week 13" folder share a base tag, so a further parent folder, a or b, is
  // put in front to tell them apart. The list in "week 12" has no twin and keeps its base tag.
  EXPECT_EQ(tags, (std::vector<std::string>{"a/week 13/folder, A5", "b/week 13/folder, A5",
                                            "week 12/folder, A5"}));

  // Each twin's tile acts on its own list.
  for (const auto& file : form.files()) {
    // A tile's text is a label, a line break and the tag; the lookup has to find the tag behind
    // the label.
    const std::string tile = "label\n" + form.getTagFromFile(*file);
    EXPECT_EQ(form.getFileFromTag(tile), file);
  }
  form.doToggleSelected(form.getFileFromTag("x\nb/week 13/folder, A5"));
  ASSERT_EQ(form.selected().size(), 1u);
  EXPECT_EQ(form.selected()[0]->path(), project.file("b/week 13/folder_A5_verdeling.tsv").string());
  // This is the base tag of both twins and the full tag of neither, so the lookup throws instead
  // of picking one of them.
  EXPECT_THROW(form.getFileFromTag("x\nweek 13/folder, A5"), std::invalid_argument);
}

TEST(MyFormParametersProvider, selectionFollowsListOrderAndAlwaysNotifies) {
  TestFolder project;
  project.write("a_A4_210x297_digitaal_verdeling.tsv", listText("digitaal"));
  project.write("b_A5_148x210_digitaal_verdeling.tsv", listText("digitaal"));
  project.write("c_offset_verdeling.tsv", listText("offset"));
  MyFormParametersProvider form(std::nullopt);
  form.setProjectRoot(folderOf(project.path()));
  const auto files = form.files();  // b (A5), a (A4), c (offset)
  ASSERT_EQ(names(files)[0], "b_A5_148x210_digitaal_verdeling.tsv");

  EXPECT_EQ(countNotifications(form, [&] { form.doSelect(files[2]); }), 1);
  EXPECT_EQ(countNotifications(form, [&] { form.doSelect(files[0]); }), 1);
  // Selecting a list that is already selected changes nothing but still notifies, and the list
  // does not end up in the selection twice.
  EXPECT_EQ(countNotifications(form, [&] { form.doSelect(files[0]); }), 1);
  // The offset list was selected first, yet it comes second here: the selection is given in the
  // order of files(), not in the order of the clicks.
  EXPECT_EQ(form.selected(), (std::vector{files[0], files[2]}));

  // Lists 0 and 2 were selected and drop out, while list 1 comes in.
  for (const auto& file : files) form.doToggleSelected(file);  // invert
  EXPECT_EQ(form.selected(), (std::vector{files[1]}));
  // List 0 is no longer selected at this point, so this shows that an unselect without effect
  // notifies as well.
  EXPECT_EQ(countNotifications(form, [&] { form.doUnselect(files[0]); }), 1);
  EXPECT_EQ(form.selected(), (std::vector{files[1]}));

  // A file object made anew is not the listed one.
  EXPECT_FALSE(form.isSelected(std::make_shared<const File>(*files[1])));
}

TEST(MyFormParametersProvider, validWithSettingsFileRootListsAndSelection) {
  TestFolder empty;
  MyFormParametersProvider form(std::nullopt);
  EXPECT_FALSE(form.doValidate());
  form.setProjectRoot(folderOf(empty.path()));
  EXPECT_FALSE(form.doValidate());  // no lists

  TestFolder project;
  project.write("a_digitaal_verdeling.tsv", listText("digitaal"));
  form.setProjectRoot(folderOf(project.path()));
  EXPECT_FALSE(form.doValidate());  // none selected
  form.doSelect(form.files()[0]);
  EXPECT_TRUE(form.doValidate());
}

TEST(MyFormParametersProvider, settingsRoundTripKeepsKeysFilesAndCurrentCustomersLabels) {
  TestFolder project("Bramwick/week07");
  project.write("a_digitaal_verdeling.tsv", listText("digitaal"));
  project.write("b_offset_verdeling.tsv", listText("offset"));
  const std::string home = "/home/anna/";
  {
    MyFormParametersProvider form("anna");
    form.setProjectRoot(folderOf(project.path()));
    form.doSelect(form.files()[1]);
    form.setBramwickExtraBonItemsFile(std::make_shared<const File>(home + "x/items.ods"));
    form.setLabelLookupTableEntry(form.files()[0], "digitaal", "Folder");
    form.setDryRunPicklist(true);
    const auto json = form.toJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) keys.push_back(key);
    // An ordered_json yields its keys in the order of insertion, so this fixes the order in the
    // file too. The dry run has no key, which is why it cannot carry over to the next form.
    EXPECT_EQ(keys, (std::vector<std::string>{"file", "projectRoot", "selected",
                                              "tovikWinkelExemplaren", "tovikExtraBonItems",
                                              "bramwickExtraBonItems", "labelLookup"}));
    // The selection is stored as tags and not as paths. The second list is b, because digitaal
    // sorts before offset.
    EXPECT_EQ(json["selected"], nlohmann::ordered_json::array({"week07/b, offset"}));
    EXPECT_TRUE(json["tovikWinkelExemplaren"].is_null());
    ASSERT_EQ(json["labelLookup"].size(), 1u);
    EXPECT_EQ(json["labelLookup"]["Bramwick"]["digitaal"], "Folder");
    form.doWriteToGuiJson();
  }
  const std::string stored = readText(project.file("stacks week07.gui"));
  // The operator's name inside a home path is replaced by a placeholder when stored. Reading fills
  // in the name of the form that reads, so the same file leads to that operator's own home folder
  // below.
  EXPECT_NE(stored.find("/home/<username>/x/items.ods"), std::string::npos);

  // Another operator reads it: the spreadsheet and labels are in effect, the
  // selection is not, the dry run is off.
  MyFormParametersProvider form("bob");
  form.setProjectRoot(folderOf(project.path()));
  EXPECT_TRUE(form.selected().empty());
  EXPECT_FALSE(form.dryRunPicklists());
  ASSERT_TRUE(form.bramwickExtraBonItemsFile());
  EXPECT_EQ(form.bramwickExtraBonItemsFile()->path(), "/home/bob/x/items.ods");
  EXPECT_EQ(form.getLabelFromFile(form.files()[0]), "Folder");
}

TEST(MyFormParametersProvider, readingTheSettingsOrdersListsLikeListingAndSelectsByTag) {
  TestFolder project;
  // By path "a..." comes first; by the list order the A5 list does.
  project.write("a_A4_210x297_digitaal_verdeling.tsv", listText("digitaal"));
  project.write("z_A5_148x210_digitaal_verdeling.tsv", listText("digitaal"));
  nlohmann::ordered_json settings = {
      {"file", nullptr},
      {"projectRoot", project.path().string()},
      {"selected", {fs::path(project.path()).filename().string() + "/a, A4, 210x297, digitaal"}}};
  MyFormParametersProvider form(std::nullopt);
  // No setProjectRoot is needed here: the root comes from the projectRoot key, and the lists are
  // searched below it. Unlike choosing a root, this way of reading does restore the selection.
  form.fromJson(settings);
  EXPECT_EQ(names(form.files()), (std::vector<std::string>{"z_A5_148x210_digitaal_verdeling.tsv",
                                                           "a_A4_210x297_digitaal_verdeling.tsv"}));
  ASSERT_EQ(form.selected().size(), 1u);
  // The tag names the A4 list, which sorts second. The selected pointer must be the listed object
  // itself, as selection goes by identity.
  EXPECT_EQ(form.selected()[0], form.files()[1]);
}

// Choosing a root whose settings file cannot be read: the form stays on the
// root it had, with its lists, selection and settings file, and writes only there.
TEST(MyFormParametersProvider, aSettingsFileThatFailsToReadLeavesTheFormAsItWas) {
  TestFolder first("Tovik/week03");
  first.write("a_digitaal_verdeling.tsv", listText("digitaal"));
  TestFolder second("Bramwick/week07");
  second.write("b_offset_verdeling.tsv", listText("offset"));
  const TestFolder elsewhere;
  // A settings path in a third folder. If a failed read left it behind in the form, a later write
  // would land there, which the check for an empty folder would reveal.
  const std::string foreign = (elsewhere.path() / "stacks x.md").string();
  // Dumping the path as JSON adds the quotes and escapes it needs inside the hand-written
  // settings.
  const std::string secondRoot = nlohmann::ordered_json(second.path().string()).dump();
  // The three texts fail at successive stages: the first is not valid JSON, the second has a
  // number as root, and the third is sound up to the labels, where a list stands in place of an
  // object.
  for (const std::string& settings : {
           std::string("[1, 2"),
           // The base takes the foreign file before the form's keys fail.
           "{\"file\": \"" + foreign + "\", \"projectRoot\": 5}",
           "{\"file\": \"" + foreign + "\", \"projectRoot\": " + secondRoot +
               ", \"labelLookup\": {\"Bramwick\": [\"x\"]}}",
       }) {
    SCOPED_TRACE(settings);
    const fs::path secondSettings = second.write("stacks week07.gui", settings);
    MyFormParametersProvider form(std::nullopt);
    // First a form without any root: after the failure it must still have none, and no settings
    // file or lists either.
    EXPECT_ANY_THROW(form.setProjectRoot(folderOf(second.path())));
    EXPECT_FALSE(form.file());
    EXPECT_FALSE(form.projectRoot());
    EXPECT_TRUE(form.files().empty());

    form.setProjectRoot(folderOf(first.path()));
    form.doSelect(form.files()[0]);
    form.setTovikExtraBonItemsFile(std::make_shared<const File>("/x/items.csv"));
    const auto file = form.file();
    const auto root = form.projectRoot();
    const auto files = form.files();
    // The form now has a root, a selection and a spreadsheet to lose. The failed choice must throw
    // before any listener is told, hence the count of 0.
    EXPECT_EQ(countNotifications(
                  form, [&] { EXPECT_ANY_THROW(form.setProjectRoot(folderOf(second.path()))); }),
              0);
    // These compare shared pointers, so the form has to keep the same objects and not merely equal
    // paths.
    EXPECT_EQ(form.file(), file);
    EXPECT_EQ(form.projectRoot(), root);
    EXPECT_EQ(form.files(), files);
    EXPECT_EQ(form.selected(), files);
    EXPECT_EQ(form.tovikExtraBonItemsFile()->path(), "/x/items.csv");
    EXPECT_EQ(form.getCustomer(), Customer::Tovik);

    form.doWriteToGuiJson();
    EXPECT_NE(readText(first.file("stacks week03.gui")).find("/x/items.csv"), std::string::npos);
    // The write went to the first root; the unreadable settings still hold exactly the text they
    // had.
    EXPECT_EQ(readText(secondSettings), settings);
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    // The first folder is shared by all rounds. Left in place, these settings would be read in the
    // next round when that root is chosen, and it would no longer start from a bare project.
    fs::remove(first.file("stacks week03.gui"));
  }
}

TEST(MyFormParametersProvider, choosingTheSameFolderAgainRereadsAndEmptiesSelection) {
  TestFolder project;
  project.write("a_digitaal_verdeling.tsv", listText("digitaal"));
  MyFormParametersProvider form(std::nullopt);
  const auto root = folderOf(project.path());
  form.setProjectRoot(root);
  form.doSelect(form.files()[0]);
  // Holding the old pointer keeps its object alive, so a newly made File cannot get the same
  // address and the inequality below is meaningful.
  const auto listed = form.files()[0];

  // The very same pointer counts as no change: nobody is notified and the selection stays. A new
  // object for the same path, as below, makes the form read the folder again.
  EXPECT_EQ(countNotifications(form, [&] { form.setProjectRoot(root); }), 0);
  EXPECT_EQ(form.selected().size(), 1u);
  form.setProjectRoot(folderOf(project.path()));
  EXPECT_TRUE(form.selected().empty());
  EXPECT_NE(form.files()[0], listed);
}

TEST(MyFormParametersProvider, unreadableListGetsAFallbackLabelInsteadOfFailing) {
  TestFolder project;
  project.write("a_digitaal_verdeling.tsv", listText("digitaal"));
  // Not a distribution list a reader makes sense of: bytes that are no text.
  project.write("broken_A5_offset_verdeling.tsv", std::string("\xff\xfe\x00\x01", 4));
  fs::create_directories(project.file("gone"));
  MyFormParametersProvider form(std::nullopt);
  form.setProjectRoot(folderOf(project.path()));
  ASSERT_EQ(form.files().size(), 2u);
  // The list is removed after the form has found it, so the form still holds the file object
  // although nothing is left on disk to read.
  fs::remove(project.file("broken_A5_offset_verdeling.tsv"));

  // The fallback is the file name without _verdeling.tsv.
  EXPECT_EQ(form.getLabelFromFile(form.files()[1]), "broken_A5_offset");
  EXPECT_FALSE(form.getLabelFromFile(form.files()[0]).empty());
}

TEST(MyFormParametersProvider, labelEntryForgetsOnlyThatListsCachedLabel) {
  TestFolder project;
  project.write("a_digitaal_verdeling.tsv", listText("digitaal"));
  project.write("b_digitaal_verdeling.tsv", listText("digitaal"));
  MyFormParametersProvider form(std::nullopt);
  form.setProjectRoot(folderOf(project.path()));
  const std::string before = form.getLabelFromFile(form.files()[1]);
  // Called for its effect alone: it gets this list's label cached, so that the new entry below has
  // something to replace.
  form.getLabelFromFile(form.files()[0]);
  form.setLabelLookupTableEntry(form.files()[0], "digitaal", "Nieuw");
  EXPECT_EQ(form.getLabelFromFile(form.files()[0]), "Nieuw");
  // Both lists have production digitaal, so the entry could apply to this one as well; its label
  // stays because it was cached before.
  EXPECT_EQ(form.getLabelFromFile(form.files()[1]), before);
}

TEST(MyFormParametersProvider, workerParametersCarryTheFormInListOrder) {
  TestFolder project("Tovik/week03");
  project.write("a_A4_210x297_digitaal_verdeling.tsv", listText("digitaal"));
  project.write("b_A5_148x210_digitaal_verdeling.tsv", listText("digitaal"));
  project.write("c_offset_verdeling.tsv", listText("offset"));
  MyFormParametersProvider form(std::nullopt);
  ui_engine::ReceivePort<RunnerMessage> port;
  const WorkerParameters runner(port.sendPort(), std::make_shared<SimpleRunnerTextNl>());
  const auto text = std::make_shared<PellmoorTextNl>();
  // Without a root there is nothing to work on, and the callback throws instead of building
  // parameters.
  EXPECT_THROW(myWorkerParametersCallback(text, form, runner), std::logic_error);

  form.setProjectRoot(folderOf(project.path()));
  form.doSelect(form.files()[2]);
  form.doSelect(form.files()[0]);
  form.setDryRunPicklist(true);
  form.setTovikExtraBonItemsData({TovikExtraBonItemsData("000123", {{"x", "1"}}, {})});
  int notified = 0;
  // Added after the setters above, so the count covers the callback alone, which notifies once.
  form.addListener([&] { ++notified; });
  const auto parameters = myWorkerParametersCallback(text, form, runner);

  EXPECT_EQ(notified, 1);
  // Selected as c and then b, but handed over in list order, A5 before offset. What was not
  // selected goes along separately.
  EXPECT_EQ(parameters->selected,
            (std::vector<fs::path>{project.file("b_A5_148x210_digitaal_verdeling.tsv"),
                                   project.file("c_offset_verdeling.tsv")}));
  EXPECT_EQ(parameters->unselected,
            (std::vector<fs::path>{project.file("a_A4_210x297_digitaal_verdeling.tsv")}));
  EXPECT_EQ(parameters->customer, Customer::Tovik);
  EXPECT_TRUE(parameters->dryRunPicklists);
  EXPECT_EQ(parameters->tovikExtraBonItemsData.size(), 1u);
  EXPECT_TRUE(parameters->pellmoorText->isDutch());
  EXPECT_EQ(parameters->text, runner.text);
}

TEST(MyFormParametersProvider, workerParametersNameTheCustomersSpreadsheetsWithoutRows) {
  // Every spreadsheet is chosen; only the Tovik extra items gave rows.
  const struct {
    std::string customerFolder;
    std::vector<std::string> unused;
  } cases[] = {
      {"Tovik/week03", {"/in/winkelexemplaren.xlsx"}},
      {"Bramwick/week03", {"/in/bramwick.xlsx"}},
      {"Fietsplein/week03", {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.customerFolder);
    TestFolder project(test.customerFolder);
    project.write("a_digitaal_verdeling.tsv", listText("digitaal"));
    MyFormParametersProvider form(std::nullopt);
    form.setProjectRoot(folderOf(project.path()));
    form.doSelect(form.files()[0]);
    // These paths are only names to the form; the rows are set separately below, so a spreadsheet
    // can be chosen without having given any.
    form.setTovikWinkelExemplarenFile(std::make_shared<const File>("/in/winkelexemplaren.xlsx"));
    form.setTovikExtraBonItemsFile(std::make_shared<const File>("/in/extra.xlsx"));
    form.setBramwickExtraBonItemsFile(std::make_shared<const File>("/in/bramwick.xlsx"));
    form.setTovikExtraBonItemsData({TovikExtraBonItemsData("000123", {{"x", "1"}}, {})});
    ui_engine::ReceivePort<RunnerMessage> port;
    const WorkerParameters runner(port.sendPort(), std::make_shared<SimpleRunnerTextNl>());
    const auto parameters =
        myWorkerParametersCallback(std::make_shared<PellmoorTextNl>(), form, runner);
    // For Tovik the extra items have rows, so only the winkelexemplaren file is reported. The
    // Bramwick file is named for Bramwick alone, and Fietsplein reports none of the three.
    EXPECT_EQ(parameters->unusedSpreadsheets,
              std::vector<fs::path>(test.unused.begin(), test.unused.end()));
  }
}

}  // namespace
