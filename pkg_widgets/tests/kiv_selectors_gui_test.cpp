/*
 * Follows a file or folder selector from the click on its folder button to the answer of the
 * dialog. The click works out a starting folder, makes the selector busy and asks a KivPathDialogs
 * for a path; the answer ends the busy state and, when there is a path, stores it in the
 * preferences and tells the caller. The tests put three things behind that interface: a fake that
 * keeps the answer callback, the platform channel with a scripted handler, and the channel with
 * GTK's own dialog.
 */
#include <gtest/gtest.h>

#include <gtkmm/filechooserdialog.h>

#include <filesystem>
#include <map>

#include "fake_preferences.h"
#include "ferrowin_test/gtk_test.h"
#include "file_chooser_plugin/file_dialog.h"
#include "pkg_core/kiv_logger.h"
#include "pkg_widgets/kiv_selectors.h"
#include "ui_engine/method_arguments.h"

namespace fs = std::filesystem;

namespace {

// Dialogs that answer when the test says so.
class FakeDialogs : public KivPathDialogs {
 public:
  // Keeps one request together with its callback, so the selector stays busy until the test calls
  // done.
  struct Call {
    std::string initialDirectory;
    std::string groupLabel;
    Done done;
  };
  // Answered calls stay in the list, so its size also tells whether a click opened another dialog.
  std::vector<Call> calls;
  void pickFile(const std::string& initialDirectory, const std::string& groupLabel,
                const std::vector<std::string>&, Done done) override {
    // The list of extensions is not recorded; tests see it only through the group label, which has
    // them in its text.
    calls.push_back({initialDirectory, groupLabel, std::move(done)});
  }
  void pickDirectory(const std::string& initialDirectory, Done done) override {
    calls.push_back({initialDirectory, "", std::move(done)});
  }
};

class KivSelectorsGui : public ::testing::Test {
 protected:
  void SetUp() override {
    ferrowin_test::initGtk();
    // A folder named after the test keeps tests apart. It is emptied first, because a run that
    // broke off may have left files behind.
    scratch = fs::path(::testing::TempDir()) /
              ("selectors-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(scratch);
    fs::create_directories(scratch / "lijsten");
  }
  void TearDown() override { fs::remove_all(scratch); }

  KivPathSelector::Fields fileFields() {
    // Both callbacks write to one list, with the word "cleared" for onClear, so a test can check
    // their order as well as their values.
    return {.label = "Winkel exemplaren",
            .hint = "Kies het bestand",
            .preferenceKey = "input.tovik.winkel.exemplaren",
            .extensions = {"xlsx"},
            .onChanged = [this](std::optional<std::string> path) { changes.push_back(path); },
            .onClear = [this] { changes.push_back(std::string("cleared")); }};
  }

  // The selectors hold on to the preferences and dialogs below, which as fixture members outlive
  // the selectors made in the test bodies.
  fs::path scratch;
  FakePreferences preferences;
  FakeDialogs dialogs;
  std::vector<std::optional<std::string>> changes;
};

TEST_F(KivSelectorsGui, PickingAFileShowsItStoresFolderAndFileAndTellsTheCaller) {
  KivSingleFileSelector selector(fileFields(), preferences, dialogs);
  ferrowin_test::TestWindow window(selector, 500, 80);
  // Without a path the frame carries the hint and the text shows the label. Once a path is there
  // it takes the place of the text, and the label moves to the frame.
  EXPECT_EQ(selector.frame().get_label(), "Kies het bestand");
  EXPECT_EQ(selector.shownText().get_text(), "Winkel exemplaren");
  EXPECT_FALSE(selector.clearButton()->get_visible());
  EXPECT_EQ(ferrowin_test::accessibleName(selector.folderButton().button()), "Kies het bestand");

  // Neither of the last two folders exists, so the search has to climb two levels before it finds
  // one to start in.
  preferences.stored["input.tovik.winkel.exemplaren"] =
      (scratch / "lijsten" / "weg" / "ook weg").string();
  ferrowin_test::click(selector.folderButton().button());
  ASSERT_EQ(dialogs.calls.size(), 1u);
  EXPECT_EQ(dialogs.calls[0].initialDirectory, (scratch / "lijsten").string())
      << "nearest existing ancestor";
  EXPECT_EQ(dialogs.calls[0].groupLabel, "Kies het bestand ([xlsx])");
  EXPECT_TRUE(selector.busy());
  ferrowin_test::click(selector.folderButton().button());
  EXPECT_EQ(dialogs.calls.size(), 1u) << "a busy selector opens no second dialog";

  // This file is never created, so the selector has to take the dialog's path as it is.
  const std::string picked = (scratch / "lijsten" / "winkels.xlsx").string();
  dialogs.calls[0].done(picked, nullptr);
  ferrowin_test::pump();
  EXPECT_FALSE(selector.busy());
  EXPECT_EQ(selector.shownText().get_text(), picked);
  EXPECT_EQ(selector.frame().get_label(), "Winkel exemplaren");
  // The plain key holds the folder, where the next dialog starts; the key ending in ".file" holds
  // the full path.
  EXPECT_EQ(preferences.stored["input.tovik.winkel.exemplaren"], (scratch / "lijsten").string());
  EXPECT_EQ(preferences.stored["input.tovik.winkel.exemplaren.file"], picked);
  EXPECT_EQ(changes, (std::vector<std::optional<std::string>>{picked}));
  EXPECT_TRUE(selector.clearButton()->get_visible());
  EXPECT_EQ(ferrowin_test::accessibleName(selector.clearButton()->button()), "Wissen");
  auto english = fileFields();
  english.language = [] { return std::string("en"); };
  selector.update(english);
  EXPECT_EQ(ferrowin_test::accessibleName(selector.clearButton()->button()), "Clear");
  EXPECT_EQ(selector.shownText().get_text(), picked) << "new fields without a file keep the path";
}

TEST_F(KivSelectorsGui, CancelledOrFailedDialogReturnsTheSelectorToItsFormerState) {
  const std::string former = (scratch / "lijsten" / "oud.xlsx").string();
  auto fields = fileFields();
  // With no stored preference, the folder to start in can come only from this path.
  fields.file = former;
  KivSingleFileSelector selector(fields, preferences, dialogs);
  ferrowin_test::TestWindow window(selector, 500, 80);
  const struct {
    const char* what;
    std::exception_ptr error;
  } answers[] = {{"cancelled", nullptr},
                 {"failed", std::make_exception_ptr(std::runtime_error("no dialog service"))}};
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.what);
    ferrowin_test::click(selector.folderButton().button());
    ASSERT_FALSE(dialogs.calls.empty());
    EXPECT_EQ(dialogs.calls.back().initialDirectory, (scratch / "lijsten").string())
        << "the file's own folder";
    EXPECT_TRUE(selector.busy());
    // Both answers come without a path; only the exception sets a failure apart, and the selector
    // has to end up the same.
    dialogs.calls.back().done(std::nullopt, answer.error);
    ferrowin_test::pump();
    EXPECT_FALSE(selector.busy());
    EXPECT_EQ(selector.shownText().get_text(), former);
    EXPECT_TRUE(preferences.stored.empty());
    EXPECT_TRUE(changes.empty());
    ferrowin_test::click(selector.folderButton().button());
    EXPECT_TRUE(selector.busy()) << "the folder button works again";
    // Answers the dialog just opened, so the next round starts with a selector that is not busy.
    dialogs.calls.back().done(std::nullopt, nullptr);
  }
}

