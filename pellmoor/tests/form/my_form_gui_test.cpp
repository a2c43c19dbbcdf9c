/*
 * Drives the job form in a real GTK window and checks what it shows, what it logs and what reaches
 * its parameters object. The fixture hands the form callbacks that write to plain members, so a
 * test clicks or presses keys, lets the GTK loop run, and then reads log, valid, busy and form.
 * File choices come from dialogs.next, which has to be set before the click that asks for a path.
 * A read can end some time after its click, so tests wait for its result before they go on. Some
 * later tests use real key presses and read accessible names and roles.
 */
#include "pellmoor/my_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "../test_folder.h"
#include "answering_dialogs.h"
#include "ferrowin_test/gtk_test.h"
#include "pellmoor/label_editor_dialog.h"
#include "pkg_core/file_extension.h"

namespace {

using ferrowin_test::click;
using ferrowin_test::pump;
using ferrowin_test::pumpUntil;
using CustomerSheet = FormParseHandlers::Sheet;

// Tells its listeners about changes only: setting the value it already has is silent, so a
// listener that records values never sees the same one twice in a row. The value is stored before
// the call, so listeners read the new state.
class Busy : public KivChangeNotifier {
 public:
  bool value = false;
  void set(bool busy) {
    if (busy == value) return;
    value = busy;
    notifyListeners();
  }
};

class Preferences : public IApplication {
 public:
  // An unknown key gives an empty string, and the lookup also adds that empty entry to the map.
  std::string getCookie(const std::string& key) override { return values[key]; }
  void setCookie(const std::string& key, const std::string& value) override { values[key] = value; }
  std::map<std::string, std::string> values;
};

const char* const kList =
    "\t\t\t@path+out\tpdf\n"
    "@vokId\t@vokLink\t@vokDescription\t@file+DZ+digitaal\tkaart_A5.pdf\n"
    "3101\tx\tShop\tSTACK_3101.pdf\t2\n";

class MyFormGui : public ::testing::Test {
 protected:
  // No root is set here, so the form has no tiles until chooseRoot. The kaarten list comes first
  // in files() and among the tiles, and the folder list second; tests that index 0 and 1 rely on
  // this. The items sheet has two rows, for the numbers 12 and 13.
  void SetUp() override {
    ferrowin_test::initGtk();
    project.write("kaarten_A5_148x210_digitaal_verdeling.tsv", kList);
    project.write("folder_A4_210x297_offset_verdeling.tsv", kList);
    project.write("klant/items.csv", "Relatienummer winkel,Tasjes\n12,1\n13,2\n");
    formView = std::make_unique<MyForm>(MyForm::Context{
        .form = form,
        .busyNotifier = busy,
        .busy = [this] { return busy.value; },
        .setBusy = [this](bool value) { busy.set(value); },
        .clearLog = [this] { log.push_back("clear"); },
        .fire =
            [this](const FormEvent& event) {
              log.push_back((event.kind == FormEvent::Kind::info ? "info: " : "error: ") +
                            event.text);
            },
        .validate = [this] { valid = form.doValidate(); },
        .text = [] { return std::make_shared<PellmoorTextEn>(); },
        .runnerText = [] { return lookupSimpleRunnerText("en_US"); },
        .application = preferences,
        .dialogs = dialogs});
    window = std::make_unique<ferrowin_test::TestWindow>(*formView, 1000, 700);
  }
  void TearDown() override {
    // The form is owned by the fixture and not managed by GTK, and the window was given it by
    // reference, so the window has to go first.
    window.reset();
    formView.reset();
  }

  // Waits until no parse runs and the form shows it (its parts enabled).
  void settle() {
    // The flag tells whether work is going on and the selector what the form shows of it. The form
    // can lag behind the flag, so both are awaited.
    ASSERT_TRUE(pumpUntil([&] { return !busy.value && !formView->rootSelector().disabled(); }));
    pump();
  }

