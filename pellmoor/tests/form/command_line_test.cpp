/*
 * Exercises the path from raw arguments to a filled-in form: parseCommandLine turns the arguments
 * into options, and handleCommandLine, called through the local handle(), applies them to a form
 * and reports by exit code, two text streams and a list of notices. The tests tell three results
 * apart: exit code 2 with a message for a bad command line, 0 for help, and no exit code when the
 * program may go on. Problems with the root folder belong to the last group and show up as
 * notices. Tests that need settings or job files write them to a TestFolder first.
 */
#include "pellmoor/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "../test_folder.h"
#include "pellmoor/filiaal.h"
#include "pellmoor/my_form_parameters_provider.h"
#include "pkg_simple_runner/simple_runner_text.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
  std::optional<int> exitCode;
  std::string out;
  std::string err;
  std::vector<StartupNotice> notices;
};

// The form is passed by reference and keeps what the command line set, so a test can prepare it
// beforehand and examine it afterwards. The streams are local, so the texts of two calls never
// mix.
Outcome handle(const std::vector<std::string>& arguments, MyFormParametersProvider& form) {
  Outcome outcome;
  std::ostringstream out;
  std::ostringstream err;
  outcome.exitCode = handleCommandLine(arguments, form, out, err, outcome.notices);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

TEST(CommandLine, optionNamesAndUsage) {
  EXPECT_EQ(ArgumentsExtension::arg(Arguments::tovikWinkelExemplaren), "tovik-winkel-exemplaren");
  EXPECT_EQ(ArgumentsExtension::arg(Arguments::bramwickExtraBonItems), "bramwick-extra-bon-items");
  EXPECT_EQ(enumText(Arguments::root), "Arguments.root");
  EXPECT_EQ(usageText(),
            "-h, --help\n"
            "-r, --root                        Project root folder\n"
            "    --tovik-winkel-exemplaren     Tovik winkel exemplaren spreadsheet file\n"
            "    --tovik-extra-bon-items       Tovik extra bon items spreadsheet file\n"
            "    --bramwick-extra-bon-items    Bramwick extra bon items spreadsheet file");
}

// The last entry gives the root twice, once in each spelling: the later value wins and /old is
// lost.
TEST(CommandLine, spellingsOfOneOptionHaveTheSameEffect) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--root", "/p"},
                                             {"-r", "/p"},
                                             {"--root=/p"},
                                             {"-r/p"},
                                             {"--root", "/old", "-r", "/p"}}) {
    EXPECT_EQ(parseCommandLine(arguments).root, "/p");
  }
  EXPECT_TRUE(parseCommandLine({"-h"}).help);
  EXPECT_TRUE(parseCommandLine({"--help"}).help);
  const CommandLine none = parseCommandLine({});
  EXPECT_FALSE(none.help);
  EXPECT_FALSE(none.root || none.tovikWinkelExemplaren || none.tovikExtraBonItems ||
               none.bramwickExtraBonItems);
}

TEST(CommandLine, badCommandLinesGiveTheParsersMessageAndUsageWithExitCode2) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--verbose"}, "Could not find an option named \"verbose\"."},
      {{"--no-help"}, "Cannot negate option \"help\"."},
      {{"-x"}, "Could not find an option or flag \"-x\"."},
      {{"--root"}, "Missing argument for \"root\"."},
      {{"--help=yes"}, "Flag \"help\" does not take a value."},
      {{"-r", "/p", "--tovik-extra-bon-items"}, "Missing argument for \"tovik-extra-bon-items\"."},
      {{"/some/folder"}, "Unexpected argument \"/some/folder\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Each case has its own form. In the case that starts with -r /p the root is complete before
    // the later option fails, yet the form must have no root: a line that is bad further on has no
    // effect at all.
    MyFormParametersProvider form(std::nullopt);
    const Outcome outcome = handle(c.arguments, form);
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_EQ(outcome.err, c.message + "\n\n" + usageText() + "\n");
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(form.projectRoot());
  }
}