TEST_F(KivSelectorsGui, ClearingEmptiesThePathTellsClearThenNothingAndKeepsPreferences) {
  auto fields = fileFields();
  preferences.stored["input.tovik.winkel.exemplaren"] = scratch.string();
  KivSingleFileSelector selector(fields, preferences, dialogs);
  ferrowin_test::TestWindow window(selector, 500, 80);
  ferrowin_test::click(selector.folderButton().button());
  dialogs.calls.back().done((scratch / "a.xlsx").string(), nullptr);
  ferrowin_test::pump();
  // Drops the report of the pick, leaving only what clearing adds.
  changes.clear();
  // Copied after the pick, so it has both the folder and the file key; clearing must leave the two
  // in place.
  const auto stored = preferences.stored;

  ASSERT_TRUE(selector.clearButton()->get_visible());
  EXPECT_EQ(ferrowin_test::accessibleName(selector.clearButton()->button()), "Wissen");
  ferrowin_test::click(selector.clearButton()->button());
  // The clear callback comes first, then a change to no value. A caller that handles both has to
  // expect them in this order.
  EXPECT_EQ(changes,
            (std::vector<std::optional<std::string>>{std::string("cleared"), std::nullopt}));
  EXPECT_EQ(selector.path(), "");
  EXPECT_EQ(selector.shownText().get_text(), "Winkel exemplaren");
  EXPECT_EQ(preferences.stored, stored);
  EXPECT_FALSE(selector.clearButton()->get_visible());
}

