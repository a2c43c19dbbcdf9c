/*
 * Checks how spreadsheet files become rows in the form. FormParse filters parsed rows, pads their
 * shop numbers and words the report lines; ParseBusyCount folds overlapping parses into one busy
 * state; FormParseHandlers runs a parse as a background step that queues a second step for the
 * user-interface thread, after which the form holds the rows. The tests run these steps by hand,
 * so they decide the order in which parses end and can see what happens when one is overtaken,
 * fails or outlives its handlers.
 */
#include "pellmoor/form_parse_handlers.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>

#include "../test_folder.h"
#include "pellmoor/my_form_parameters_provider.h"
#include "pkg_data_parser/data_parser_exceptions.h"

namespace {

namespace fs = std::filesystem;

// Sets just the shop number and the promotion, the two fields these filter tests vary; the others
// keep their defaults.
TovikWinkelExemplarenData shopCopy(const std::string& shop, const std::string& promotion) {
  TovikWinkelExemplarenData row;
  row.klantnummer = shop;
  row.promotienaamEnMechanisme = promotion;
  return row;
}

// Folds kind and text into one string, so that a test compares the whole report, order included,
// in a single check. The exception an event may carry is not shown here.
std::vector<std::string> describe(const std::vector<FormEvent>& lines) {
  std::vector<std::string> result;
  for (const FormEvent& line : lines) {
    result.push_back((line.kind == FormEvent::Kind::info    ? "info: "
                      : line.kind == FormEvent::Kind::error ? "error: "
                                                            : "exception: ") +
                     line.text);
  }
  return result;
}

// Padding never shortens: seven digits stay seven, and an empty number becomes six zeros.
TEST(FormParse, shopNumbersArePaddedToSixDigits) {
  for (const auto& [number, padded] : std::vector<std::pair<std::string, std::string>>{
           {"123", "000123"}, {"", "000000"}, {"123456", "123456"}, {"1234567", "1234567"}}) {
    EXPECT_EQ(FormParse::padShopNumber(number), padded);
  }
}

// Shop 124 drops out because of its promotion. "123" is padded to "000123", which makes the third
// row a duplicate, so 4 rows become 2. Numbers must be padded before they are compared, or shop
// 123 would appear twice. The promotion may go on after the folder text, as in "week 3".
TEST(FormParse, shopCopiesKeepTheFolderPromotionOncePerShop) {
  const PellmoorTextEn english;
  const auto result = FormParse::tovikWinkelExemplaren(
      {shopCopy("123", "Winkelexemplaren Tovik folder week 3"), shopCopy("124", "1+1 gratis"),
       shopCopy("000123", "Winkelexemplaren Tovik folder extra"),
       shopCopy("125", "Winkelexemplaren Tovik folder")},
      english);
  ASSERT_EQ(result.rows.size(), 2u);
  EXPECT_EQ(result.rows[0].klantnummer, "000123");
  EXPECT_EQ(result.rows[1].klantnummer, "000125");
  EXPECT_EQ(describe(result.lines),
            (std::vector<std::string>{
                "error: ...",
                "error: Probably found hidden spreadsheet rows in shop copies (make sure the sheet "
                "only contains relevant data).",
                "error: ...", "info: Tovik shop copies from spreadsheet: 4 rows",
                "info: Tovik shop copies from spreadsheet: 2 rows (filtered)"}));
}

TEST(FormParse, reportsInTheFormsLanguageAndNoMatchWithoutRows) {
  const PellmoorTextNl dutch;
  const auto kept =
      FormParse::tovikWinkelExemplaren({shopCopy("1", "Winkelexemplaren Tovik folder")}, dutch);
  EXPECT_EQ(describe(kept.lines),
            (std::vector<std::string>{
                "info: Tovik winkel exemplaren uit spreadsheet: 1 rijen",
                "info: Tovik winkel exemplaren uit spreadsheet: 1 rijen (gefilterd)"}));
  // Without rows the two count lines are left out and the error stands alone.
  const auto none = FormParse::tovikWinkelExemplaren({}, dutch);
  EXPECT_EQ(describe(none.lines),
            (std::vector<std::string>{
                "error: Geen overeenkomsten gevonden voor 'Winkelexemplaren Tovik folder' in "
                "kolom *' Promotienaam en mechanisme'."}));

  const PellmoorTextEn english;
  const auto items = FormParse::bramwickExtraBonItems(
      {BramwickExtraBonItemsData("7", {{"Tasjes", "2"}}, {})}, english);
  EXPECT_EQ(items.rows[0].relatienummerWinkel(), "000007");
  EXPECT_EQ(describe(items.lines),
            (std::vector<std::string>{
                "info: Bramwick extra bon items from spreadsheet: 1 rows",
                "info: Bramwick extra bon items copies from spreadsheet: 1 rows (filtered)"}));
  EXPECT_EQ(describe(FormParse::tovikExtraBonItems({}, english).lines),
            (std::vector<std::string>{"error: No matches found for 'Extra bon items'."}));
}

// The callback hears changes of state, not calls: the second begin is silent, and so is the first
// end, because one parse is still running.
TEST(ParseBusyCount, busyFromTheFirstStartUntilTheLastEnd) {
  std::vector<bool> changes;
  ParseBusyCount busy([&](bool value) { changes.push_back(value); });
  busy.begin();
  busy.begin();
  busy.end();
  EXPECT_EQ(changes, (std::vector<bool>{true}));
  busy.end();
  busy.end();  // an extra end changes nothing
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

// The handlers with both threads played by queues the test drains in the
// order it chooses.
class FormParseHandlersTest : public ::testing::Test {
 protected:
  FormParseHandlersTest()
      : handlers(form, {.inBackground = [this](auto work) { background.push_back(work); },
                        .onUiThread = [this](auto work) { ui.push_back(work); },
                        .setBusy = [this](bool value) { busy.push_back(value); },
                        .fire = [this](const FormEvent& event) { events.push_back(event); },
                        .validate = [this] { ++validations; }}) {}

  // Runs the background step of the parse started as `index`-th still
  // pending, then its step on the user-interface thread.
  void finish(std::size_t index) {
    // The index must belong to a pending parse, and its background step must queue a step in ui,
    // because front() on an empty deque is undefined. Erasing moves later parses down one place,
    // so calling finish(0) repeatedly ends them in the order they started. The step is copied out
    // before pop_front destroys the original.
    background[index]();
    background.erase(background.begin() + static_cast<std::ptrdiff_t>(index));
    auto step = ui.front();
    ui.pop_front();
    step();
  }

  std::shared_ptr<const File> write(const std::string& name, const std::string& text) {
    return std::make_shared<const File>(folder.write(name, text).string());
  }

  TestFolder folder;
  MyFormParametersProvider form{std::nullopt};
  std::vector<std::function<void()>> background;
  std::deque<std::function<void()>> ui;
  std::vector<bool> busy;
  std::vector<FormEvent> events;
  int validations = 0;
  // Declared after the form and the queues, so those exist before the handlers that refer to them
  // and are destroyed after them.
  FormParseHandlers handlers;
  std::shared_ptr<const PellmoorText> english = std::make_shared<PellmoorTextEn>();
};

TEST_F(FormParseHandlersTest, busyStaysOnUntilTheLastRunningParseHasEnded) {
  form.setTovikExtraBonItemsFile(write("items.csv", "Relatienummer winkel,Tasjes\n12,1\n"));
  form.setBramwickExtraBonItemsFile(write("bram.csv", "Relatienummer winkel,Tasjes\n13,1\n"));
  handlers.parseAll(english);
  // The shop-copies handler has no file: it only emptied its rows.
  ASSERT_EQ(background.size(), 2u);
  EXPECT_EQ(busy, (std::vector<bool>{true}));

  // The Tovik items started first. Their rows are stored at once, while the Bramwick parse still
  // keeps the form busy.
  finish(0);
  EXPECT_EQ(busy, (std::vector<bool>{true}));
  EXPECT_EQ(handlers.running(), 1);
  ASSERT_EQ(form.tovikExtraBonItemsData().size(), 1u);
  EXPECT_EQ(form.tovikExtraBonItemsData()[0].relatienummerWinkel(), "000012");
  EXPECT_TRUE(form.bramwickExtraBonItemsData().empty());

  // Index 0 is now the Bramwick parse, which moved down when the first was erased.
  finish(0);
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));
  EXPECT_EQ(form.bramwickExtraBonItemsData().size(), 1u);
  // The total is one higher than the number of parses that ran in the background.
  EXPECT_EQ(validations, 3);
}