TEST(CommandLine, helpWritesOnlyTheUsageAndReadsNoSettings) {
  TestFolder project;
  project.write("stacks " + project.path().filename().string() + ".gui", "not json");
  MyFormParametersProvider form(std::nullopt);
  // Help wins over the options on both sides of it: neither the root before it nor the file after
  // it reaches the form.
  const Outcome outcome =
      handle({"-r", project.path().string(), "--help", "--tovik-extra-bon-items", "x.csv"}, form);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_EQ(outcome.out, usageText() + "\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_FALSE(form.projectRoot());
  EXPECT_FALSE(form.tovikExtraBonItemsFile());
}

TEST(CommandLine, spreadsheetOptionReplacesTheOneFromTheSettingsFile) {
  TestFolder project("Tovik/week03");
  {
    // This form writes two paths to the settings and is gone before the form under test exists, so
    // the second form can know the stored paths from the settings alone.
    MyFormParametersProvider earlier(std::nullopt);
    earlier.setProjectRoot(std::make_shared<const Directory>(project.path().string()));
    earlier.setTovikWinkelExemplarenFile(std::make_shared<const File>("/stored/copies.xlsx"));
    earlier.setTovikExtraBonItemsFile(std::make_shared<const File>("/stored/items.csv"));
    earlier.doWriteToGuiJson();
  }
  MyFormParametersProvider form(std::nullopt);
  // One default row plays the data of an earlier spreadsheet. It must be gone afterwards, because
  // it does not belong to new.xlsx.
  form.setTovikWinkelExemplarenData({TovikWinkelExemplarenData{}});
  const Outcome outcome = handle({"--root", project.path().string(), "--tovik-winkel-exemplaren",
                                  "new.xlsx", "--bramwick-extra-bon-items", "other.ods"},
                                 form);
  EXPECT_EQ(outcome.exitCode, std::nullopt);
  EXPECT_TRUE(outcome.notices.empty());
  ASSERT_TRUE(form.projectRoot());
  EXPECT_EQ(form.tovikWinkelExemplarenFile()->path(), "new.xlsx");
  EXPECT_TRUE(form.tovikWinkelExemplarenData().empty());
  // This option was not on the command line, so the stored path stays.
  EXPECT_EQ(form.tovikExtraBonItemsFile()->path(), "/stored/items.csv");
  // The other customer's spreadsheet is kept too.
  EXPECT_EQ(form.bramwickExtraBonItemsFile()->path(), "other.ods");
}

// A root given relative to the current folder: the job and its shops take
// their customer from the same absolute path.
TEST(CommandLine, relativeRootEntersAsAnAbsolutePath) {
  TestFolder project("Tovik/week03/actie");
  project.write("a_A5_148x210_digitaal_verdeling.tsv",
                "\t@path+stacks\tpdf\n@vokId\t@file\tx.pdf\n");
  const fs::path sibling = project.path().parent_path() / "andere";
  fs::create_directory(sibling);
  const fs::path before = fs::current_path();
  // Restores the current folder even when an ASSERT leaves the test early. Declared after project,
  // it is destroyed first, so the process has left the test folder by the time project is
  // destroyed.
  struct Back {
    fs::path folder;
    ~Back() { fs::current_path(folder); }
  } back{before};
  for (const auto& [current, root] :
       std::vector<std::pair<fs::path, std::string>>{{project.path(), "."},
                                                     {project.path().parent_path(), "actie/"},
                                                     {sibling, "../actie"}}) {
    SCOPED_TRACE(root);
    fs::current_path(current);
    MyFormParametersProvider form(std::nullopt);
    EXPECT_TRUE(handle({"--root", root}, form).notices.empty());
    ASSERT_TRUE(form.projectRoot());
    // The current folder changes back before the root is used. A root still kept as "." or
    // "../actie" would now point to another folder, and the checks below would fail.
    fs::current_path(before);

    ui_engine::ReceivePort<RunnerMessage> port;
    const WorkerParameters runner(port.sendPort(), std::make_shared<SimpleRunnerTextNl>());
    const auto parameters =
        myWorkerParametersCallback(std::make_shared<PellmoorTextNl>(), form, runner);
    // Paths with and without a trailing slash compare unequal, so this also requires that the
    // slash of "actie/" is gone.
    EXPECT_EQ(parameters->projectRoot, project.path());
    EXPECT_EQ(parameters->customer, Customer::Tovik);
    EXPECT_EQ(Filiaal::fromProjectRoot(parameters->projectRoot, "", "", "1").customer,
              Customer::Tovik);
    EXPECT_EQ(parameters->unselected,
              std::vector<fs::path>{project.file("a_A5_148x210_digitaal_verdeling.tsv")});
  }
}

TEST(CommandLine, rootThatIsNoFolderOrHasDamagedSettingsStartsWithoutRootAndSaysSo) {
  TestFolder scratch;
  scratch.write("file.txt", "x");
  TestFolder damaged;
  // The settings file is named after the root folder in lower case.
  std::string rootName = damaged.path().filename().string();
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char can hold.
  std::transform(rootName.begin(), rootName.end(), rootName.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  damaged.write("stacks " + rootName + ".gui", "[1, 2");
  // Three ways to fail: a path that does not exist, a path to a file, and a real folder whose
  // settings are cut off in the middle of a JSON list.
  for (const std::string& root :
       {(scratch.path() / "missing").string(), (scratch.path() / "file.txt").string(),
        damaged.path().string()}) {
    SCOPED_TRACE(root);
    MyFormParametersProvider form(std::nullopt);
    const Outcome outcome = handle({"--root", root, "--tovik-extra-bon-items", "x.csv"}, form);
    EXPECT_EQ(outcome.exitCode, std::nullopt);
    EXPECT_FALSE(form.projectRoot());
    EXPECT_FALSE(form.doValidate());
    ASSERT_EQ(outcome.notices.size(), 1u);
    // For the first two roots the notice names the path; for the damaged one it has to mention the
    // settings, since the folder itself exists.
    EXPECT_NE(outcome.notices[0].english.find(root == damaged.path().string() ? "settings" : root),
              std::string::npos);
    // A refused root does not cancel the rest of the command line: the spreadsheet is still taken
    // over.
    EXPECT_EQ(form.tovikExtraBonItemsFile()->path(), "x.csv");
  }
}

}  // namespace