TEST_F(KivSelectorsGui, DisabledSelectorIgnoresItsButtons) {
  auto fields = fileFields();
  fields.disabled = true;
  // The path gives the clear button something to clear, so its silence below is due to the
  // disabled flag.
  fields.file = (scratch / "b.xlsx").string();
  KivSingleFileSelector selector(fields, preferences, dialogs);
  ferrowin_test::TestWindow window(selector, 500, 80);
  EXPECT_NEAR(selector.get_opacity(), 0.5, 0.01);
  ferrowin_test::click(selector.folderButton().button());
  ferrowin_test::pressKey(selector.folderButton().button(), GDK_KEY_space);
  // Keys are tried too, since blocking only the pointer would leave the buttons usable from the
  // keyboard.
  ferrowin_test::pressKey(selector.clearButton()->button(), GDK_KEY_space);
  EXPECT_TRUE(dialogs.calls.empty());
  EXPECT_TRUE(changes.empty());
}

TEST_F(KivSelectorsGui, DirectorySelectorStoresTheChosenFolder) {
  KivSingleDirectorySelector selector(
      {.label = "Project",
       .hint = "Kies de projectmap",
       .preferenceKey = "input.project.root",
       .onChanged = [this](std::optional<std::string> path) { changes.push_back(path); },
       .directory = scratch.string()},
      preferences, dialogs);
  ferrowin_test::TestWindow window(selector, 500, 80);
  // This selector has no clear button at all, so the pointer is null here and must be checked
  // before use.
  EXPECT_EQ(selector.clearButton(), nullptr);
  EXPECT_EQ(selector.shownText().get_text(), scratch.string());
  ferrowin_test::click(selector.folderButton().button());
  ASSERT_EQ(dialogs.calls.size(), 1u);
  // The dialog starts in the current folder itself, where the file selector starts in the folder
  // holding its file.
  EXPECT_EQ(dialogs.calls[0].initialDirectory, scratch.string());
  dialogs.calls[0].done((scratch / "lijsten").string(), nullptr);
  // There is no pump before this check: storing and reporting happen inside the done call.
  EXPECT_EQ(preferences.stored["input.project.root"], (scratch / "lijsten").string());
  EXPECT_EQ(changes, (std::vector<std::optional<std::string>>{(scratch / "lijsten").string()}));
}

TEST_F(KivSelectorsGui, SelectorOffScreenIgnoresTheLateAnswer) {
  auto selector = std::make_unique<KivSingleFileSelector>(fileFields(), preferences, dialogs);
  {
    ferrowin_test::TestWindow window(*selector, 500, 80);
    ferrowin_test::click(selector->folderButton().button());
  }
  // The window goes first, then the selector, while the fake still holds the callback. Calling it
  // afterwards must neither touch the destroyed selector nor store or report anything.
  selector.reset();
  ASSERT_EQ(dialogs.calls.size(), 1u);
  dialogs.calls[0].done((scratch / "c.xlsx").string(), nullptr);
  EXPECT_TRUE(preferences.stored.empty());
  EXPECT_TRUE(changes.empty());
}