  // Settles first because the selector may still be disabled, and again afterwards because the
  // root can change before the form has caught up with it.
  void chooseRoot() {
    settle();
    const auto before = form.projectRoot();
    dialogs.next = project.path().string();
    click(formView->rootSelector().folderButton().button());
    ASSERT_TRUE(pumpUntil([&] { return form.projectRoot() != before; }));
    settle();
  }

  TestFolder project{"Tovik/week03"};
  MyFormParametersProvider form{std::nullopt};
  Busy busy;
  Preferences preferences;
  AnsweringDialogs dialogs;
  std::vector<std::string> log;
  bool valid = false;
  std::unique_ptr<MyForm> formView;
  std::unique_ptr<ferrowin_test::TestWindow> window;
};

TEST_F(MyFormGui, choosingARootShowsCustomerSelectorsAndTilesAndSelectionEnablesStart) {
  EXPECT_EQ(formView->tags(), nullptr);
  EXPECT_EQ(formView->selectionBar(), nullptr);
  chooseRoot();

  // The customer comes from the path Tovik/week03 and decides which sheet selectors exist: here
  // the two for Tovik and not the one for Bramwick.
  EXPECT_EQ(log, (std::vector<std::string>{"clear", "info: Customer: Tovik"}));
  ASSERT_NE(formView->tags(), nullptr);
  const auto tiles = formView->tags()->containers();
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_NE(tiles[0]->text().get_text().find("week03/kaarten, A5, 148x210, digitaal"),
            std::string::npos);
  EXPECT_NE(formView->spreadsheetSelector(CustomerSheet::tovikWinkelExemplaren), nullptr);
  EXPECT_NE(formView->spreadsheetSelector(CustomerSheet::tovikExtraBonItems), nullptr);
  EXPECT_EQ(formView->spreadsheetSelector(CustomerSheet::bramwickExtraBonItems), nullptr);
  EXPECT_NE(formView->selectionBar(), nullptr);
  EXPECT_FALSE(valid);
  // The lists take at most 35 % of the window's height.
  EXPECT_EQ(formView->listScroll().get_max_content_height(),
            static_cast<int>(0.35 * window->window().get_allocated_height()));

  // Until now no list was selected and the form was not valid; a single selected list is enough to
  // change that.
  click(*tiles[1]);
  ASSERT_TRUE(pumpUntil([&] { return form.selected().size() == 1; }));
  EXPECT_EQ(form.selected()[0], form.files()[1]);
  EXPECT_TRUE(valid);
}

TEST_F(MyFormGui, whileBusyTilesAndControlsDoNothing) {
  chooseRoot();
  // Setting the flag by hand has the same effect on the form as a running read. The same click is
  // made twice, first ignored and then taken, so the first result cannot be due to a click that
  // missed its tile.
  busy.set(true);
  pump();
  EXPECT_TRUE(formView->rootSelector().disabled());
  EXPECT_TRUE(formView->spreadsheetSelector(CustomerSheet::tovikExtraBonItems)->disabled());
  click(*formView->tags()->containers()[0]);
  EXPECT_TRUE(form.selected().empty());
  busy.set(false);
  pump();
  click(*formView->tags()->containers()[0]);
  EXPECT_EQ(form.selected().size(), 1u);
}

TEST_F(MyFormGui, aChosenSpreadsheetIsReadWhileBusyAndReported) {
  chooseRoot();
  log.clear();
  std::vector<bool> busyChanges;
  // Added after the root is chosen, so it records this read alone: one change to true and one back
  // to false.
  busy.addListener([&] { busyChanges.push_back(busy.value); });
  dialogs.next = project.file("klant/items.csv").string();
  click(formView->spreadsheetSelector(CustomerSheet::tovikExtraBonItems)->folderButton().button());
  ASSERT_TRUE(pumpUntil([&] { return form.tovikExtraBonItemsData().size() == 2; }));
  pump();
  // The sheet holds 12; the number is padded with zeros to six digits.
  EXPECT_EQ(form.tovikExtraBonItemsData()[0].relatienummerWinkel(), "000012");
  EXPECT_EQ(busyChanges, (std::vector<bool>{true, false}));
  EXPECT_EQ(log, (std::vector<std::string>{
                     "info: Tovik extra bon items from spreadsheet: 2 rows",
                     "info: Tovik extra bon items copies from spreadsheet: 2 rows (filtered)"}));

  // Choosing the same file again reads it again.
  settle();
  log.clear();
  click(formView->spreadsheetSelector(CustomerSheet::tovikExtraBonItems)->folderButton().button());
  // The row count is 2 from the first read already and could not show a second one. The log was
  // emptied just before, so its two new lines can.
  ASSERT_TRUE(pumpUntil([&] { return log.size() == 2; }));
}

TEST_F(MyFormGui, labelEditorOkWithEmptiedMainLabelRemovesTheEntry) {
  chooseRoot();
  const auto list = form.files()[0];
  // Gives the list an entry of its own before the editor opens, so that there is something to
  // remove; the editor has to show this label first.
  form.setLabelLookupTableEntry(list, "digitaal", "Kaart");
  pump();
  click(formView->tags()->containers()[0]->editButton().button());
  pump();
  LabelEditorDialog* editor = formView->labelEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->mainLabel().get_text(), "Kaart");
  editor->mainLabel().set_text("");
  editor->ok();
  pump();
  for (const auto& [key, label] : form.getLabelLookupTable()) EXPECT_NE(key, "digitaal");
  EXPECT_FALSE(form.getLabelFromFile(list).empty());
  ASSERT_NE(formView->tags(), nullptr);
}

}  // namespace