TEST_F(FormParseHandlersTest, anOvertakenParseStoresNothing) {
  // The old file has two shops and the new one has a single other shop, so both the row count and
  // the number show which parse was stored.
  form.setTovikExtraBonItemsFile(write("old.csv", "Relatienummer winkel,Tasjes\n1,1\n2,1\n"));
  handlers.parse(FormParseHandlers::Sheet::tovikExtraBonItems, english);
  form.setTovikExtraBonItemsFile(write("new.csv", "Relatienummer winkel,Tasjes\n3,1\n"));
  handlers.parse(FormParseHandlers::Sheet::tovikExtraBonItems, english);

  finish(1);  // the new file first
  // The old parse is now at index 0. It ends last, so storing results simply in order of arrival
  // would bring shops 1 and 2 back.
  finish(0);
  ASSERT_EQ(form.tovikExtraBonItemsData().size(), 1u);
  EXPECT_EQ(form.tovikExtraBonItemsData()[0].relatienummerWinkel(), "000003");
  EXPECT_EQ(events.size(), 2u);  // only the new parse reports
  // The overtaken parse stores nothing but must still end its share of the busy count, or the form
  // would stay busy.
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));
}

TEST_F(FormParseHandlersTest, aFailedParseNamesTheFileAndWhyAndLeavesNoRows) {
  using Sheet = FormParseHandlers::Sheet;
  const struct {
    Sheet sheet;
    std::string name;
    std::string bytes;  // none: the file does not exist
    // Left empty where the exact reason is not fixed by the test; then it is enough that some text
    // follows the path.
    std::string line;   // the error line after the path and ": "
    bool alsoShownAsException;
  } cases[] = {
      {Sheet::tovikExtraBonItems, "dubbel.csv", "Relatienummer winkel,A,A\n1,2,3\n", "", true},
      {Sheet::bramwickExtraBonItems, "old.xls", "x", "Unhandled format '.xls'.", false},
      {Sheet::tovikWinkelExemplaren, "gone.xlsx", "", "the file does not exist", false},
      {Sheet::tovikWinkelExemplaren, "kapot.xlsx", "PK\x03\x04 not really a workbook", "", false},
  };
  const std::map<Sheet, std::string> names = {
      {Sheet::tovikWinkelExemplaren, "Tovik shop copies"},
      {Sheet::tovikExtraBonItems, "Tovik extra bon items"},
      {Sheet::bramwickExtraBonItems, "Bramwick extra bon items"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Events start afresh for each case, while busy is kept, so that the last check sees the
    // changes of all four parses.
    events.clear();
    // With empty bytes only the path is made up and no file is written.
    const fs::path path =
        test.bytes.empty() ? folder.file(test.name) : folder.write(test.name, test.bytes);
    const auto file = std::make_shared<const File>(path.string());
    switch (test.sheet) {
      case Sheet::tovikWinkelExemplaren:
        form.setTovikWinkelExemplarenFile(file);
        break;
      case Sheet::tovikExtraBonItems:
        form.setTovikExtraBonItemsFile(file);
        break;
      case Sheet::bramwickExtraBonItems:
        form.setBramwickExtraBonItemsFile(file);
        break;
    }
    handlers.parse(test.sheet, english);
    // Each case ends its parse before the next one starts, so the pending one is at index 0. The
    // missing file takes this route too: its error arrives through both steps.
    finish(0);

    ASSERT_EQ(events.size(), test.alsoShownAsException ? 2u : 1u);
    EXPECT_EQ(events[0].kind, FormEvent::Kind::error);
    const std::string start =
        names.at(test.sheet) + " spreadsheet not read: " + path.string() + ": ";
    EXPECT_TRUE(events[0].text.starts_with(start)) << events[0].text;
    EXPECT_GT(events[0].text.size(), start.size()) << "a reason follows";
    if (!test.line.empty()) {
      EXPECT_EQ(events[0].text, start + test.line);
    }
    if (test.alsoShownAsException) {
      EXPECT_EQ(events[1].kind, FormEvent::Kind::exception);
      // The event carries the exception itself, and throwing it again is the way to check its
      // type.
      EXPECT_THROW(std::rethrow_exception(events[1].exception), DuplicateHeadersException);
    }
  }
  EXPECT_TRUE(form.tovikWinkelExemplarenData().empty());
  EXPECT_TRUE(form.tovikExtraBonItemsData().empty());
  EXPECT_TRUE(form.bramwickExtraBonItemsData().empty());
  // One true and one false for each of the four cases: a failed parse also ends the busy state.
  EXPECT_EQ(busy, (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

TEST_F(FormParseHandlersTest, resultsAfterTheFormIsGoneAreDropped) {
  form.setTovikExtraBonItemsFile(write("items.csv", "Relatienummer winkel,Tasjes\n12,1\n"));
  // These queues live outside the block below, because the work in them has to outlast the
  // handlers that queued it.
  std::vector<std::function<void()>> pending;
  std::deque<std::function<void()>> uiSteps;
  {
    FormParseHandlers shortLived(
        form, {.inBackground = [&](auto work) { pending.push_back(work); },
               .onUiThread = [&](auto work) { uiSteps.push_back(work); },
               .setBusy = [](bool) {},
               .fire = [this](const FormEvent& event) { events.push_back(event); },
               .validate = [] {}});
    shortLived.parse(FormParseHandlers::Sheet::tovikExtraBonItems, english);
  }
  // The handlers are already destroyed here. The background step must still run and queue its
  // second step, and neither may touch the handlers. The form and the events do still exist, so a
  // result that slipped through would be seen below.
  pending[0]();
  uiSteps.front()();
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(form.tovikExtraBonItemsData().empty());
}

}  // namespace