TEST_F(KivSelectorsGui, PlatformDialogChannelAnswersOrFailsAndTheSelectorFollows) {
  ui_engine::Messenger messenger;
  KivChannelPathDialogs channel(messenger);
  std::vector<std::string> calls;
  // Called by the handler for each request, so it has to be set before the click that leads to
  // one.
  std::function<void(ui_engine::MethodResult)> answer;
  messenger.platform().setHandler(
      "file_chooser", [&](const ui_engine::MethodCall& call, ui_engine::MethodResult result) {
        ui_engine::MethodArguments arguments(call.arguments);
        calls.push_back(call.method + " " + arguments.string("initialDirectory") + " " +
                        arguments.string("label"));
        // The result is moved on, as the answer given for this round decides how to complete it.
        answer(std::move(result));
      });
  auto fields = fileFields();
  preferences.stored["input.tovik.winkel.exemplaren"] = (scratch / "lijsten").string();
  KivSingleFileSelector selector(fields, preferences, channel);
  ferrowin_test::TestWindow window(selector, 500, 80);
  std::vector<std::string> severe;
  auto subscription = Logger::get("KivFilePicker").listen([&](const LogRecord& record) {
    // Lower levels are left out, because the test is only about what counts as an error.
    if (record.level == Level::SEVERE) severe.push_back(record.message);
  });

  const std::string picked = (scratch / "lijsten" / "winkels.xlsx").string();
  answer = [&](ui_engine::MethodResult result) {
    result.success(ui_engine::Variant::fromOptionalString(picked));
  };
  ferrowin_test::click(selector.folderButton().button());
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return !changes.empty(); }));
  EXPECT_EQ(calls, (std::vector<std::string>{"pickFile " + (scratch / "lijsten").string() +
                                             " Kies het bestand ([xlsx])"}));
  EXPECT_EQ(selector.path(), picked);

  // A cancelled dialog is a success without a path and must not be logged; an error reply is
  // logged. To the user both look the same: the old path stays.
  const struct {
    const char* what;
    std::function<void(ui_engine::MethodResult)> answer;
    bool logged;
  } failures[] = {
      {"cancelled",
       [](ui_engine::MethodResult result) {
         result.success(ui_engine::Variant::fromOptionalString({}));
       },
       false},
      {"failed",
       [](ui_engine::MethodResult result) { result.error("failed", "no dialog service"); }, true},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.what);
    severe.clear();
    answer = failure.answer;
    // Waiting for the selector to be free is not enough, since it is free before the request as
    // well; the count shows that the handler really was called.
    const std::size_t asked = calls.size();
    ferrowin_test::click(selector.folderButton().button());
    ASSERT_TRUE(
        ferrowin_test::pumpUntil([&] { return calls.size() == asked + 1 && !selector.busy(); }));
    EXPECT_EQ(selector.path(), picked);
    // Still the one report of the successful pick.
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(severe.size(), failure.logged ? 1u : 0u);
  }
  // The list is emptied in each round, so this is the message of the last one. It joins the
  // error's code and its text.
  EXPECT_EQ(severe,
            (std::vector<std::string>{"KivFilePicker.pick() error: failed: no dialog service"}));

  // Without the platform's dialog service at all, the selector still comes back.
  messenger.platform().setHandler("file_chooser", {});
  ferrowin_test::click(selector.folderButton().button());
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return !selector.busy(); }));
  EXPECT_EQ(selector.path(), picked);
}

// The dialog GTK opens for the selector, once it is shown.
GtkWidget* openDialog() {
  GtkWidget* found = nullptr;
  // Runs the main loop until the dialog is up, and leaves the result null when the wait runs out,
  // so callers have to check it.
  ferrowin_test::pumpUntil([&] {
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at != nullptr; at = at->next) {
      // Hidden dialogs can still be in the list of toplevels, so only a visible one counts.
      if (GTK_IS_FILE_CHOOSER_DIALOG(at->data) && gtk_widget_get_visible(GTK_WIDGET(at->data))) {
        found = GTK_WIDGET(at->data);
      }
    }
    // The list belongs to the caller, but the windows in it do not, so only the list is freed.
    g_list_free(windows);
    return found != nullptr;
  });
  return found;
}

TEST_F(KivSelectorsGui, RealDialogOpensWithoutBlockingAndAnswersTheSelector) {
  KivSingleDirectorySelector* selector = nullptr;
  Gtk::Box box;
  // The platform's dialog service, as the engine registers it.
  ui_engine::Messenger messenger;
  file_chooser_plugin::registerFileChooserChannel(
      messenger, file_chooser_plugin::nativeFileDialog(GTK_WIDGET(box.gobj())));
  KivChannelPathDialogs realDialogs(messenger);
  // Managed, so the box owns the selector once it is packed, and the pointer here must not be
  // deleted.
  selector = Gtk::make_managed<KivSingleDirectorySelector>(
      KivPathSelector::Fields{
          .label = "Project",
          .hint = "Kies de projectmap",
          .preferenceKey = "input.project.root",
          .onChanged = [this](std::optional<std::string> path) { changes.push_back(path); },
          .directory = scratch.string()},
      preferences, realDialogs);
  box.pack_start(*selector);
  ferrowin_test::TestWindow window(box, 500, 80);

  ferrowin_test::click(selector->folderButton().button());
  GtkWidget* dialog = openDialog();
  ASSERT_NE(dialog, nullptr) << "the dialog is shown while the main loop runs on";
  EXPECT_TRUE(selector->busy());
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return !selector->busy(); }));
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(selector->path(), scratch.string());

  ferrowin_test::click(selector->folderButton().button());
  dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  const std::string chosen = (scratch / "lijsten").string();
  gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog), chosen.c_str());
  // GTK loads folders asynchronously, so the dialog gets time to take in the choice before it is
  // accepted.
  ferrowin_test::pump(std::chrono::milliseconds(200));
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return !changes.empty(); }));
  EXPECT_FALSE(selector->busy());
  // Compares the stored folder with the reported one, so both must come from the same answer.
  EXPECT_EQ(preferences.stored["input.project.root"], changes.front().value_or(""));
}

}  // namespace