namespace {

TEST_F(MyFormGui, aRootGivenAtStartIsAnnouncedAndItsSpreadsheetsAreRead) {
  // A second form with its own parameters, filled in before the view exists, so the reading starts
  // without a click. It shares the busy flag, preferences and dialogs with the fixture's form but
  // logs to its own lines.
  MyFormParametersProvider started(std::nullopt);
  started.setProjectRoot(std::make_shared<const Directory>(project.path().string()));
  started.setTovikExtraBonItemsFile(
      std::make_shared<const File>(project.file("klant/items.csv").string()));
  // The other customer's sheet is read as well, though not shown.
  started.setBramwickExtraBonItemsFile(
      std::make_shared<const File>(project.file("klant/items.csv").string()));
  std::vector<std::string> lines;
  MyForm view(
      MyForm::Context{.form = started,
                      .busyNotifier = busy,
                      .busy = [this] { return busy.value; },
                      .setBusy = [this](bool value) { busy.set(value); },
                      .clearLog = [&lines] { lines.push_back("clear"); },
                      .fire = [&lines](const FormEvent& event) { lines.push_back(event.text); },
                      .validate = [&started] { started.doValidate(); },
                      .text = [] { return std::make_shared<PellmoorTextNl>(); },
                      .runnerText = [] { return lookupSimpleRunnerText("nl_NL"); },
                      .application = preferences,
                      .dialogs = dialogs});
  // Declared after the view, so it is destroyed before the view it shows.
  ferrowin_test::TestWindow shown(view, 1000, 700);
  ASSERT_TRUE(pumpUntil([&] {
    return started.tovikExtraBonItemsData().size() == 2 &&
           started.bramwickExtraBonItemsData().size() == 2;
  }));
  pump();
  EXPECT_EQ(lines[0], "Klant: Tovik");
  // One line for the customer and two for each of the two sheets: 1 + 2 * 2 = 5. As the customer
  // line comes first, no "clear" precedes it.
  EXPECT_EQ(lines.size(), 5u);
  EXPECT_EQ(view.spreadsheetSelector(CustomerSheet::bramwickExtraBonItems), nullptr);
  EXPECT_EQ(view.tags()->containers().size(), 2u);
}

}  // namespace

