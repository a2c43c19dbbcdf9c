/*
 * Checks the DPD address list from reading one line to rewriting the whole file in a project
 * folder. The list tests run the steps in a fixed order: read() loads the file, removeWhenEmpty()
 * drops addresses of shops without a request, sort() orders the rest, write() replaces the list,
 * and reportRemoved() sends the dropped addresses to the job's port. Later runs are linked through
 * the files in the folder, above all the "_unsorted" backup, so several tests run the steps twice
 * and compare file contents byte for byte. Customer and language come in through the folder path
 * and the TestJob.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

#include "pellmoor/dpd_verzendlijst.h"
#include "pellmoor/vergaren.h"
#include "pkg_simple_runner/send_port_extension.h"
#include "test_folder.h"
#include "test_job.h"

namespace {

// Gives numbered filler fields, each with its separator in front, so the result can be appended
// directly: fields(4, 6) is ";f4;f5;f6". When from is above to, the text is empty.
std::string fields(int from, int to) {
  std::string text;
  for (int field = from; field <= to; ++field) text += ";f" + intToText(field);
  return text;
}

// An address line of 20 fields (format 1) or 18 fields (format 2).
std::string line20(const std::string& shop, const std::string& name) {
  // The shop comes first as an argument but is written third, behind the name. Fields 4 to 20 have
  // their own number as text, which shows later where a field ended up.
  return "DPD;" + name + ";" + shop + fields(4, 20);
}
std::string line18(const std::string& shop, const std::string& name) {
  return "DPD;" + name + ";" + shop + fields(4, 18);
}

// The header keeps its 20 columns in these tests even when the lines below it have 18 fields.
const std::string kHeader = "Type;Naam;Filiaal" + fields(4, 20);

Filiaal shop(const std::filesystem::path& root, const std::string& name, bool withEntry,
             bool filiaalSpecifiek = true) {
  Filiaal filiaal = Filiaal::fromProjectRoot(root, "Winkel " + name, "", name);
  // The info entry is what makes a shop count as having a request. Without it removeWhenEmpty()
  // takes the shop's addresses out.
  if (withEntry) filiaal.addInfo({"stacks_A5_ez", "row", "Filiaal specifiek", "", {}});
  filiaal.filiaalSpecifiek = filiaalSpecifiek;
  return filiaal;
}

// The lines the job sent, up to and including the marker line it sends last.
std::vector<std::string> sentLines(TestJob& job) {
  job.parameters.sendPort.send(std::string("end"));
  std::vector<std::string> lines;
  for (;;) {
    // Messages are either a KivLogInfo, which must be a warning, or plain text; std::get throws on
    // another kind. The loop has no other exit than the "end" text, so that must be sent before
    // the first receive().
    const RunnerMessage message = *job.port.receive();
    if (const auto* info = std::get_if<KivLogInfo>(&message)) {
      EXPECT_EQ(info->severity(), ErrorSeverity::warning);
      lines.push_back(info->message());
    } else if (std::get<std::string>(message) == "end") {
      return lines;
    } else {
      lines.push_back(std::get<std::string>(message));
    }
  }
}

}  // namespace

TEST(DpdAdres, BothLayoutsAreWrittenBackAsRead) {
  const DpdAdres long1 = DpdAdres::fromLine(line20("000123", "Dorp"));
  EXPECT_EQ(long1.format(), 1);
  EXPECT_EQ(long1.shopNumber(), "000123");
  EXPECT_EQ(long1.field(20), "f20");
  EXPECT_EQ(long1.toString(), line20("000123", "Dorp"));

  const DpdAdres short2 = DpdAdres::fromLine(line18("000124", "Stad"));
  EXPECT_EQ(short2.format(), 2);
  // The short layout is spread over the same 20 positions, with 7 and 11 left empty. Fields 1 to 6
  // keep their place, the seventh to ninth move up by one, and the tenth to eighteenth by two, so
  // position 20 holds f18.
  EXPECT_EQ(short2.field(6), "f6");
  EXPECT_EQ(short2.field(7), "");
  EXPECT_EQ(short2.field(8), "f7");
  EXPECT_EQ(short2.field(11), "");
  EXPECT_EQ(short2.field(12), "f10");
  EXPECT_EQ(short2.field(20), "f18");
  EXPECT_EQ(short2.toString(), line18("000124", "Stad"));

  // Every field is written back, whatever the count: the layout only says
  // where the fields stand.
  struct Case {
    std::string line;
    int format;
    std::string postcode;  // field 19
  };
  // A line of 19 fields is still read as the short layout, while 21 and 22 fields count as the
  // long one. That is why field 19 gives f17 in the first case and f19 in the others.
  const std::vector<Case> cases = {
      {line18("000125", "Dorp") + ";extra", 2, "f17"},
      {line20("000126", "Stad") + ";", 1, "f19"},
      {line20("000127", "Wijk") + ";x;y", 1, "f19"},
  };
  for (const Case& c : cases) {
    const DpdAdres adres = DpdAdres::fromLine(c.line);
    EXPECT_EQ(adres.format(), c.format) << c.line;
    EXPECT_EQ(adres.field(19), c.postcode) << c.line;
    EXPECT_EQ(adres.toString(), c.line);
  }

  // A line with too few fields for either layout throws instead of giving empty fields.
  EXPECT_THROW(DpdAdres::fromLine("   "), std::out_of_range);
  EXPECT_THROW(DpdAdres::fromLine("a;b;c"), std::out_of_range);
}

TEST(DpdVerzendlijst, FiltersSortsSplitsAndWarnsForTheGroupingCustomer) {
  TestFolder project("Tovik/week12");
  TestJob job(project.path());
  // The input mixes both layouts, CRLF line ends, an empty line and two addresses for shop 1. The
  // files written from it have plain "\n", no empty line and no line end after the last address.
  const std::string original = kHeader + "\r\n" + line20("1", "Een") + "\r\n\r\n" +
                               line18("2", "Twee") + "\r\n" + line20("3", "Drie") + "\r\n" +
                               line20("9", "Negen") + "\r\n" + line18("4", "Vier") + "\r\n" +
                               line20("1", "Een bis") + "\r\n";
  const auto file = project.write("week12_adressen.csv", original);
  // This file matches the name pattern but lies in a subfolder. If read() looked there, it would
  // find two lists and throw.
  project.write("sub/other_adressen.csv", kHeader);

  Vergaren vergaren(job.parameters);
  vergaren.filialen = {shop(project.path(), "1", true), shop(project.path(), "2", true),
                       shop(project.path(), "3", false), shop(project.path(), "4", true)};
  // A shop whose only entries are customer entries still loses its address.
  vergaren.filialen[2].addTovikExtraBonItemsData(TovikExtraBonItemsData("3", {{"Pen", "1"}}, {}));
  // The split follows the filiaalSpecifiek flags of this order list, not those in vergaren, where
  // the helper's default leaves them true. Shops 4 and 2 go to the general list and shop 1 to the
  // specific one.
  const std::vector<Filiaal> shopOrder = {shop(project.path(), "4", true, false),
                                          shop(project.path(), "1", true, true),
                                          shop(project.path(), "2", true, false)};

  DpdVerzendlijst list(job.parameters);
  list.read();
  // The empty line is skipped, which leaves six addresses, two of them for shop 1.
  ASSERT_EQ(list.adressen.size(), 6u);
  list.removeWhenEmpty(vergaren);
  list.sort(shopOrder);
  list.write();
  list.reportRemoved();

  // Sorting puts one address per shop in the given order, here 4, 1, 2. The second address of shop
  // 1 follows after those instead of joining the first.
  const std::string sorted = kHeader + "\n" + line18("4", "Vier") + "\n" + line20("1", "Een") +
                             "\n" + line18("2", "Twee") + "\n" + line20("1", "Een bis");
  EXPECT_EQ(readText(file), sorted);
  EXPECT_EQ(readText(project.file("week12_adressen_algemeen.csv")),
            kHeader + "\n" + line18("4", "Vier") + "\n" + line18("2", "Twee"));
  EXPECT_EQ(readText(project.file("week12_adressen_filiaalSpecifiek.csv")),
            kHeader + "\n" + line20("1", "Een") + "\n" + line20("1", "Een bis"));
  // The backup holds the list before filtering and sorting: shops 3 and 9 are still in it and the
  // file order is kept. Only the line ends and the empty line differ from the input.
  const std::string backup = kHeader + "\n" + line20("1", "Een") + "\n" + line18("2", "Twee") +
                             "\n" + line20("3", "Drie") + "\n" + line20("9", "Negen") + "\n" +
                             line18("4", "Vier") + "\n" + line20("1", "Een bis");
  EXPECT_EQ(readText(project.file("week12_adressen_unsorted.csv")), backup);
  // Removed addresses are reported in file order, and a "." closes the report.
  EXPECT_EQ(sentLines(job),
            (std::vector<std::string>{"No request: : 3, Drie", "No request: : 9, Negen", "."}));

  // A second run keeps the first backup and rewrites the list from its sorted form.
  DpdVerzendlijst again(job.parameters);
  again.read();
  again.removeWhenEmpty(vergaren);
  again.sort(shopOrder);
  again.write();
  // By now the list on disk is the sorted one. Taking a new backup from it would lose shops 3 and
  // 9 for good.
  EXPECT_EQ(readText(project.file("week12_adressen_unsorted.csv")), backup);
  EXPECT_EQ(readText(file), sorted);
}

TEST(DpdVerzendlijst, GenericCustomerKeepsFileOrderAndWritesNoSplitLists) {
  TestFolder project("week3");
  // The locale decides the wording: the report below says "Geen opvraag" where jobs without this
  // argument say "No request".
  TestJob job(project.path(), "nl_NL");
  const auto file =
      project.write("w3_adressen.csv", kHeader + "\n" + line20("2", "Twee") + "\n" +
                                           line20("7", "Zeven") + "\n" + line20("1", "Een") + "\n");
  Vergaren vergaren(job.parameters);
  vergaren.filialen = {shop(project.path(), "1", true), shop(project.path(), "2", true)};
  DpdVerzendlijst list(job.parameters);
  list.read();
  list.removeWhenEmpty(vergaren);
  // With an empty order nothing moves, so shop 2 stays in front of shop 1.
  list.sort({});
  list.write();
  list.reportRemoved();
  EXPECT_EQ(readText(file), kHeader + "\n" + line20("2", "Twee") + "\n" + line20("1", "Een"));
  EXPECT_FALSE(std::filesystem::exists(project.file("w3_adressen_algemeen.csv")));
  EXPECT_FALSE(std::filesystem::exists(project.file("w3_adressen_filiaalSpecifiek.csv")));
  EXPECT_EQ(sentLines(job), (std::vector<std::string>{"Geen opvraag: : 7, Zeven", "."}));
}

TEST(DpdVerzendlijst, NothingToDoWithoutAddresses) {
  TestFolder project("Bramwick/w1");
  TestJob job(project.path());
  Vergaren vergaren(job.parameters);
  vergaren.filialen = {shop(project.path(), "1", true)};

  // Without a list in the folder the five steps must neither throw nor leave anything behind.
  DpdVerzendlijst none(job.parameters);
  none.read();
  none.removeWhenEmpty(vergaren);
  none.sort(vergaren.filialen);
  none.write();
  none.reportRemoved();
  // Not even the closing "." is sent when nothing was removed.
  EXPECT_TRUE(sentLines(job).empty());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(project.path()), {}), 0);

  // A hidden file is no candidate; a header alone gets its backup but no rewrite.
  project.write(".old_adressen.csv", kHeader + "\n" + line20("1", "Een"));
  const auto file = project.write("w1_adressen.csv", kHeader + "\n\n");
  DpdVerzendlijst headerOnly(job.parameters);
  headerOnly.read();
  headerOnly.write();
  EXPECT_EQ(readText(file), kHeader + "\n\n");
  // The backup is built from the lines read, so the two line ends after the header are gone from
  // it, while the list itself keeps them.
  EXPECT_EQ(readText(project.file("w1_adressen_unsorted.csv")), kHeader);
  EXPECT_FALSE(std::filesystem::exists(project.file("w1_adressen_algemeen.csv")));
}

TEST(DpdVerzendlijst, UnreadableListsFailTheJob) {
  TestFolder project;
  TestJob job(project.path());
  DpdVerzendlijst list(job.parameters);

  const auto file =
      project.write("a_adressen.csv", kHeader + "\n" + line20("1", "Een") + "\n   \n");
  try {
    list.read();
    FAIL() << "a line of blanks has too few fields";
  } catch (const std::runtime_error& error) {
    // rfind() with position 0 tests whether the message begins with this text; what follows it is
    // left open.
    EXPECT_EQ(std::string(error.what()).rfind(file.string() + ", line 3: ", 0), 0u) << error.what();
  }

  // The first list is still in the folder, so this one makes two. The message names both paths,
  // joined by a comma.
  project.write("b_adressen.csv", kHeader);
  try {
    list.read();
    FAIL() << "two address files must be refused";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()),
              "More than one DPD adressen file found: " + project.file("a_adressen.csv").string() +
                  "," + project.file("b_adressen.csv").string());
  }
}

TEST(DpdVerzendlijst, EveryRunFiltersFromTheListAsFirstDelivered) {
  TestFolder project("Generic/w5");
  TestJob job(project.path());
  // The text already has "\n" line ends and none after the last line, so the backup and the second
  // run can be compared with it as a whole.
  const std::string delivered = kHeader + "\n" + line20("1", "Een") + ";\n" + line18("2", "Twee") +
                                ";x\n" + line20("3", "Drie");
  const auto file = project.write("w5_adressen.csv", delivered);
  Vergaren withoutThree(job.parameters);
  withoutThree.filialen = {shop(project.path(), "1", true), shop(project.path(), "2", true)};
  // The shops are given in reverse, which shows that their order here has no effect on the order
  // of the lines.
  Vergaren all(job.parameters);
  all.filialen = {shop(project.path(), "3", true), shop(project.path(), "2", true),
                  shop(project.path(), "1", true)};

  // Each call starts with a new DpdVerzendlijst, so what one run passes on to the next is what
  // lies in the folder.
  const auto run = [&](const Vergaren& vergaren) {
    DpdVerzendlijst list(job.parameters);
    list.read();
    list.removeWhenEmpty(vergaren);
    list.sort({});
    list.write();
    return readText(file);
  };
  // Lines keep all their fields, a trailing ";" and extra fields included.
  EXPECT_EQ(run(withoutThree),
            kHeader + "\n" + line20("1", "Een") + ";\n" + line18("2", "Twee") + ";x");
  // Shop 3, left out of the first run, is back in the next one.
  EXPECT_EQ(run(all), delivered);
  EXPECT_EQ(readText(project.file("w5_adressen_unsorted.csv")), delivered);
}

TEST(DpdVerzendlijst, LatinOneListIsReadAndWrittenBackInLatinOne) {
  TestFolder project("Tovik/w6");
  TestJob job(project.path());
  // The literal is broken after \xDF because a hex escape takes every hex digit that follows, and
  // the "e" would be read as part of it.
  const std::string header =
      "Type;Naam;Filiaal;Stra\xDF"
      "e" +
      fields(5, 20);
  const std::string cafe = line20("1", "Caf\xE9 Centraal");
  const std::string dorp = line20("2", "D\xF6rp");
  const std::string gone = line20("9", "Kr\xE4mer");
  const auto file = project.write("w6_adressen.csv",
                                  header + "\r\n" + gone + "\r\n" + dorp + "\r\n" + cafe + "\r\n");
  Vergaren vergaren(job.parameters);
  vergaren.filialen = {shop(project.path(), "1", true, true),
                       shop(project.path(), "2", true, false)};

  DpdVerzendlijst list(job.parameters);
  list.read();
  ASSERT_EQ(list.adressen.size(), 3u);
  // In memory the text is UTF-8: the Latin-1 byte E9 has become the two bytes C3 A9. The files
  // written below have the single byte again.
  EXPECT_EQ(list.adressen[2].field(2), "Caf\xC3\xA9 Centraal");
  list.removeWhenEmpty(vergaren);
  list.sort(vergaren.filialen);
  list.write();
  list.reportRemoved();

  EXPECT_EQ(readText(file), header + "\n" + cafe + "\n" + dorp);
  EXPECT_EQ(readText(project.file("w6_adressen_unsorted.csv")),
            header + "\n" + gone + "\n" + dorp + "\n" + cafe);
  EXPECT_EQ(readText(project.file("w6_adressen_algemeen.csv")), header + "\n" + dorp);
  EXPECT_EQ(readText(project.file("w6_adressen_filiaalSpecifiek.csv")), header + "\n" + cafe);
  // The report carries UTF-8 although the list itself is written in Latin-1.
  EXPECT_EQ(sentLines(job), (std::vector<std::string>{"No request: : 9, Kr\xC3\xA4mer", "."}));
}

// The job left the list untouched (nothing to write) and the operator then
// puts a Latin-1 export of the short layout in its place: that export is read,
// written back in Latin-1 and kept as the new backup.
TEST(DpdVerzendlijst, AListPutInPlaceOfAnUntouchedOneIsTheNewOriginal) {
  TestFolder project("Generic/w8");
  TestJob job(project.path());
  const auto file = project.write("w8_adressen.csv", kHeader + "\n");
  Vergaren vergaren(job.parameters);
  vergaren.filialen = {shop(project.path(), "1", true), shop(project.path(), "2", true)};
  const auto run = [&] {
    DpdVerzendlijst list(job.parameters);
    list.read();
    list.removeWhenEmpty(vergaren);
    list.sort({});
    list.write();
  };
  // Counts the files with a further part after "_unsorted". The underscore at the end of the
  // prefix keeps the plain backup out of the count.
  const auto setAside = [&] {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(project.path())) {
      count += entry.path().filename().string().starts_with("w8_adressen_unsorted_");
    }
    return count;
  };
  // The first run makes the backup and the second one meets it. The list still ends in a line end
  // that the backup lacks, and that difference alone must not make it a new list.
  run();
  run();
  EXPECT_EQ(readText(file), kHeader + "\n") << "nothing to write";
  EXPECT_EQ(setAside(), 0) << "an untouched list is no new one";

  const std::string export8 =
      kHeader + "\r\n" + line18("2", "K\xF6ln") + "\r\n" + line18("1", "Caf\xE9") + "\r\n";
  project.write("w8_adressen.csv", export8);
  run();
  EXPECT_EQ(readText(file),
            kHeader + "\n" + line18("2", "K\xF6ln") + "\n" + line18("1", "Caf\xE9"));
  EXPECT_EQ(readText(project.file("w8_adressen_unsorted.csv")),
            kHeader + "\n" + line18("2", "K\xF6ln") + "\n" + line18("1", "Caf\xE9"));
  // The list now differs from what the last run left, so its content becomes the backup and one
  // file appears under the longer name.
  EXPECT_EQ(setAside(), 1);
}