namespace {

TEST_F(MyFormGui, labelEditorRowsAddAndChooseAWordThenOkStoresThem) {
  chooseRoot();
  click(formView->tags()->containers()[0]->editButton().button());
  pump();
  LabelEditorDialog* editor = formView->labelEditor();
  ASSERT_NE(editor, nullptr);
  // Searches the widget tree with a stack instead of recursion and returns the first widget whose
  // accessible name matches exactly, or null. The last child is visited first, which matters only
  // if two widgets share a name. The cast on the final null gives both return statements the same
  // type, which the lambda's deduced return type needs.
  const auto findNamed = [](Gtk::Widget& root, const std::string& name) {
    std::vector<Gtk::Widget*> stack{&root};
    while (!stack.empty()) {
      Gtk::Widget* widget = stack.back();
      stack.pop_back();
      if (widget->get_accessible()->get_name() == name) return widget;
      if (auto* container = dynamic_cast<Gtk::Container*>(widget)) {
        for (Gtk::Widget* child : container->get_children()) stack.push_back(child);
      }
    }
    return static_cast<Gtk::Widget*>(nullptr);
  };
  auto* add = findNamed(*editor, "add");
  ASSERT_NE(add, nullptr);
  click(*add);
  pump();
  EXPECT_EQ(editor->model().extraKeys(), (std::vector<std::string>{""}));
  // The match is exact, so the space at the end of the name counts. The new row still has an empty
  // key.
  auto* dropdown = dynamic_cast<KivDropdown<std::string>*>(findNamed(*editor, "key "));
  ASSERT_NE(dropdown, nullptr);
  // The header words of the list: "kaart_A5.pdf" gives A5, kaart and pdf.
  std::vector<std::string> offered;
  for (Gtk::Widget* item : dropdown->menu().get_children()) {
    offered.push_back(item->get_accessible()->get_name());
  }
  EXPECT_EQ(offered, (std::vector<std::string>{"A5", "kaart", "pdf"}));
  // Item 1 of A5, kaart and pdf is kaart. Choosing it renames the row with the empty key, so the
  // rows are read from the model again afterwards and the dropdown is no longer used.
  dynamic_cast<Gtk::MenuItem*>(dropdown->menu().get_children()[1])->activate();
  pump();
  EXPECT_EQ(editor->model().extraKeys(), (std::vector<std::string>{"kaart"}));
  editor->ok();
  pump();
  const auto& table = form.getLabelLookupTable();
  // No label was typed for the row, so the chosen word became its own label.
  EXPECT_NE(std::find(table.begin(), table.end(),
                      std::pair<std::string, std::string>("digitaal_kaart", "kaart")),
            table.end());
}

}  // namespace

namespace {

// Writes the settings file of a project folder naming the extra-items sheet.
void writeSettings(const std::filesystem::path& root, const std::string& sheet) {
  MyFormParametersProvider writer(std::nullopt);
  writer.setProjectRoot(std::make_shared<const Directory>(root.string()));
  writer.setTovikExtraBonItemsFile(std::make_shared<const File>(sheet));
  writer.doWriteToGuiJson();
}

// Two more folders carry settings: week04 names the sheet that is already loaded and week05
// another one. Choosing week04 must leave the rows alone, and choosing week05 must read its sheet.
TEST_F(MyFormGui, aRootChangeReadsOnlySpreadsheetsWhosePathChanged) {
  const std::string items = project.file("klant/items.csv").string();
  const std::string other =
      project.write("klant/other.csv", "Relatienummer winkel,Tasjes\n14,1\n").string();
  TestFolder samePath("Tovik/week04");
  writeSettings(samePath.path(), items);
  TestFolder otherPath("Tovik/week05");
  writeSettings(otherPath.path(), other);

  chooseRoot();
  dialogs.next = items;
  click(formView->spreadsheetSelector(CustomerSheet::tovikExtraBonItems)->folderButton().button());
  ASSERT_TRUE(pumpUntil([&] { return form.tovikExtraBonItemsData().size() == 2; }));
  settle();

  log.clear();
  dialogs.next = samePath.path().string();
  click(formView->rootSelector().folderButton().button());
  // No event marks a read that does not happen, so the loop simply runs for 300 ms. A repeated
  // read would have added its two lines to the log compared below.
  pump(std::chrono::milliseconds(300));
  // The folder holds the settings file alone.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "clear", "info: Customer: Tovik",
                     "info: No distribution lists (*_verdeling.tsv) found below " +
                         FileExtension::resolvedPath(File(samePath.path().string()))}));
  EXPECT_EQ(form.tovikExtraBonItemsData().size(), 2u);
  settle();

  dialogs.next = otherPath.path().string();
  click(formView->rootSelector().folderButton().button());
  // The other sheet has a single row, so the count going from 2 to 1 shows that it replaced the
  // first.
  ASSERT_TRUE(pumpUntil([&] { return form.tovikExtraBonItemsData().size() == 1; }));
  EXPECT_EQ(form.tovikExtraBonItemsData()[0].relatienummerWinkel(), "000014");
}

}  // namespace

namespace {

TEST_F(MyFormGui, aGenericProjectShowsNoSpreadsheetSelectorsAndClearingEmptiesRows) {
  chooseRoot();
  dialogs.next = project.file("klant/items.csv").string();
  click(formView->spreadsheetSelector(CustomerSheet::tovikExtraBonItems)->folderButton().button());
  ASSERT_TRUE(pumpUntil([&] { return form.tovikExtraBonItemsData().size() == 2; }));
  settle();

  // The clear button empties the rows and reads nothing.
  log.clear();
  click(*formView->spreadsheetSelector(CustomerSheet::tovikExtraBonItems)->clearButton());
  // Clearing must not start a read, so time is given for one to show up in the log.
  pump(std::chrono::milliseconds(300));
  EXPECT_TRUE(form.tovikExtraBonItemsData().empty());
  EXPECT_FALSE(form.tovikExtraBonItemsFile());
  EXPECT_TRUE(log.empty());
  settle();

  // This folder name matches neither customer, so the project counts as generic and offers no
  // sheet selector, while its one list still gets a tile.
  TestFolder generic("Fietsplein/week05");
  generic.write("a_digitaal_verdeling.tsv", kList);
  dialogs.next = generic.path().string();
  click(formView->rootSelector().folderButton().button());
  pump();
  EXPECT_EQ(log, (std::vector<std::string>{"clear", "info: Customer: Generic"}));
  for (const auto sheet : {CustomerSheet::tovikWinkelExemplaren, CustomerSheet::tovikExtraBonItems,
                           CustomerSheet::bramwickExtraBonItems}) {
    EXPECT_EQ(formView->spreadsheetSelector(sheet), nullptr);
  }
  ASSERT_NE(formView->tags(), nullptr);
  EXPECT_EQ(formView->tags()->containers().size(), 1u);
}

}  // namespace

namespace {

// Accepts null because a window may have no focused widget; "(none)" then shows up in the compared
// names instead of a crash.
std::string nameOf(Gtk::Widget* widget) {
  return widget != nullptr ? ferrowin_test::accessibleName(*widget) : "(none)";
}

// Asks the accessible state, which is what a screen reader is told, and not the widget itself. The
// state set comes with a reference of its own that must be released, so the answer is taken before
// the unref.
bool checked(Gtk::Widget& widget) {
  AtkStateSet* states = atk_object_ref_state_set(widget.get_accessible()->gobj());
  const bool result = atk_state_set_contains_state(states, ATK_STATE_CHECKED);
  g_object_unref(states);
  return result;
}

TEST_F(MyFormGui, theKeyboardAloneReachesEveryControlInReadingOrderAndUsesThem) {
  chooseRoot();
  ferrowin_test::real_input::focusWindowOf(GTK_WIDGET(formView->gobj()));
  const auto focused = [&] { return window->window().get_focus(); };
  // Tab from the top of the window round to where it began.
  std::vector<std::string> stops = {nameOf(focused())};
  // Stops when the first name comes round again, so the names along the way have to differ from
  // it. The limit of 40 ends the loop if focus never returns.
  for (int tab = 0; tab < 40; ++tab) {
    ferrowin_test::real_input::key(GDK_KEY_Tab);
    const std::string name = nameOf(focused());
    if (!stops.empty() && name == stops.front()) break;
    stops.push_back(name);
  }
  const auto tiles = formView->tags()->containers();
  // Eleven stops: the root, two sheets, a check and an edit button for each of two tiles, three
  // selection buttons and the dry-run box.
  EXPECT_EQ(stops, (std::vector<std::string>{
                       "Select project root folder", "Select Tovik shop copies spreadsheet",
                       "Select Tovik extra bon items spreadsheet", nameOf(&tiles[0]->control()),
                       "Edit picklist text: week03/kaarten, A5, 148x210, digitaal",
                       nameOf(&tiles[1]->control()),
                       "Edit picklist text: week03/folder, A4, 210x297, offset", "All", "None",
                       "Invert", "Dry-run picklists"}));

  // Space chooses the list under the focus; Shift+Tab goes back.
  const auto tabTo = [&](Gtk::Widget& target, std::initializer_list<guint> modifiers) {
    for (int tab = 0; tab < 40 && !target.has_focus(); ++tab)
      ferrowin_test::real_input::key(GDK_KEY_Tab, modifiers);
    ASSERT_TRUE(target.has_focus()) << nameOf(&target);
  };
  // The round trip ended on the first stop, so going backwards passes the dry-run box, Invert,
  // None, All and the second edit button, and arrives at the sixth press.
  tabTo(tiles[1]->control(), {GDK_KEY_Shift_L});
  ferrowin_test::real_input::key(GDK_KEY_space);
  ASSERT_TRUE(pumpUntil([&] { return form.selected().size() == 1; }));
  EXPECT_EQ(form.selected()[0], form.files()[1]);
  EXPECT_TRUE(valid);
  // The tile is fetched again on each turn, since the form may have built new tiles after the
  // selection changed.
  ASSERT_TRUE(pumpUntil([&] { return checked(formView->tags()->containers()[1]->control()); }));

  // Enter on the check box turns dry run on; it says so.
  for (int tab = 0; tab < 40 && nameOf(focused()) != "Dry-run picklists"; ++tab)
    ferrowin_test::real_input::key(GDK_KEY_Tab);
  Gtk::Widget* dryRun = focused();
  ASSERT_EQ(nameOf(dryRun), "Dry-run picklists");
  EXPECT_EQ(ferrowin_test::accessibleRole(*dryRun), ATK_ROLE_CHECK_BOX);
  EXPECT_FALSE(checked(*dryRun));
  ferrowin_test::real_input::key(GDK_KEY_Return);
  ASSERT_TRUE(pumpUntil([&] { return form.dryRunPicklists(); }));
  // Looks up the focused widget anew each time and not through dryRun, because the check box is
  // rebuilt when the setting changes.
  ASSERT_TRUE(pumpUntil([&] {
    Gtk::Widget* now = focused();
    return now != nullptr && nameOf(now) == "Dry-run picklists" && checked(*now);
  })) << "the rebuilt check box keeps the focus and says it is checked";
}

TEST_F(MyFormGui, labelEditorClosesWithEscapeAsCancelAndEnterInTheLastFieldIsOk) {
  chooseRoot();
  const auto list = form.files()[0];
  // Opens the editor of the first tile by keyboard and returns once its main label has the focus,
  // so that the keys sent next land there. It returns nothing, as the ASSERT macros need a void
  // function.
  const auto openEditor = [&] {
    Gtk::Button& edit = formView->tags()->containers()[0]->editButton().button();
    ferrowin_test::real_input::focusWindowOf(GTK_WIDGET(formView->gobj()));
    edit.grab_focus();
    ferrowin_test::real_input::key(GDK_KEY_Return);
    ASSERT_TRUE(pumpUntil([&] {
      // A closed editor is still returned by labelEditor(), as the waits on its visibility show,
      // so on the second opening a pointer alone would not prove that the window is up.
      return formView->labelEditor() != nullptr && formView->labelEditor()->get_mapped();
    }));
    // The window manager gives a new window the keyboard.
    ferrowin_test::real_input::focusWindowOf(GTK_WIDGET(formView->labelEditor()->gobj()));
    ASSERT_TRUE(formView->labelEditor()->mainLabel().has_focus());
  };
  openEditor();
  for (guint key : {GDK_KEY_N, GDK_KEY_i, GDK_KEY_e, GDK_KEY_t}) ferrowin_test::real_input::key(key);
  ferrowin_test::real_input::key(GDK_KEY_Escape);
  ASSERT_TRUE(pumpUntil([&] { return !formView->labelEditor()->get_visible(); }));
  // The letters typed before Escape spell "Niet"; none of it may have reached the list's label.
  EXPECT_EQ(form.getLabelFromFile(list).find("Niet"), std::string::npos);

  openEditor();
  // Selects the text already in the field, so typing replaces it. Otherwise the letters would join
  // the old label and the exact match with "Kart" would fail.
  ferrowin_test::real_input::key(GDK_KEY_a, {GDK_KEY_Control_L});
  for (guint key : {GDK_KEY_K, GDK_KEY_a, GDK_KEY_r, GDK_KEY_t}) ferrowin_test::real_input::key(key);
  ferrowin_test::real_input::key(GDK_KEY_Return);
  ASSERT_TRUE(pumpUntil([&] { return !formView->labelEditor()->get_visible(); }));
  EXPECT_EQ(form.getLabelFromFile(list), "Kart");
}

// Every control the operator can reach has a name and a role, and no
// nameless part holds one.
TEST_F(MyFormGui, everyControlAndEveryPartHoldingOneHasANameAndARole) {
  chooseRoot();
  click(formView->tags()->containers()[0]->control());
  pump();
  std::vector<std::string> faults;
  // Returns whether the widget or anything visible below it can take the focus, and notes faults
  // on the way up. It is a std::function because the lambda calls itself. Hidden widgets are
  // skipped with all their children.
  std::function<bool(Gtk::Widget&)> visit = [&](Gtk::Widget& widget) {
    if (!widget.get_visible()) return false;
    bool holdsControl = widget.get_can_focus();
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      // The |= visits every child even when an earlier one already held a control; a
      // short-circuiting || would leave the rest unchecked.
      for (Gtk::Widget* child : container->get_children()) holdsControl |= visit(*child);
    }
    const AtkRole role = ferrowin_test::accessibleRole(widget);
    const std::string name = ferrowin_test::accessibleName(widget);
    const bool holder = role == ATK_ROLE_PANEL || role == ATK_ROLE_FILLER ||
                        role == ATK_ROLE_LIST_ITEM || role == ATK_ROLE_TABLE_CELL;
    const bool control = widget.get_can_focus();
    // A focusable widget always needs a name and a known role; a plain container needs them only
    // when it holds such a widget. An unnamed panel around a button is a fault, the same panel
    // around mere text is not.
    if ((control || (holdsControl && holder)) &&
        (name.empty() || role == ATK_ROLE_UNKNOWN || role == ATK_ROLE_INVALID))
      faults.push_back(std::string(G_OBJECT_TYPE_NAME(widget.gobj())) + " '" + name + "' " +
                       atk_role_get_name(role));
    return holdsControl;
  };
  visit(*formView);
  // Faults are gathered over the whole form, so one failure lists them all with type, name and
  // role.
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

}  // namespace
